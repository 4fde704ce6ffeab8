// This one file sees JUCE's own X connection (XWindowSystem), so it is built
// without the precompiled header, which includes JUCE without it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/XQueueWatch.h"

namespace GM::Platform
{
    namespace
    {
        ::Display* windowSystemDisplay()
        {
            auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
            return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        }
    }

    int XQueueWatch::eventsWaiting()
    {
        auto* display = windowSystemDisplay();
        return display != nullptr ? XEventsQueued (display, QueuedAlready) : 0;
    }

    XQueueWatch::XQueueWatch()
    {
        JUCE_ASSERT_MESSAGE_THREAD

        auto* display = juce::XWindowSystem::getInstance()->getDisplay();

        if (display == nullptr)
            return;

        // Events sent with no mask go to the client that made the window: JUCE's
        // connection. JUCE passes over events for windows that are none of its own.
        XSetWindowAttributes attributes {};
        wakeWindow = XCreateWindow (display, DefaultRootWindow (display), -1, -1, 1, 1, 0, 0,
                                    InputOnly, CopyFromParent, 0, &attributes);
        wakeType = XInternAtom (display, "GM_WAKE", False);
        startTimer (intervalMs);
    }

    XQueueWatch::~XQueueWatch()
    {
        stopTimer();

        if (auto* display = windowSystemDisplay(); display != nullptr && wakeWindow != 0)
        {
            XDestroyWindow (display, (::Window) wakeWindow);
            XFlush (display);
        }
    }

    void XQueueWatch::timerCallback()
    {
        if (eventsWaiting() == 0)
            return;

        auto* display = windowSystemDisplay();

        XEvent wake {};
        wake.xclient.type = ClientMessage;
        wake.xclient.window = (::Window) wakeWindow;
        wake.xclient.message_type = (Atom) wakeType;
        wake.xclient.format = 32;
        XSendEvent (display, (::Window) wakeWindow, False, NoEventMask, &wake);
        XFlush (display);
    }
}
