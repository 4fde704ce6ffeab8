#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>

// A bare X server with no window manager lacks atoms that JUCE takes for
// granted, and JUCE's requests that name them fail. The program runs with
// JUCE's own X error handlers, which note such errors and go on; these tests
// are no JUCE application, so without this they would end at Xlib's default
// handler. Installed before any test puts a window on the desktop.

namespace
{
    int noteError (Display* display, XErrorEvent* event)
    {
        char text[256] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error (ignored): %s, request %d.%d\n", text, event->request_code, event->minor_code);
        return 0;
    }

    class XErrorsTolerated final : public testing::Environment
    {
    public:
        void SetUp() override { XSetErrorHandler (noteError); }
    };

    [[maybe_unused]] auto* const environment = testing::AddGlobalTestEnvironment (new XErrorsTolerated);
}
