#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <memory>

// Pictures carry their colours in the space their maker used: a phone's
// Display P3, a camera's Adobe RGB, an editor's ProPhoto. Everything after
// decoding (the cache, the grade, the TV) takes pixels as sRGB, so each
// decoder hands the picture's own colour description to ToSrgb, which turns
// the decoded pixels into sRGB through lcms2. A picture that says nothing,
// says sRGB, or carries a description that cannot be used stays as it is.

namespace GM::Platform::Colour
{
    /** What the stored samples are, which the picture's profile must describe. */
    enum class Model { rgb, grey };

    /** The chromaticities (CIE x, y) of a picture's red, green and blue and of its white. */
    struct Primaries
    {
        double red[2], green[2], blue[2], white[2];
    };

    /** From a stored value v (0 to 1) to light: (a v + b)^gamma from v >= d on, c v below it. */
    struct Curve
    {
        double gamma = 1, a = 1, b = 0, c = 0, d = 0;

        static Curve power (double gamma) { return { gamma, 1, 0, 0, 0 }; }
        static Curve srgb() { return { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 }; }
    };

    /** Turns decoded pixels into sRGB; does nothing when the picture is sRGB already or
        its description cannot be used. Conversions are made once per description and
        shared; cheap to copy. Any thread. */
    class ToSrgb
    {
    public:
        ToSrgb() = default;

        /** For an embedded ICC profile: one of RGB for Model::rgb, of grey for Model::grey. */
        static ToSrgb fromIcc (const void* bytes, std::size_t size, Model model);

        /** For colours stated by primaries and a curve (PNG's cHRM and gAMA, HEIF's nclx). */
        static ToSrgb fromPrimaries (const Primaries& primaries, const Curve& curve);

        /** False when pixels stay as they are. */
        bool changesColours() const { return conversion != nullptr; }

        /** Turns the picture's pixels (RGB, or ARGB with premultiplied alpha) into sRGB in place. */
        void apply (juce::Image& image) const;

        struct Conversion;

    private:
        std::shared_ptr<const Conversion> conversion;
    };
}
