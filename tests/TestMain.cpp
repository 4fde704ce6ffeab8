#include "platform/XQueueWatch.h"
#include "show/Fonts.h"
#include "show/LooseThreads.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The sanitizers' run-time prints the calling stack, when it is linked in.
extern "C" void __sanitizer_print_stack_trace() __attribute__ ((weak));

namespace
{
    /** Set once every test has run; what JUCE reports after that (its leak
        detector) is printed, not fatal. */
    bool testsDone = false;

    /** Where JUCE's messages go. In a build with assertions (the sanitizer
        flavour) a failed jassert or message-thread check reports itself here:
        that ends the run with a failure, since JUCE alone would only print a
        line and carry on. The leak detector reports after the tests, and is
        printed only. */
    class FailingOnAssertions : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            std::fprintf (stderr, "%s\n", message.toRawUTF8());

            // Views are painted off screen by design, where asking for the
            // keyboard focus can only be refused: that one check is expected.
            const bool focusOffScreen = message.contains ("juce_Component.cpp:2990");

            if (message.startsWith ("JUCE Assertion failure") && ! testsDone && ! focusOffScreen)
            {
                if (__sanitizer_print_stack_trace != nullptr)
                    __sanitizer_print_stack_trace();

                std::fflush (stderr);
                std::abort();
            }
        }
    };
}

// Every test runs with JUCE initialised as the program has it: a message
// manager on this thread, no window on the desktop unless a test makes one.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Without DISPLAY, JUCE would try ":0.0", a developer's real screen: a
    // name that can name no server keeps a run without display away from all.
    const auto* display = std::getenv ("DISPLAY");
    const bool hasDisplay = display != nullptr && *display != 0;
    if (! hasDisplay)
        ::setenv ("DISPLAY", ":no-display", 1);

    // Never destroyed: JUCE logs through it until the process ends.
    static auto* logger = new FailingOnAssertions();
    juce::Logger::setCurrentLogger (logger);

    juce::ScopedJuceInitialiser_GUI juce;

    // As in the program, the desktop is made before any test starts a web
    // page: making it runs a child process whose output JUCE reads to its end,
    // through a pipe that a web process started at that moment would inherit
    // and hold open for good.
    if (hasDisplay)
        juce::Desktop::getInstance();
    // As in the program: keys and clicks the screen tests send never wait in Xlib's queue.
    auto xQueueWatch = hasDisplay ? std::make_unique<GM::Platform::XQueueWatch>() : nullptr;
    const int result = RUN_ALL_TESTS();
    testsDone = true;
    xQueueWatch.reset();

    // As in the program: no typeface (nor the glyphs it has loaded) may
    // outlive JUCE's shutdown, or the leak detector reports them.
    // Helpers of closed views may still be ending their last job.
    GM::waitForLooseThreads (30000);
    juce::Typeface::clearTypefaceCache();
    GM::Fonts::get().release();
    return result;
}
