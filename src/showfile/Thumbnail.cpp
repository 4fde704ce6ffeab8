/*
 * Scales a picture to a fixed width, giving a null image for an invalid one.
 */
#include "showfile/Thumbnail.h"

#include <cmath>

namespace GM
{
    juce::Image thumbnailOf (const juce::Image& picture)
    {
        if (! picture.isValid() || picture.getWidth() <= 0)
            return {};
        constexpr int width = 320;
        // 1920 x 1080 gives 180; 1000 x 1 rounds to 0 and is raised to 1.
        const auto height = std::max (1L, std::lround ((double) picture.getHeight() * width / picture.getWidth()));
        return picture.rescaled (width, (int) height, juce::Graphics::highResamplingQuality);
    }
}
