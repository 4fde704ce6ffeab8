#pragma once

#include <cstdint>

// Pages a process wrote before it started another one (the web engine does
// for each of its pages) are shared with the child until the next write,
// which then takes a page fault and copies the page. Whoever keeps memory
// written ahead for a moment that must be quick checks here whether it has
// to be written again.

namespace GM::Platform
{
    /** How many times this process has forked so far. The count starts at
        the first call: call it once early, before any other thread starts a
        process. Any thread. */
    std::uint64_t forksSoFar();
}
