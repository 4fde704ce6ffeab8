#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's macros (None, Bool, Status...) would clash with JUCE's names, so this
// header comes after every JUCE header, in the few files that speak X.
#include <X11/Xlib.h>

namespace GM::Platform
{
    /** A short-lived connection of our own to the X server JUCE uses, for the
        few requests JUCE has no call for (screen names, window states). X
        errors on it are caught and counted instead of ending the program, so
        a window that vanished in the meantime does no harm. Several may be
        open at once. Message thread only. */
    class XConnection
    {
    public:
        XConnection();
        ~XConnection();
        XConnection (const XConnection&) = delete;
        XConnection& operator= (const XConnection&) = delete;

        /** The connection, or null when there is no X server. */
        ::Display* get() const noexcept { return display; }

        /** Waits for the server to handle every request sent so far; true when none of them failed. */
        bool sync();

        /** The atom of a name, made when the server does not know it yet. */
        Atom atom (const char* name) const;

    private:
        ::Display* display = nullptr;
    };
}
