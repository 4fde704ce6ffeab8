#include "platform/XConnection.h"

#include <cstdlib>

namespace GM::Platform
{
    namespace
    {
        // Xlib has one error handler for the whole process. While one of our
        // connections is open its errors are counted here; errors of other
        // connections (JUCE's) go on to the handler that was there before.
        ::Display* trapped = nullptr;
        int trappedErrors = 0;
        XErrorHandler passOn = nullptr;

        int countError (::Display* display, XErrorEvent* event)
        {
            if (display == trapped)
            {
                ++trappedErrors;
                return 0;
            }

            return passOn != nullptr ? passOn (display, event) : 0;
        }
    }

    XConnection::XConnection()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        jassert (trapped == nullptr);   // one at a time

        // The same server JUCE opens: $DISPLAY, else the first local one.
        auto* name = std::getenv ("DISPLAY");
        display = XOpenDisplay (name != nullptr && *name != 0 ? name : ":0.0");

        if (display != nullptr)
        {
            trapped = display;
            trappedErrors = 0;
            previous = XSetErrorHandler (countError);
            passOn = previous;
        }
    }

    XConnection::~XConnection()
    {
        if (display == nullptr)
            return;

        XSync (display, False);
        XSetErrorHandler (previous);
        passOn = nullptr;
        trapped = nullptr;
        XCloseDisplay (display);
    }

    bool XConnection::sync()
    {
        if (display == nullptr)
            return false;

        XSync (display, False);
        auto ok = trappedErrors == 0;
        trappedErrors = 0;
        return ok;
    }

    Atom XConnection::atom (const char* name) const
    {
        return XInternAtom (display, name, False);
    }
}
