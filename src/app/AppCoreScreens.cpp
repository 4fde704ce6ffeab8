#include "app/AppCore.h"

#include <cmath>

namespace GM
{
    void AppCore::screensChanged()
    {
        show.screens.clear();

        for (const auto& screen : Platform::listScreens())
        {
            ScreenInfo info;
            info.name = screen.name.isNotEmpty() ? screen.name : juce::String ("Screen");
            info.bounds = screen.bounds;
            info.width = (int) std::lround (screen.bounds.getWidth() * screen.scale);
            info.height = (int) std::lround (screen.bounds.getHeight() * screen.scale);
            info.isMain = screen.isMain;
            show.screens.push_back (info);
        }

        const int count = (int) show.screens.size();

        if (show.tvScreen < 0 || show.tvScreen >= count)
        {
            show.tvScreen = 0;

            for (int i = 0; i < count; ++i)
            {
                if (! show.screens[(size_t) i].isMain)
                {
                    show.tvScreen = i;
                    break;
                }
            }
        }

        // A live TV follows its screen, showing the slide on air again.
        if (tvWindow != nullptr && show.tvScreen >= 0 && show.tvScreen < count)
        {
            tvWindow->moveTo (show.screens[(size_t) show.tvScreen].bounds);
            tvWindow->output.goTo (show.onAir, now());
        }
    }
}
