/*
 * Places the show's logo in an area and draws it there. drawLogoWith takes its rectangle from
 * logoRect, clips to the area and stretches the frame for the given time into that rectangle. The
 * size comes from the first frame alone, so a moving logo keeps one rectangle throughout.
 */
#include "show/Logo.h"
#include "show/Drawing.h"

#include <cmath>

namespace GM
{
    namespace
    {
        // A limit that also catches NaN (it takes the lower bound).
        float clampTo (float value, float low, float high)
        {
            return value >= low ? std::min (value, high) : low;
        }

        // Must hold before frames.front() is used: it covers both a logo without an animation and
        // one with an empty frame list.
        bool hasFrames (const Logo& logo)
        {
            return logo.anim != nullptr && ! logo.anim->frames.empty();
        }
    }

    juce::Rectangle<float> logoRect (const Logo& logo, juce::Rectangle<float> area)
    {
        if (! hasFrames (logo))
            return {};

        const auto& first = logo.anim->frames.front();
        // In an area 1920 wide, size 0.1 gives 192, and a 400 x 200 first frame then makes the
        // logo 96 high. A size of 0 is raised to 0.02, which gives 38.4.
        const auto w = area.getWidth() * clampTo (logo.size, 0.02f, 0.6f);
        const auto h = first.isValid() ? w * (float) first.getHeight() / (float) std::max (1, first.getWidth())
                                       : 0.0f;

        // Here x and y are fractions of the area and set the logo's centre. They are not limited,
        // so the rectangle may reach outside the area.
        if (logo.pos == "free")
            return juce::Rectangle<float> (w, h).withCentre ({ area.getX() + area.getWidth() * logo.x,
                                                               area.getY() + area.getHeight() * logo.y });

        if (logo.pos == "c")
            return { area.getCentreX() - w / 2, area.getCentreY() - h / 2, w, h };

        // Otherwise a corner: top when the code starts with t, left when it ends with l,
        // so an empty or unrecognised code lands bottom right.
        const auto m = 0.045f * area.getHeight();
        // The margin m is taken from the height for both directions, so the gaps to the side and
        // to the top or bottom are equal: 48.6 in an area 1080 high.
        const auto x = logo.pos.endsWith ("l") ? area.getX() + m : area.getRight() - m - w;
        const auto y = logo.pos.startsWith ("t") ? area.getY() + m : area.getBottom() - m - h;
        return { x, y, w, h };
    }

    void drawLogoWith (juce::Graphics& g, const Logo& logo, juce::Rectangle<float> area, double t)
    {
        if (! hasFrames (logo) || ! logo.on)
            return;

        const auto where = logoRect (logo, area);

        juce::Graphics::ScopedSaveState saved (g);

        // False when nothing of the area is left to draw on, and then no frame is looked up.
        if (g.reduceClipRegion (roundedArea (area)))
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (clampTo (logo.opacity, 0.05f, 1.0f));

            const auto frame = frameAt (*logo.anim, std::max (t, 0.0));

            if (frame.isValid())
                g.drawImage (frame, where, juce::RectanglePlacement::stretchToFit);

            g.setOpacity (1.0f);
        }
    }
}
