#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    /** Runs the message loop until the condition holds or about ms have
        passed; whether it held. */
    template <typename Condition>
    bool pumpUntil (Condition condition, int ms = 10000)
    {
        for (int waited = 0; waited < ms && ! condition(); waited += 10)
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
