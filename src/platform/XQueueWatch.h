#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM::Platform
{
    /** Keeps key presses and clicks from waiting in Xlib's queue.

        JUCE handles X events when its connection's socket has bytes to read.
        Any request that waits for a reply outside that handler (a repaint
        waiting for its completion, a focus or window query) makes Xlib read
        whatever events came before the reply into its own queue, and the
        socket is empty again: those events then wait until the next byte
        arrives, which on a still show may be never. A busy machine makes that
        moment far more likely. The watch looks at Xlib's queue a few times a
        frame and, when events wait there, sends the program an event of its
        own so that JUCE's handler runs and takes them all.

        Message thread only; does nothing without an X server. */
    class XQueueWatch : private juce::Timer
    {
    public:
        XQueueWatch();
        ~XQueueWatch() override;
        XQueueWatch (const XQueueWatch&) = delete;
        XQueueWatch& operator= (const XQueueWatch&) = delete;

        /** How often the queue is looked at. */
        static constexpr int intervalMs = 20;

        /** The events Xlib has read on JUCE's connection that JUCE has not
            taken yet; 0 without an X server. Reads nothing itself. */
        static int eventsWaiting();

    private:
        void timerCallback() override;

        unsigned long wakeWindow = 0;   // an unmapped window of our own that the wake-up goes to
        unsigned long wakeType = 0;     // the wake-up's message type
    };
}
