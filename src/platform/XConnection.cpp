#include "platform/XConnection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace GM::Platform
{
    namespace
    {
        // Xlib has one error handler for the whole process. While any of our
        // connections is open, their errors are counted here; errors of other
        // connections (JUCE's) go on to the handler that was there before.
        std::vector<std::pair<::Display*, int>> openConnections;   // with their errors
        XErrorHandler passOn = nullptr;

        int countError (::Display* display, XErrorEvent* event)
        {
            for (auto& open : openConnections)
            {
                if (open.first == display)
                {
                    ++open.second;
                    return 0;
                }
            }

            return passOn != nullptr && passOn != countError ? passOn (display, event) : 0;
        }
    }

    XConnection::XConnection()
    {
        JUCE_ASSERT_MESSAGE_THREAD

        // The server $DISPLAY names, and none without it: a run meant to have
        // no display never reaches a server that happens to be there.
        auto* name = std::getenv ("DISPLAY");
        display = name != nullptr && *name != 0 ? XOpenDisplay (name) : nullptr;

        if (display == nullptr)
            return;

        if (openConnections.empty())
        {
            // GTK's error traps put back the handler they found, which may be
            // ours from a connection since closed: never pass errors to
            // ourselves, or one error recurses until the stack runs out.
            if (auto previous = XSetErrorHandler (countError); previous != countError)
                passOn = previous;
        }

        openConnections.emplace_back (display, 0);
    }

    XConnection::~XConnection()
    {
        if (display == nullptr)
            return;

        XSync (display, False);
        openConnections.erase (std::remove_if (openConnections.begin(), openConnections.end(),
                                               [this] (auto& open) { return open.first == display; }),
                               openConnections.end());

        if (openConnections.empty())
            XSetErrorHandler (passOn);

        XCloseDisplay (display);
    }

    bool XConnection::sync()
    {
        if (display == nullptr)
            return false;

        XSync (display, False);

        for (auto& open : openConnections)
            if (open.first == display)
                return std::exchange (open.second, 0) == 0;

        return false;
    }

    Atom XConnection::atom (const char* name) const
    {
        return XInternAtom (display, name, False);
    }
}
