#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

namespace GM::Test
{
    /** A fresh folder of its own under the system's temporary folder, removed
        with the object. Its name is a new unique id, so tests running at the
        same time in other processes never share it. */
    struct TempFolder
    {
        TempFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("glimmerly-test-" + juce::Uuid().toString()))
        {
            folder.createDirectory();
        }
        ~TempFolder() { folder.deleteRecursively(); }
        TempFolder (const TempFolder&) = delete;
        TempFolder& operator= (const TempFolder&) = delete;

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;
    };

    /** Sets an environment variable (or removes it, for a null value) while
        the object lives, and puts back what was there before. */
    struct ScopedEnvironment
    {
        ScopedEnvironment (const char* variable, const char* value) : name (variable)
        {
            if (const auto* old = std::getenv (variable))
            {
                had = true;
                previous = old;
            }

            if (value != nullptr)
                ::setenv (variable, value, 1);
            else
                ::unsetenv (variable);
        }

        ~ScopedEnvironment()
        {
            if (had)
                ::setenv (name.c_str(), previous.c_str(), 1);
            else
                ::unsetenv (name.c_str());
        }

        ScopedEnvironment (const ScopedEnvironment&) = delete;
        ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

        std::string name, previous;
        bool had = false;
    };

    /** Runs the message loop for a while, so that posted calls and change messages arrive. */
    inline void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the message loop until the condition holds or ms have passed;
        whether it held. The default bound is for conditions that must come
        true: generous, so that a busy machine only makes them come later. */
    template <typename Condition>
    bool pumpUntil (Condition condition, int ms = 60000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
            pumpMessages (10);
        return condition();
    }

    /** Runs the message loop until every message posted before the call has
        been delivered (the loop hands them over in the order posted). */
    inline void deliverPosted()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        pumpUntil ([delivered] { return *delivered; });
    }

    /** Keeps one thread of a pool busy, as a long save or import would,
        until release() or the end of the scope. The job's state is shared
        with it, and the end of the scope lets it go and waits for it to
        leave, so a test that returns early (a failed ASSERT) leaves no job
        waiting on freed memory or holding up the pool's owner. */
    class BusyPoolJob
    {
    public:
        explicit BusyPoolJob (juce::ThreadPool& pool)
        {
            pool.addJob ([s = state]
            {
                s->busy = true;
                s->release.wait (20000);
                s->finished.signal();
            });
        }

        ~BusyPoolJob()
        {
            release();
            if (state->busy)
                state->finished.wait (20000);
        }

        /** True once the job runs (the message loop is pumped meanwhile). */
        bool started() { return pumpUntil ([this] { return state->busy.load(); }); }

        /** Lets the job end. */
        void release() { state->release.signal(); }

    private:
        struct State
        {
            juce::WaitableEvent release, finished;
            std::atomic<bool> busy { false };
        };
        std::shared_ptr<State> state = std::make_shared<State>();

        JUCE_DECLARE_NON_COPYABLE (BusyPoolJob)
    };

    /** Counts the change messages of a broadcaster (the show, mostly) that
        reach the message loop. */
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : source (b) { source.addChangeListener (this); }
        ~ChangeCounter() override { source.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        /** The messages that arrived once the loop has delivered all sent so far. */
        int settle()
        {
            deliverPosted();
            return count;
        }

        /** Delivers pending messages and returns how many arrived since the last call. */
        int take()
        {
            const auto n = settle();
            count = 0;
            return n;
        }

        juce::ChangeBroadcaster& source;
        int count = 0;
    };

    /** What a faked file chooser answers for one file: an empty file is a cancel. */
    inline juce::Array<juce::File> picked (const juce::File& file)
    {
        return file == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File> { file };
    }

    /** A solid picture, for tests that only need pixels of a known colour. */
    inline juce::Image solidImage (int w, int h, juce::Colour colour,
                                   juce::Image::PixelFormat format = juce::Image::ARGB)
    {
        juce::Image image (format, w, h, false);
        image.clear (image.getBounds(), colour);
        return image;
    }
}
