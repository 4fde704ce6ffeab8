/*
 * Bakes a grade into data that a video player can apply without knowing the grading steps.
 * videoGradeFor is the way in: it resolves the grade into a GradeMath, then has videoCube run the
 * colour steps once for each grid colour. A cube knows a pixel's colour but not its place, so the
 * darkening that depends on position goes into the picture from videoOverlay instead.
 */
#include "app/VideoGrade.h"

#include <algorithm>
#include <cmath>

namespace GM
{
    namespace
    {
        float luma (float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

        /** Where a value 0..1 falls on the LUT's 33-point axis: the two grid
            points around it and how far it is from the first. */
        struct Axis
        {
            int i0, i1;
            float f;
        };

        Axis lutAxis (float value)
        {
            // Only the top is clamped, so value must be 0 or more. On 33 points, 1.0 gives x = 32,
            // i0 = 32, i1 = 32 and f = 0: the last point is used without reading past the table.
            const float x = std::min (value, 1.0f) * (float) (LutBank::gridSize - 1);
            const int i0 = (int) std::floor (x);
            return { i0, std::min (i0, LutBank::gridSize - 2) + 1, x - (float) i0 };
        }

        /** The LUT's colour at (r, g, b), trilinear between its eight neighbours. */
        void lutColour (const float* lut, float r, float g, float b, float out[3])
        {
            const Axis ar = lutAxis (r), ag = lutAxis (g), ab = lutAxis (b);
            constexpr int n = LutBank::gridSize;
            // The table runs red fastest, then green, then blue, three floats to a point.
            const auto at = [lut] (int ri, int gi, int bi) { return lut + ((bi * n + gi) * n + ri) * 3; };

            for (int c = 0; c < 3; ++c)
            {
                const auto lerp = [] (float a, float b2, float t) { return a + (b2 - a) * t; };
                // Four blends along red, then two along green and one along blue, bring the eight
                // neighbours down to one value.
                const float c00 = lerp (at (ar.i0, ag.i0, ab.i0)[c], at (ar.i1, ag.i0, ab.i0)[c], ar.f);
                const float c10 = lerp (at (ar.i0, ag.i1, ab.i0)[c], at (ar.i1, ag.i1, ab.i0)[c], ar.f);
                const float c01 = lerp (at (ar.i0, ag.i0, ab.i1)[c], at (ar.i1, ag.i0, ab.i1)[c], ar.f);
                const float c11 = lerp (at (ar.i0, ag.i1, ab.i1)[c], at (ar.i1, ag.i1, ab.i1)[c], ar.f);
                out[c] = lerp (lerp (c00, c10, ag.f), lerp (c01, c11, ag.f), ab.f);
            }
        }
    }

    std::vector<float> videoCube (const GradeMath& math, const LutBank& bank, int size)
    {
        const Look& look = math.look;
        const float* lut = math.useLut ? bank.lut (math.grade.lut) : nullptr;
        const float amount = math.grade.lutAmount;
        const float gain[3] = { look.gain[0] * look.bri, look.gain[1] * look.bri, look.gain[2] * look.bri };
        // Dividing by size - 1 makes the first grid point exactly 0 and the last exactly 1, so
        // size must be at least 2.
        const float last = (float) (size - 1);

        std::vector<float> cube ((size_t) size * (size_t) size * (size_t) size * 4);
        float* out = cube.data();

        for (int bi = 0; bi < size; ++bi)
            for (int gi = 0; gi < size; ++gi)
                for (int ri = 0; ri < size; ++ri, out += 4)
                {
                    float c[3] = { (float) ri / last, (float) gi / last, (float) bi / last };

                    if (lut != nullptr)
                    {
                        float mapped[3];
                        lutColour (lut, c[0], c[1], c[2], mapped);
                        // Amount 0 keeps the colour and 1 takes the LUT's in full.
                        for (int k = 0; k < 3; ++k)
                            c[k] += amount * (mapped[k] - c[k]);
                    }

                    // The steps from here on may push values outside 0..1. They are clamped only
                    // on output, so a later step can still bring back what an earlier one pushed
                    // over.
                    for (int k = 0; k < 3; ++k)
                        c[k] *= gain[k];

                    const float y = luma (c[0], c[1], c[2]);
                    // Scales each channel's distance from the grey of equal luma: sat 0 leaves
                    // plain grey, 1 changes nothing.
                    for (auto& v : c)
                        v = (v - y) * look.sat + y;

                    // Contrast turns about mid-grey: con 1.2 takes 0.75 to 0.8 and 0.25 to 0.2.
                    for (auto& v : c)
                        v = (v - 0.5f) * look.con + 0.5f;

                    if (look.split > 0.5f)
                    {
                        // The clamp keeps both weights within 0..1; they add up to 1, so dark
                        // colours lean to the shadow tint and bright ones to the highlight tint.
                        const float m = std::clamp (luma (c[0], c[1], c[2]), 0.0f, 1.0f);
                        for (int k = 0; k < 3; ++k)
                            c[k] += (1.0f - m) * look.shadow[(size_t) k] + m * look.highlight[(size_t) k];
                    }

                    if (look.sepia > 0)
                    {
                        // Taken before the channels change, so that all three are toned from the
                        // same brightness.
                        const float z = luma (c[0], c[1], c[2]);
                        c[0] += look.sepia * (1.07f * z - c[0]);
                        c[1] += look.sepia * (0.86f * z - c[1]);
                        c[2] += look.sepia * (0.62f * z - c[2]);
                    }

                    // Fade lifts black and keeps white: at 0.1, 0 becomes 0.1 and 1 stays 1.
                    for (int k = 0; k < 3; ++k)
                        out[k] = std::clamp (c[k] * (1.0f - look.fade) + look.fade, 0.0f, 1.0f);
                    out[3] = 1.0f;
                }

        return cube;
    }

    juce::Image videoOverlay (float vignette, float corners)
    {
        if (! (vignette > 0) && ! (corners > 0))
            return {};

        const int w = videoOverlayWidth, h = videoOverlayHeight;
        // The image starts uncleared, which works because the loops write every pixel.
        juce::Image overlay (juce::Image::ARGB, w, h, false);
        const juce::Image::BitmapData bits (overlay, juce::Image::BitmapData::writeOnly);

        for (int k = 0; k < h; ++k)
        {
            // Measured at pixel centres, so the picture is symmetric about the middle and the
            // coordinates stay just inside -0.5..0.5.
            const float v = ((float) k + 0.5f) / (float) h - 0.5f;
            auto* row = reinterpret_cast<juce::PixelARGB*> (bits.getLinePointer (k));

            for (int j = 0; j < w; ++j)
            {
                const float u = ((float) j + 0.5f) / (float) w - 0.5f;

                float cornerFactor = 1;
                if (corners > 0)
                {
                    // 2 * |u| reaches 1 at the frame's edge, so this darkening starts 84 % of the
                    // way out sideways and 90 % vertically. At the side edges 7 * 0.16 = 1.12 is
                    // clamped to the full amount.
                    const float cu = std::max (0.0f, 2 * std::abs (u) - 0.84f);
                    const float cv = std::max (0.0f, 2 * std::abs (v) - 0.9f);
                    cornerFactor = 1 - corners * std::clamp (7 * std::sqrt (cu * cu + cv * cv), 0.0f, 1.0f);
                }

                const float d = std::sqrt (u * u + v * v);
                // Smooth ramp from distance 0.35 to 0.9. A corner lies at about 0.71, giving t =
                // 0.65 and s = 0.72, so a vignette of 1 leaves roughly 0.28 of the light there.
                const float t = std::clamp ((d - 0.35f) / (0.9f - 0.35f), 0.0f, 1.0f);
                const float s = t * t * (3 - 2 * t);
                const float f = std::clamp ((1 - vignette * s) * cornerFactor, 0.0f, 1.0f);

                const auto grey = (juce::uint8) (f <= 0 ? 0 : f >= 1 ? 255 : (int) std::lround (f * 255));
                row[j].setARGB (255, grey, grey, grey);
            }
        }

        return overlay;
    }

    VideoGradeData videoGradeFor (const Grade& grade, const LutBank& bank)
    {
        if (changesNothing (grade, bank))
            return {};

        const GradeMath math (grade, bank);
        VideoGradeData data;
        // Must match the size the cube is built with; videoCube's default is the same constant.
        data.dimension = videoCubeSize;
        data.cube = videoCube (math, bank);
        data.overlay = videoOverlay (math.look.vignette, math.look.corners);
        return data;
    }
}
