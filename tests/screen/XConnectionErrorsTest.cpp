#include "platform/XConnection.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// Our X connections count their own errors through Xlib's one handler for the
// process, and pass everyone else's on, also after another library has put
// back the handler it found while one of ours was open.

namespace
{
    int othersErrors = 0;

    int noteOthersError (Display*, XErrorEvent*)
    {
        ++othersErrors;
        return 0;
    }

    /** Asks the server about a window that does not exist, and waits for its answer. */
    void makeError (Display* display)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes (display, (Window) 0x7ffffff0, &attributes);
        XSync (display, False);
    }

    TEST (XConnectionErrors, OthersErrorsGoOnAfterOurHandlerCameBackUnasked)
    {
        auto* others = XOpenDisplay (nullptr);
        ASSERT_NE (others, nullptr) << "needs a display";
        auto* before = XSetErrorHandler (noteOthersError);

        XErrorHandler ours = nullptr;
        {
            GM::Platform::XConnection first;
            ASSERT_NE (first.get(), nullptr);
            ours = XSetErrorHandler (noteOthersError);
            XSetErrorHandler (ours);
        }
        // A trap opened while the first was open closes now, putting ours back.
        XSetErrorHandler (ours);

        othersErrors = 0;
        {
            GM::Platform::XConnection second;
            ASSERT_NE (second.get(), nullptr);
            makeError (others);
            EXPECT_EQ (othersErrors, 1);
        }
        makeError (others);
        EXPECT_EQ (othersErrors, 2);

        XSetErrorHandler (before);
        XCloseDisplay (others);
    }
}
