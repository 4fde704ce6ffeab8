/*
 * Keeps one background thread running GTK's main loop and feeds it work from other threads. Posted
 * work goes into a locked queue, which an idle source on the default main context empties in
 * order; call() builds on post() and blocks until its own piece has run. post() refuses work until
 * start() has brought GTK up, and again once shutdown has begun.
 */
#include "platform/WebThread.h"

#include <juce_events/juce_events.h>

#include <gtk/gtk.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace GM::Platform::WebThread
{
    namespace
    {
        // Owns the thread, its loop and the queue. Making one starts nothing: the thread begins in
        // start() and is joined by the destructor.
        class Runner final : public juce::DeletedAtShutdown
        {
        public:
            /** Made at the first use and deleted with JUCE; null after that. */
            static Runner* get()
            {
                // Keeps two first callers from each making a Runner. Once ended is set none is
                // made again, so late callers get null instead of a second GTK thread.
                static std::mutex making;
                std::lock_guard<std::mutex> hold (making);
                if (current == nullptr && ! ended)
                    current = new Runner();
                return current;
            }

            bool start()
            {
                std::unique_lock<std::mutex> hold (lock);
                if (! begun)
                {
                    begun = true;
                    thread = std::thread ([this] { body(); });
                }
                woken.wait (hold, [this] { return settled; });
                return running;
            }

            bool post (std::function<void()> work)
            {
                std::lock_guard<std::mutex> hold (lock);
                // Checked under the lock the destructor holds while it clears running, so work
                // accepted here is in the queue before the closing drain is attached.
                if (! running)
                    return false;
                queue.push_back (std::move (work));
                // One source serves a whole burst: three posts made before the loop turns attach
                // one drain, which runs all three.
                if (! drainQueued)
                {
                    drainQueued = true;
                    attach (G_PRIORITY_DEFAULT, [] (gpointer data) -> gboolean
                    {
                        static_cast<Runner*> (data)->drain();
                        return G_SOURCE_REMOVE;
                    });
                }
                return true;
            }

            bool isCurrent() const { return std::this_thread::get_id() == id.load(); }

            ~Runner() override
            {
                // Set before current is cleared, so a get() that finds no Runner also finds ended
                // set and makes no new one.
                ended = true;
                current = nullptr;
                {
                    std::lock_guard<std::mutex> hold (lock);
                    if (! running)
                    {
                        // There is no loop to quit here. A thread whose body has returned still
                        // has to be joined, since destroying a joinable std::thread terminates the
                        // program.
                        if (thread.joinable())
                            thread.join();
                        return;
                    }
                    running = false;
                    // After every call posted before: pages closed last still close.
                    attach (G_PRIORITY_DEFAULT, [] (gpointer data) -> gboolean
                    {
                        auto* self = static_cast<Runner*> (data);
                        self->drain();
                        g_main_loop_quit (self->loop);
                        return G_SOURCE_REMOVE;
                    });
                }
                thread.join();
            }

        private:
            Runner() = default;

            void attach (int priority, GSourceFunc function)
            {
                auto* source = g_idle_source_new();
                g_source_set_priority (source, priority);
                g_source_set_callback (source, function, this, nullptr);
                g_source_attach (source, g_main_context_default());
                g_source_unref (source);
            }

            void body()
            {
                id = std::this_thread::get_id();
                // GTK must not change the process's locale: numbers written
                // elsewhere in the program rely on the C locale.
                gtk_disable_setlocale();
                // Nor leave a GL shader cache behind: the web processes,
                // which inherit this, draw without a GPU anyway.
                setenv ("MESA_SHADER_CACHE_DISABLE", "true", 0);
                auto ok = gtk_init_check (nullptr, nullptr) != FALSE;
                if (ok)
                    loop = g_main_loop_new (nullptr, FALSE);

                {
                    // The loop is made before running turns true, so whoever sees running set has
                    // a loop to quit.
                    std::lock_guard<std::mutex> hold (lock);
                    settled = true;
                    running = ok;
                }
                woken.notify_all();

                if (! ok)
                    return;
                g_main_loop_run (loop);
                g_main_loop_unref (loop);
            }

            void drain()
            {
                // One at a time, so work that waits for the engine inside
                // itself does not reorder what comes after it.
                for (;;)
                {
                    std::function<void()> work;
                    {
                        std::lock_guard<std::mutex> hold (lock);
                        if (queue.empty())
                        {
                            // Cleared under the same lock as the emptiness check: a post either
                            // arrives in time for this loop or sees false and attaches a new
                            // drain.
                            drainQueued = false;
                            return;
                        }
                        work = std::move (queue.front());
                        queue.pop_front();
                    }
                    // Runs without the lock, so the work may post more. drainQueued is still true,
                    // so anything posted meanwhile, even from a nested main loop, waits until this
                    // work returns.
                    work();
                }
            }

            std::mutex lock;
            std::condition_variable woken;
            std::deque<std::function<void()>> queue;
            bool begun = false, settled = false, running = false, drainQueued = false;
            // Read by isCurrent() without the lock; until body() sets it, the default value
            // matches no thread.
            std::atomic<std::thread::id> id {};
            GMainLoop* loop = nullptr;
            std::thread thread;
            static inline std::atomic<Runner*> current { nullptr };
            static inline std::atomic<bool> ended { false };
        };
    }

    bool start()
    {
        auto* runner = Runner::get();
        return runner != nullptr && runner->start();
    }

    bool post (std::function<void()> work)
    {
        auto* runner = Runner::get();
        return runner != nullptr && runner->post (std::move (work));
    }

    bool call (std::function<void()> work)
    {
        auto* runner = Runner::get();
        if (runner == nullptr)
            return false;
        // Queueing and waiting here would block the very thread that has to run the work. Such
        // work therefore runs ahead of anything still queued.
        if (runner->isCurrent())
        {
            work();
            return true;
        }

        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        auto posted = runner->post ([&]
        {
            work();
            // The lock is held through the notify, so the waiting caller cannot return and destroy
            // done while it is still in use.
            std::lock_guard<std::mutex> hold (lock);
            finished = true;
            done.notify_all();
        });
        if (! posted)
            return false;
        std::unique_lock<std::mutex> hold (lock);
        done.wait (hold, [&] { return finished; });
        return true;
    }

    bool isCurrent()
    {
        auto* runner = Runner::get();
        return runner != nullptr && runner->isCurrent();
    }
}
