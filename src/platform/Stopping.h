#pragma once

#include "platform/Platform.h"

// How a long load learns that it should give up. The public loaders set the
// caller's stop check for the time they run; the decoders below them ask
// stopping() between their steps (pages, frames, packets, rows).

namespace GM::Platform
{
    /** True when the load running on this thread should give up: its stop
        check says so, or, without one, the pool job or thread it runs on has
        been asked to exit. */
    bool stopping();

    /** What stopping() asks on this thread, as a check that any thread may
        ask: for the helper threads a load starts, which put it in force with
        a StopScope so that they give up with the load. Empty when nothing can
        stop the load. */
    StopCheck currentStopCheck();

    /** Makes a stop check the one stopping() asks on this thread, while it lives;
        an empty check keeps the one already in force. */
    class StopScope
    {
    public:
        explicit StopScope (const StopCheck& check);
        ~StopScope();
        StopScope (const StopScope&) = delete;
        StopScope& operator= (const StopScope&) = delete;

    private:
        const StopCheck* previous;
    };
}
