#include "platform/XQueueWatch.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// A key press that Xlib read ahead on JUCE's connection, while JUCE waited for
// an answer outside its event handler, reaches the window with no more input
// after it. Without the watch it would wait there until the next event came,
// which on a still screen may be never. The test program runs the watch as
// the program does.

namespace
{
    /** A window on the screen that counts the keys it is given. */
    struct KeyCounter : juce::Component
    {
        KeyCounter()
        {
            setOpaque (true);
            setBounds (200, 200, 300, 200);
            addToDesktop (0);
            setVisible (true);
        }

        ~KeyCounter() override { removeFromDesktop(); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgreen); }

        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.add (key.getTextCharacter());
            return true;
        }

        juce::Array<juce::juce_wchar> keys;
    };
}

// Xlib after the window above: its KeyPress macro would replace juce::KeyPress there.
#include "ScreenCapture.h"

#include <X11/keysym.h>

namespace
{
    bool viewable (GM::Platform::XConnection& x, Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes (x.get(), window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /** Sends a key press of the letter to the window, as the X server delivers
        one, and waits until the server has handed it on. */
    bool sendKey (GM::Platform::XConnection& x, Window window, KeySym letter)
    {
        XEvent event {};
        event.xkey.type = KeyPress;
        event.xkey.display = x.get();
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow (x.get());
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = 10;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode (x.get(), letter);
        return XSendEvent (x.get(), window, False, KeyPressMask, &event) != 0 && x.sync();
    }

    TEST (XQueueWatch, AKeyXlibReadAheadReachesTheWindowWithNothingAfterIt)
    {
        GM::Platform::XConnection x;
        ASSERT_NE (x.get(), nullptr) << "needs a display";

        juce::Component::unfocusAllComponents();   // the key goes to the window itself
        KeyCounter window;
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto handle = (Window) (std::uintptr_t) peer->getNativeHandle();

        // Mapped and painted, with nothing left to come from the server.
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return viewable (x, handle); }));
        GM::Test::pumpMessages (300);
        ASSERT_TRUE (GM::Test::pumpUntil ([] { return GM::Platform::XQueueWatch::eventsWaiting() == 0; }));

        ASSERT_TRUE (sendKey (x, handle, XK_a));

        // JUCE asks the server where the pointer is: Xlib reads the key, which
        // came first, into its queue while it waits for the answer.
        juce::Desktop::getMousePosition();
        ASSERT_GT (GM::Platform::XQueueWatch::eventsWaiting(), 0) << "the key was not read ahead";
        EXPECT_TRUE (window.keys.isEmpty());

        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return window.keys.size() == 1; }))
            << "the key stayed in Xlib's queue";
        ASSERT_EQ (window.keys.size(), 1);
        EXPECT_EQ (window.keys[0], (juce::juce_wchar) 'a');
        EXPECT_EQ (GM::Platform::XQueueWatch::eventsWaiting(), 0);
    }
}
