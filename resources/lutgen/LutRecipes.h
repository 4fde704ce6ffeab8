/*
 * Turns a table of colour settings into one image of lookup tables. Control runs from makeImage
 * through writeStrip, which feeds each point of a 33 x 33 x 33 colour grid to apply and stores the
 * result through toByte. A Recipe only holds numbers; apply reads them and runs its steps in one
 * fixed order, so the order in which a recipe's setters are chained has no effect on the picture.
 * Between steps a colour may leave 0..1, and the steps that cannot bear that clamp it themselves.
 * A recipe's position in the table decides which strip of the image it fills.
 */
#pragma once

// The recipes of the 57 built-in LUTs and the layout of the LUT image.
//
// Each LUT is one recipe: a short chain of colour operations (exposure, white
// balance, a teal-and-orange push, hue turn, saturation, lift/gamma/gain, an
// S-curve, black-and-white mix, split toning, bleach bypass and output levels)
// with its own settings. A recipe left at its defaults changes nothing.
//
// The generator (lutgen.cpp) writes every recipe into resources/luts.png; the
// tests use the same code to check the layout and that the PNG is up to date.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace GM::LutGen
{
    // Points per axis. The strip width, the image height and the input step all derive from it, so
    // changing it changes the layout and any stored image has to be made again.
    constexpr int gridSize = 33;
    // One 33-pixel-wide tile for each blue level, side by side.
    constexpr int stripWidth = gridSize * gridSize;    // 1089

    // Used for colours, for per-channel settings and for tints, so negative values and values
    // above 1 are normal here.
    struct Rgb
    {
        float r = 0, g = 0, b = 0;
    };

    // The weights add up to 1, so a grey keeps its own value as its luma. The hue and saturation
    // steps rely on this to leave greys alone.
    inline float luma (Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    /** One LUT's settings; built with the chainable setters below. */
    struct Recipe
    {
        explicit Recipe (const char* lutName = "IDENTITY") : name (lutName) {}

        // In stops: each whole stop doubles or halves the channel values, so 0.25 multiplies them
        // by about 1.19.
        Recipe& exposure (float stops)                  { stopsUp = stops; return *this; }
        // Positive values raise red and lower blue: 0.5 gives (1.04, 1, 0.95) and -1 gives (0.92,
        // 1, 1.1). It writes the same field as balanceRgb, so if a recipe calls both, the later
        // call wins.
        Recipe& warmth (float t)                        { balance = { 1 + 0.08f * t, 1, 1 - 0.1f * t }; return *this; }
        Recipe& balanceRgb (float r, float g, float b)  { balance = { r, g, b }; return *this; }
        Recipe& tealOrange (float amount)               { tealOrangeAmount = amount; return *this; }
        Recipe& hue (float degrees)                     { hueDegrees = degrees; return *this; }
        Recipe& saturation (float factor)               { sat = factor; return *this; }
        Recipe& lift (float r, float g, float b)        { lifts = { r, g, b }; return *this; }
        Recipe& gamma (float r, float g, float b)       { gammas = { r, g, b }; return *this; }
        Recipe& gain (float r, float g, float b)        { gains = { r, g, b }; return *this; }
        Recipe& contrast (float amount)                 { curve = amount; return *this; }
        // An amount below 1 keeps some colour. The weights need not add up to 1, because apply
        // divides by their sum, but that sum must not be zero.
        Recipe& mono (float amount, Rgb weights = { 0.299f, 0.587f, 0.114f }) { monoAmount = amount; filter = weights; return *this; }
        Recipe& shadows (float r, float g, float b)     { shadowTint = { r, g, b }; return *this; }
        Recipe& highlights (float r, float g, float b)  { highlightTint = { r, g, b }; return *this; }
        Recipe& bleach (float amount)                   { bleachAmount = amount; return *this; }
        Recipe& levels (float black, float white)       { blackLevel = black; whiteLevel = white; return *this; }

        juce::String name;
        // The defaults from here on are the neutral value of each step: 0 for amounts and tints, 1
        // for factors. A new setting needs a neutral default too, or the recipes that do not
        // mention it would change.
        float stopsUp = 0;
        Rgb balance { 1, 1, 1 };
        float tealOrangeAmount = 0;
        float hueDegrees = 0;
        float sat = 1;
        Rgb lifts { 0, 0, 0 }, gammas { 1, 1, 1 }, gains { 1, 1, 1 };
        float curve = 0;
        float monoAmount = 0;
        Rgb filter { 0.299f, 0.587f, 0.114f };
        Rgb shadowTint { 0, 0, 0 }, highlightTint { 0, 0, 0 };
        float bleachAmount = 0;
        float blackLevel = 0, whiteLevel = 1;
    };

    /** The recipe applied to one colour (each channel 0..1). */
    inline Rgb apply (const Recipe& k, Rgb c)
    {
        const auto clamp01 = [] (float v) { return std::clamp (v, 0.0f, 1.0f); };
        // Hands each channel to f together with its index, so that a per-channel step can fetch
        // its matching setting with pick.
        const auto each = [] (Rgb v, auto&& f) { return Rgb { f (v.r, 0), f (v.g, 1), f (v.b, 2) }; };
        const auto pick = [] (Rgb v, int i) { return i == 0 ? v.r : i == 1 ? v.g : v.b; };

        // Exposure and white balance.
        const float scale = std::exp2 (k.stopsUp);
        // Nothing is clamped here, so a brightened colour can pass 1 and still keep its channel
        // ratios through the hue and saturation steps. The lift step is the first to cut it off.
        c = { c.r * scale * k.balance.r, c.g * scale * k.balance.g, c.b * scale * k.balance.b };

        // Teal and orange: warm colours lean to orange, cool ones to teal.
        if (k.tealOrangeAmount != 0)
        {
            // Red minus blue serves as both the warm or cool test and the strength of the push, so
            // colours with equal red and blue stay as they are.
            const float d = c.r - c.b;
            const Rgb push = d > 0 ? Rgb { 0.16f, 0.03f, -0.14f } : Rgb { 0.14f, 0.04f, -0.16f };
            // Green uses the absolute difference so that it rises on both sides, while the sign of
            // d turns red and blue round for cool colours. At amount 1, (0.8, 0.5, 0.4) becomes
            // (0.864, 0.512, 0.344), and (0.4, 0.5, 0.8) becomes (0.344, 0.516, 0.864).
            c = { c.r + k.tealOrangeAmount * d * push.r, c.g + k.tealOrangeAmount * std::abs (d) * push.g,
                  c.b + k.tealOrangeAmount * d * push.b };
        }

        // Hue turn in the YIQ chroma plane.
        if (k.hueDegrees != 0)
        {
            // The luma is set aside and only the chroma pair is turned, so brightness stays nearly
            // the same. For a grey both chroma values come out as zero, within rounding, so it
            // does not move. The rounded matrices are not exact inverses, which is why a turn of 0
            // skips the step.
            const float y = luma (c);
            const float i = 0.596f * c.r - 0.274f * c.g - 0.322f * c.b;
            const float q = 0.211f * c.r - 0.523f * c.g + 0.312f * c.b;
            const float a = k.hueDegrees * 3.14159265f / 180.0f;
            const float i2 = i * std::cos (a) - q * std::sin (a);
            const float q2 = i * std::sin (a) + q * std::cos (a);
            // Positive angles take red towards magenta: at 8 degrees pure red becomes about (1.02,
            // -0.04, 0.18). Results outside 0..1 like these are left for the lift step to clamp.
            c = { y + 0.956f * i2 + 0.621f * q2, y - 0.272f * i2 - 0.647f * q2, y - 1.106f * i2 + 1.703f * q2 };
        }

        // Saturation about the luma.
        if (k.sat != 1)
        {
            // Taken once before any channel changes, so all three move about the same point. With
            // a factor of 0.5, a channel at 0.8 in a colour of luma 0.4 moves to 0.6.
            const float y = luma (c);
            c = each (c, [&] (float v, int) { return y + (v - y) * k.sat; });
        }

        // Lift, gamma and gain per channel.
        c = each (c, [&] (float v, int i)
        {
            v = clamp01 (v);
            // Lift fades out towards white: black becomes the lift value and white stays at 1
            // before the gain scales both. CROSS PROCESS blue (lift 0.12, gain 0.85) takes 0 to
            // 0.102 and 1 to 0.85.
            v = pick (k.gains, i) * (v + pick (k.lifts, i) * (1 - v));
            // A gamma above 1 brightens the midtones. A negative lift can take v below zero, and
            // pow of a negative base with a fractional exponent is not a number, hence the max.
            return pick (k.gammas, i) == 1 ? v : std::pow (std::max (v, 0.0f), 1 / pick (k.gammas, i));
        });

        // S-curve about mid-grey: x^p / (x^p + (1 - x)^p); p above 1 adds contrast.
        if (k.curve != 0)
        {
            const float p = 1 + k.curve;
            c = each (c, [&] (float v, int)
            {
                // Lift and gain can leave v outside 0..1, where one of the two powers below would
                // have a negative base.
                v = clamp01 (v);
                const float a = std::pow (v, p), b = std::pow (1 - v, p);
                // 0, 0.5 and 1 stay where they are for any p above 0. With NOIR's amount of 1, p
                // is 2 and 0.25 becomes 0.0625 / 0.625 = 0.1. The test guards the division should
                // both powers vanish.
                return a + b > 0 ? a / (a + b) : v;
            });
        }

        // Black and white through a colour filter.
        if (k.monoAmount != 0)
        {
            // The mix comes after the S-curve, so contrast has already acted on each channel
            // separately, and before split toning, so a fully monochrome recipe can still take on
            // a tint.
            const float m = (k.filter.r * c.r + k.filter.g * c.g + k.filter.b * c.b) / (k.filter.r + k.filter.g + k.filter.b);
            c = each (c, [&] (float v, int) { return v + (m - v) * k.monoAmount; });
        }

        // Split toning: one tint in the shadows, another in the highlights.
        {
            // Measured before either tint is added, so all channels share the same weights. At a
            // luma of 0.25 the shadow tint counts 0.5625 and the highlight tint 0.0625; at 0.5
            // both count 0.25.
            const float y = clamp01 (luma (c));
            c = each (c, [&] (float v, int i)
            {
                return v + pick (k.shadowTint, i) * (1 - y) * (1 - y) + pick (k.highlightTint, i) * y * y;
            });
        }

        // Bleach bypass: the luma laid over the colour, then partly desaturated.
        if (k.bleachAmount != 0)
        {
            const float l = clamp01 (luma (c));
            c = each (c, [&] (float v, int)
            {
                v = clamp01 (v);
                // An overlay blend: both branches give l at v = 0.5, so there is no jump between
                // them.
                const float over = v < 0.5f ? 2 * v * l : 1 - 2 * (1 - v) * (1 - l);
                // Moves 35 % of the way to the luma. With v = 0.25 and l = 0.5, over is 0.25 and
                // washed 0.3375, so an amount of 0.8 yields 0.32.
                const float washed = over + (l - over) * 0.35f;
                return v + (washed - v) * k.bleachAmount;
            });
        }

        // Output levels: a lifted black fades, a lowered white softens.
        return each (c, [&] (float v, int) { return clamp01 (k.blackLevel + (k.whiteLevel - k.blackLevel) * clamp01 (v)); });
    }

    /** The 57 recipes in bank order, named as in the program's LUT list. */
    inline const std::vector<Recipe>& recipes()
    {
        // Built on the first call and shared from then on. The index here is the strip number in
        // the image, so inserting, removing or moving an entry shifts every strip after it.
        static const std::vector<Recipe> table {
            // Collection 0: a moody drama series.
            Recipe ("NORTHERN DUSK").warmth (-0.6f).saturation (0.8f).contrast (0.25f).shadows (-0.02f, 0, 0.05f).highlights (0.03f, 0.02f, 0).levels (0.03f, 0.97f),
            Recipe ("STEEL HARBOUR").warmth (-0.4f).saturation (0.6f).contrast (0.35f).shadows (0, 0.02f, 0.05f).highlights (0, 0.01f, 0.02f),
            Recipe ("EMBER ROOM").warmth (0.7f).saturation (1.1f).contrast (0.2f).gamma (1.05f, 1, 0.95f).shadows (0.03f, 0, -0.02f).highlights (0.05f, 0.02f, -0.03f),
            Recipe ("COLD OPEN").warmth (-0.8f).saturation (0.9f).contrast (0.45f).shadows (-0.02f, 0.02f, 0.05f).levels (0.02f, 1),
            Recipe ("AMBER STREET").tealOrange (0.6f).contrast (0.25f).highlights (0.06f, 0.03f, -0.04f),
            Recipe ("TEAL NIGHT").exposure (-0.3f).tealOrange (1).saturation (1.1f).contrast (0.3f).shadows (-0.03f, 0.02f, 0.04f),
            Recipe ("IRON SKY").balanceRgb (0.98f, 1, 1).hue (-5).saturation (0.5f).contrast (0.4f).shadows (0, 0.02f, 0.02f),
            Recipe ("COPPER GLOW").warmth (0.5f).hue (8).saturation (1.15f).contrast (0.15f).highlights (0.06f, 0.02f, -0.02f),
            Recipe ("WINTER LIGHT").exposure (0.25f).warmth (-0.5f).saturation (0.85f).contrast (-0.1f).levels (0.04f, 1),
            Recipe ("SMOKE AND GOLD").saturation (0.75f).contrast (0.2f).highlights (0.07f, 0.04f, -0.03f).levels (0.06f, 0.96f),
            Recipe ("DEEP FOREST").exposure (-0.2f).balanceRgb (0.95f, 1.04f, 0.95f).hue (-10).saturation (1.05f).contrast (0.3f).shadows (0, 0.03f, 0.01f),
            Recipe ("BRASS HOUR").balanceRgb (1.08f, 1.02f, 0.84f).saturation (1.1f).contrast (0.15f).highlights (0.04f, 0.04f, -0.04f),
            Recipe ("SILENT RAIN").warmth (-0.6f).saturation (0.7f).contrast (-0.05f).shadows (-0.01f, 0.01f, 0.04f).levels (0.05f, 0.95f),
            Recipe ("LANTERN").exposure (-0.15f).warmth (0.9f).contrast (0.35f).shadows (0.03f, 0.01f, 0).highlights (0.06f, 0.03f, -0.03f),
            Recipe ("BLUE CELLAR").exposure (-0.1f).saturation (0.9f).contrast (0.3f).shadows (-0.03f, 0, 0.08f),
            Recipe ("HIGH NOON").exposure (0.15f).warmth (0.2f).saturation (1.25f).contrast (0.35f),
            Recipe ("LAST SCENE").warmth (0.3f).saturation (0.8f).contrast (0.1f).highlights (0.03f, 0.02f, 0).levels (0.08f, 0.94f),

            // Collection 1: soft moods.
            Recipe ("SOFT PASTEL").exposure (0.15f).hue (5).saturation (0.75f).contrast (-0.25f).shadows (0.02f, 0, 0.04f).highlights (0.03f, 0.02f, 0.02f).levels (0.1f, 0.98f),
            Recipe ("DREAMY HAZE").exposure (0.2f).warmth (0.2f).saturation (0.85f).contrast (-0.3f).highlights (0.04f, 0.02f, 0.04f).levels (0.12f, 1),
            Recipe ("QUIET ROSE").balanceRgb (1.05f, 0.97f, 1).saturation (0.85f).contrast (-0.05f).shadows (0.04f, 0, 0.03f).highlights (0.05f, 0.02f, 0.02f),
            Recipe ("MELANCHOLY").exposure (-0.1f).warmth (-0.4f).saturation (0.45f).contrast (0.2f).levels (0.05f, 0.92f),
            Recipe ("SUNDAY MORNING").exposure (0.2f).warmth (0.45f).saturation (1.05f).contrast (-0.1f).levels (0.03f, 1),

            // Collection 2: night and road.
            Recipe ("NEON DRIVE").saturation (1.35f).contrast (0.35f).shadows (0.02f, -0.01f, 0.08f).highlights (0.06f, -0.02f, 0.05f),
            Recipe ("SUNSET HIGHWAY").balanceRgb (1.12f, 0.98f, 0.8f).saturation (1.2f).contrast (0.2f).shadows (0.03f, -0.01f, 0.04f).highlights (0.08f, 0.03f, -0.02f),
            Recipe ("MIDNIGHT CHROME").exposure (-0.3f).warmth (-0.7f).saturation (0.5f).contrast (0.5f).highlights (0, 0.02f, 0.04f),
            Recipe ("DESERT ROAD").warmth (0.8f).gamma (1.05f, 1, 0.92f).saturation (0.9f).contrast (0.25f).bleach (0.2f).levels (0.04f, 0.97f),
            Recipe ("CITY LIGHTS").exposure (-0.15f).tealOrange (0.8f).saturation (1.2f).contrast (0.4f).shadows (-0.02f, 0.01f, 0.05f),
            Recipe ("RETRO ARCADE").hue (-12).saturation (1.5f).contrast (0.3f).shadows (0.04f, 0, 0.06f).highlights (0.02f, 0.04f, 0).levels (0.03f, 1),

            // Collection 3: film stocks and lab processes.
            Recipe ("GOLDEN STOCK").warmth (0.5f).saturation (1.15f).contrast (0.2f).highlights (0.04f, 0.03f, -0.03f).levels (0.02f, 0.98f),
            Recipe ("BLEACH BYPASS").saturation (0.8f).contrast (0.2f).bleach (0.8f),
            Recipe ("CROSS PROCESS").saturation (1.2f).lift (0, 0, 0.12f).gamma (1.1f, 1.05f, 0.8f).gain (1.05f, 1.05f, 0.85f).contrast (0.25f),
            Recipe ("SLIDE FILM").exposure (-0.05f).warmth (0.1f).saturation (1.35f).contrast (0.45f),
            Recipe ("PORTRAIT 400").warmth (0.2f).saturation (0.9f).gamma (1.02f, 1, 0.98f).contrast (-0.05f).highlights (0.03f, 0.02f, 0.01f).levels (0.02f, 0.99f),
            Recipe ("CINE WARM").warmth (0.6f).tealOrange (0.3f).saturation (1.05f).contrast (0.25f),
            Recipe ("CINE COOL").warmth (-0.6f).tealOrange (0.2f).saturation (0.95f).contrast (0.25f).shadows (-0.01f, 0.01f, 0.03f),
            Recipe ("FADED PRINT").warmth (0.25f).saturation (0.7f).contrast (0.1f).shadows (0.02f, 0.01f, 0.03f).levels (0.12f, 0.9f),
            Recipe ("NIGHT STOCK").exposure (-0.2f).balanceRgb (0.9f, 1.02f, 1.08f).hue (-8).saturation (0.85f).contrast (0.3f).shadows (0, 0.03f, 0.04f),
            Recipe ("VIVID REVERSAL").exposure (0.05f).hue (4).saturation (1.55f).contrast (0.35f),
            Recipe ("SILVER RETAIN").exposure (-0.1f).warmth (-0.2f).saturation (0.55f).contrast (0.35f).bleach (0.5f),
            Recipe ("EXPIRED ROLL").balanceRgb (1.04f, 1.02f, 0.88f).hue (12).saturation (0.85f).shadows (0, 0.04f, 0.03f).highlights (0.06f, 0.02f, -0.02f).levels (0.1f, 0.92f),

            // Collection 4: monochromes, toned prints and muted colour.
            Recipe ("CLASSIC MONO").mono (1).contrast (0.2f),
            Recipe ("HARD MONO").exposure (-0.05f).mono (1).contrast (0.8f),
            Recipe ("SOFT MONO").mono (1).contrast (-0.2f).levels (0.06f, 0.96f),
            Recipe ("RED FILTER").mono (1, { 0.8f, 0.2f, 0 }).contrast (0.3f),
            Recipe ("GREEN FILTER").mono (1, { 0.25f, 0.65f, 0.1f }).contrast (0.2f),
            Recipe ("SELENIUM").mono (1).contrast (0.4f).shadows (0.07f, -0.02f, 0.07f).levels (0.02f, 0.97f),
            Recipe ("COPPER TONE").mono (1).contrast (0.15f).shadows (0.09f, 0.02f, -0.04f).highlights (0.1f, 0.04f, -0.04f),
            Recipe ("CYANOTYPE").mono (1).shadows (-0.05f, 0.02f, 0.12f).highlights (-0.05f, 0.03f, 0.08f).levels (0.04f, 0.96f),
            Recipe ("PLATINUM").mono (1).contrast (-0.05f).shadows (0.02f, 0.01f, 0).highlights (0.03f, 0.02f, -0.01f).levels (0.04f, 0.97f),
            Recipe ("MATTE GREY").mono (0.85f).contrast (0.1f).levels (0.12f, 0.88f),
            Recipe ("NOIR").exposure (-0.25f).mono (1).contrast (1),
            Recipe ("WARM MONO").exposure (0.1f).mono (1).contrast (0.1f).shadows (0.02f, 0.01f, -0.02f).highlights (0.06f, 0.05f, 0),
            Recipe ("COOL MONO").mono (1).contrast (0.2f).shadows (-0.02f, 0, 0.05f).highlights (-0.01f, 0.01f, 0.03f),
            Recipe ("ICE").exposure (0.1f).warmth (-1).saturation (0.35f).contrast (0.15f).highlights (-0.02f, 0.02f, 0.05f),
            Recipe ("SUNBLEACH").exposure (0.3f).warmth (0.3f).saturation (0.5f).contrast (-0.15f).levels (0.06f, 1),
            Recipe ("VELVET").exposure (-0.2f).hue (-6).saturation (1.2f).contrast (0.35f).shadows (0.04f, 0, 0.05f).highlights (0.04f, 0, 0.02f),
            Recipe ("PAPER WHITE").exposure (0.2f).warmth (0.15f).mono (0.7f).contrast (-0.1f).levels (0.05f, 1),
        };
        return table;
    }

    /** A channel value as a stored byte: clamped, scaled and rounded. */
    inline juce::uint8 toByte (float v)
    {
        // Clamping comes first so that the cast cannot wrap. Rounding takes 0.5, which scales to
        // 127.5, to 128.
        return (juce::uint8) std::lround (std::clamp (v, 0.0f, 1.0f) * 255.0f);
    }

    /** Writes LUT i of the image: grid point (r, g, b) lands in the pixel at
        x = 33 b + r, y = 33 i + g, holding the recipe's colour for (r / 32, g / 32, b / 32). */
    inline void writeStrip (juce::Image& image, int index, const Recipe& recipe)
    {
        // The image must have at least 33 x (index + 1) rows and the full strip width, since the
        // coordinates below are not checked against its size.
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        for (int g = 0; g < gridSize; ++g)
            for (int b = 0; b < gridSize; ++b)
                for (int r = 0; r < gridSize; ++r)
                {
                    // 32 rather than 33, so that the last grid point is exactly 1 and full white
                    // and the pure colours are sampled.
                    constexpr float top = gridSize - 1;
                    const Rgb out = apply (recipe, { (float) r / top, (float) g / top, (float) b / top });
                    // Red runs fastest, blue picks the tile and green goes down the strip. For
                    // index 2 and grid point (5, 7, 3), the pixel is x = 3 * 33 + 5 = 104, y = 2 *
                    // 33 + 7 = 73.
                    bits.setPixelColour (b * gridSize + r, gridSize * index + g,
                                         juce::Colour (toByte (out.r), toByte (out.g), toByte (out.b)));
                }
    }

    /** The whole LUT image: 1089 pixels wide, one 33-row strip per recipe, 8-bit RGB. */
    inline juce::Image makeImage (const std::vector<Recipe>& list = recipes())
    {
        // The built-in table gives 57 * 33 = 1881 rows. The list must not be empty, as that would
        // ask for an image with no height.
        juce::Image image (juce::Image::RGB, stripWidth, gridSize * (int) list.size(), true);
        for (size_t i = 0; i < list.size(); ++i)
            writeStrip (image, (int) i, list[i]);
        return image;
    }
}
