/*
 * Rebuilds the list of screens, chooses the TV's screen from it and moves an open TV window there.
 */
#include "app/AppCore.h"
#include "app/LiveRules.h"

namespace GM
{
    void AppCore::screensChanged()
    {
        show.screens.clear();

        for (const auto& screen : Platform::listScreens())
            show.screens.push_back (screenRow (screen));

        // The old index pointed into the list just cleared, so it is chosen again before anything
        // uses it.
        show.tvScreen = chooseTvScreen (show.tvScreen, show.screens);

        // A live TV follows its screen, showing the slide on air again.
        if (tvWindow() != nullptr && show.tvScreen >= 0 && show.tvScreen < (int) show.screens.size())
        {
            tvWindow()->moveTo (show.screens[(size_t) show.tvScreen].bounds);

            const auto time = now();
            tvWindow()->output.paintAt (time);
            tvWindow()->output.goTo (show.onAir, time);
        }
    }
}
