/*
 * Empties the waiter before calling it, so it may register another.
 */
#include "app/SaveWatch.h"

#include <utility>

namespace GM
{
    void SaveWatch::ended (SaveEnd how)
    {
        if (auto done = std::exchange (waiter, nullptr))
            done (how);
    }
}
