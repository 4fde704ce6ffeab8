#pragma once

#include <functional>

// GTK and the web engine live on a thread of their own, which runs GLib's
// default main context: their drawing, snapshots and messages never hold up
// JUCE's message thread, which talks to X itself and needs no GTK. Every GTK
// and WebKit call is made on that thread. It ends when JUCE shuts down.

namespace GM::Platform::WebThread
{
    /** Starts the thread and GTK on it, once; false when GTK cannot start
        (no display) or the thread has ended. */
    bool start();

    /** Runs the work on the thread, after all posted before it. False, and
        the work dropped, when the thread is not running. */
    bool post (std::function<void()> work);

    /** Runs the work on the thread and waits for it; at once when called
        there. False when the thread is not running. */
    bool call (std::function<void()> work);

    /** True on the thread itself. */
    bool isCurrent();
}
