#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Helper threads that picture work (grading, drawing the TV's frames) spreads
// its row bands over. They start once and wait for work, so a call costs no
// thread start-ups; the calling thread always works on its own bands too, so
// a call finishes even when every helper is busy with another caller's bands.

namespace GM
{
    class GradeWorkers
    {
    public:
        /** Starts `helpers` threads (none for 0 or less). */
        explicit GradeWorkers (int helpers);

        /** Lets the helpers finish the bands they are running and joins them. */
        ~GradeWorkers();

        GradeWorkers (const GradeWorkers&) = delete;
        GradeWorkers& operator= (const GradeWorkers&) = delete;

        /** Calls body (i) once for every i in 0..count-1, on the helpers and the
            calling thread, and returns when every call has returned. Any thread;
            several callers may run at once. */
        void run (int count, const std::function<void (int)>& body);

        /** The name every helper thread carries. */
        static constexpr const char* helperThreadName = "grade helper";

        /** How many helper threads were started. */
        int helpers() const { return (int) threads.size(); }

        /** The program's helpers: one fewer than the bands of a grade
            (gradeThreadCount), started on first use, joined at exit. */
        static GradeWorkers& shared();

    private:
        struct Batch;

        void work();
        static bool runOne (Batch& batch);

        std::mutex lock;
        std::condition_variable wake;
        std::vector<std::shared_ptr<Batch>> batches;   // guarded by lock
        bool stopping = false;                          // guarded by lock
        std::vector<std::thread> threads;
    };
}
