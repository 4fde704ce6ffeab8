#include "platform/ScreenList.h"

#include <limits>

namespace GM::Platform
{
    namespace
    {
        /** Where a display lies in the X screen's pixels. JUCE keeps its size in
            points and its top left in pixels, except for a lone display, whose
            points are simply its pixels over its scale. */
        juce::Rectangle<int> pixelsOf (const juce::Displays::Display& display)
        {
            auto pixels = (display.totalArea.toDouble() * display.scale).toNearestInt();

            if (display.topLeftPhysical != juce::Point<int>() || display.totalArea.getPosition() == juce::Point<int>())
                pixels.setPosition (display.topLeftPhysical);

            return pixels;
        }

        juce::String nameOf (const juce::Displays::Display& display, const std::vector<NamedArea>& names)
        {
            auto pixels = pixelsOf (display);
            auto sizeOf = [] (juce::Rectangle<int> r) { return (juce::int64) r.getWidth() * r.getHeight(); };

            // The area that covers most of the display, and more than half of it;
            // of two that cover it alike, the tighter one.
            auto best = juce::String();
            auto bestOverlap = sizeOf (pixels) / 2;
            auto bestSize = std::numeric_limits<juce::int64>::max();

            for (auto& area : names)
            {
                auto overlap = sizeOf (pixels.getIntersection (area.pixels));
                auto size = sizeOf (area.pixels);

                if (area.name.trim().isNotEmpty()
                    && (overlap > bestOverlap || (overlap == bestOverlap && best.isNotEmpty() && size < bestSize)))
                {
                    bestOverlap = overlap;
                    bestSize = size;
                    best = area.name.trim();
                }
            }

            return best.isNotEmpty() ? best : juce::String ("Screen");
        }
    }

    std::vector<Screen> screensFrom (const juce::Array<juce::Displays::Display>& displays,
                                     const std::vector<NamedArea>& names)
    {
        std::vector<Screen> screens;

        for (auto& display : displays)
        {
            Screen screen;
            screen.name = nameOf (display, names);
            screen.bounds = display.totalArea;
            screen.scale = display.scale > 0 ? display.scale : 1.0;
            screen.isMain = screens.empty();
            screens.push_back (screen);
        }

        return screens;
    }
}
