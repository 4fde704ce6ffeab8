#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The built-in colour looks and the names of the built-in LUTs. Both tables
// are built once, on first use, and never change afterwards.

namespace GM
{
    /** One colour look. Factors of 1 and amounts of 0 leave a picture alone. */
    struct Look
    {
        juce::String id;
        juce::String label;
        float sat = 1;          // saturation factor
        float con = 1;          // contrast about mid-grey
        float bri = 1;          // brightness factor
        float fade = 0;         // lift of black toward white, 0..1
        float vignette = 0;     // darkening toward the edge, 0..1
        float grain = 0;        // monochrome grain strength
        float sepia = 0;        // blend toward sepia, 0..1
        float vhs = 0;          // above 0.5: channel split and scanlines
        float split = 0;        // above 0.5: split toning with shadow and highlight
        float dust = 0;         // dark and bright specks
        float soften = 0;       // softening strength
        float corners = 0;      // darkening of rounded frame corners, 0..1
        std::array<float, 3> gain { 1, 1, 1 };       // red, green, blue multipliers
        std::array<float, 3> shadow { 0, 0, 0 };     // tint added in the shadows
        std::array<float, 3> highlight { 0, 0, 0 };  // tint added in the highlights
    };

    /** The 16 colour looks; the first ("none") also stands in for an unknown id. */
    const std::vector<Look>& looks();

    /** One built-in LUT: its name and the collection it belongs to (0..4). */
    struct LutInfo
    {
        juce::String name;
        int collection = 0;
    };

    /** The 57 built-in LUTs in bank order: row i names LUT i of the LUT bank. */
    const std::vector<LutInfo>& lutList();
}
