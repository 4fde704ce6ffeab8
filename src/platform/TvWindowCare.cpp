#include "platform/Platform.h"
#include "platform/XConnection.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The TV window's care: it covers its screen with no frame, stays above other
// windows and shows on every desktop. The last two are window-manager states
// (EWMH): set on the window before it is mapped, asked of the window manager
// once it is; with no window manager there is nobody to ask, so they are set.

namespace GM::Platform
{
    namespace
    {
        constexpr unsigned long allDesktops = 0xFFFFFFFFul;
        constexpr long addState = 1;            // _NET_WM_STATE_ADD
        constexpr long fromApplication = 1;     // source indication of a normal program

        bool windowManagerRuns (XConnection& x)
        {
            auto selection = "WM_S" + juce::String (DefaultScreen (x.get()));
            return XGetSelectionOwner (x.get(), x.atom (selection.toRawUTF8())) != None;
        }

        bool isMapped (XConnection& x, Window window)
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes (x.get(), window, &attributes) != 0 && attributes.map_state != IsUnmapped;
        }

        std::vector<Atom> atomList (XConnection& x, Window window, Atom property)
        {
            std::vector<Atom> atoms;
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;

            if (XGetWindowProperty (x.get(), window, property, 0, 64, False, XA_ATOM,
                                    &type, &format, &count, &remaining, &data) == Success
                && data != nullptr)
            {
                if (type == XA_ATOM && format == 32)
                    atoms.assign ((Atom*) data, (Atom*) data + count);   // format 32 comes as longs

                XFree (data);
            }

            return atoms;
        }

        /** Before mapping, or with no window manager: the window carries the states itself. */
        void setStates (XConnection& x, Window window, bool mapped)
        {
            auto netState = x.atom ("_NET_WM_STATE");
            auto states = atomList (x, window, netState);

            for (auto* name : { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY" })
                if (std::find (states.begin(), states.end(), x.atom (name)) == states.end())
                    states.push_back (x.atom (name));

            XChangeProperty (x.get(), window, netState, XA_ATOM, 32, PropModeReplace,
                             (const unsigned char*) states.data(), (int) states.size());

            unsigned long desktop = allDesktops;
            XChangeProperty (x.get(), window, x.atom ("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                             (const unsigned char*) &desktop, 1);

            if (! mapped)
            {
                // A normal window, so that every window manager applies the states and
                // gives it the keyboard (JUCE marks frameless windows as a combo box's list).
                Atom normal = x.atom ("_NET_WM_WINDOW_TYPE_NORMAL");
                XChangeProperty (x.get(), window, x.atom ("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                                 (const unsigned char*) &normal, 1);
            }

            // No frame: the Motif hints' decorations (flags 2), none of them.
            long motif[5] = { 2, 0, 0, 0, 0 };
            auto motifHints = x.atom ("_MOTIF_WM_HINTS");
            XChangeProperty (x.get(), window, motifHints, motifHints, 32, PropModeReplace,
                             (const unsigned char*) motif, 5);
        }

        void askWindowManager (XConnection& x, Window window, Atom message, long a, long b, long c)
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = message;
            event.xclient.format = 32;
            event.xclient.data.l[0] = a;
            event.xclient.data.l[1] = b;
            event.xclient.data.l[2] = c;
            event.xclient.data.l[3] = fromApplication;

            XSendEvent (x.get(), DefaultRootWindow (x.get()), False,
                        SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }

        /** Once mapped under a window manager: the states are asked for. */
        void askStates (XConnection& x, Window window)
        {
            askWindowManager (x, window, x.atom ("_NET_WM_STATE"), addState,
                              (long) x.atom ("_NET_WM_STATE_ABOVE"), (long) x.atom ("_NET_WM_STATE_STICKY"));
            askWindowManager (x, window, x.atom ("_NET_WM_DESKTOP"), (long) allDesktops, fromApplication, 0);
        }
    }

    void makeTvWindow (juce::Component& tv)
    {
        auto* peer = tv.getPeer();

        if (peer == nullptr)
            return;

        // Cover the screen the window is on, edge to edge.
        auto& window = peer->getComponent();

        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds()))
            if (window.getBounds() != display->totalArea)
                window.setBounds (display->totalArea);

        XConnection x;
        auto handle = (Window) (std::uintptr_t) peer->getNativeHandle();

        if (x.get() == nullptr || handle == 0)
            return;

        auto mapped = isMapped (x, handle);

        if (mapped && windowManagerRuns (x))
            askStates (x, handle);
        else
            setStates (x, handle, mapped);

        x.sync();   // a window that went away in the meantime is no harm
    }
}
