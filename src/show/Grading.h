#pragma once

#include "show/Looks.h"
#include "show/LutBank.h"
#include "show/Records.h"

// CPU colour grading: a look adjusted by the show's grade, an optional LUT
// mixed in by an amount, and the per-pixel effects of the look.

namespace GM
{
    /** The values one grading run works with. */
    struct GradeMath
    {
        /** The look named by the grade (the first look for an unknown id), adjusted by
            the grade's brightness, contrast, saturation and warmth; the LUT applies when
            the grade names one of the bank's LUTs with an amount above 0. */
        explicit GradeMath (const Grade& grade, const LutBank& bank = LutBank::get());

        Look look;
        Grade grade;
        bool useLut = false;
    };

    /** True when the grade changes nothing with this bank's LUTs: look exactly "none",
        the four adjustments equal to 0 (a NaN is a change) and no LUT that applies. */
    bool changesNothing (const Grade& grade, const LutBank& bank);

    /** Whether two grades grade alike: the look id by exact text, every number equal
        (a NaN never matches). */
    bool sameGrade (const Grade& a, const Grade& b);

    /** The vector instructions grading uses: the widest the processor has (AVX2
        where there is one), or SSE2 alone, as on any x86-64. Both grade every
        pixel to the same bytes. */
    enum class GradeVectors { widest, sse2 };

    /** A graded copy of the picture: null for null; the very same picture when the grade
        changes nothing; else a new opaque ARGB picture of the same size. Rows are spread
        over up to 16 bands, run on the program's helper threads (GradeWorkers) and
        the calling thread, all finished before it returns. Safe on any thread. */
    juce::Image gradeImage (const juce::Image& picture, const Grade& grade,
                            const LutBank& bank = LutBank::get(),
                            GradeVectors vectors = GradeVectors::widest);

    /** How many threads grade one picture, from the number of hardware threads
        (0 when the system does not say): at most 16, at least 1. */
    int gradeThreadCount (int hardwareThreads);

    /** How many threads grade a picture of so many pixels: one per 65536 pixels,
        at least 1 and at most gradeThreadCount(hardwareThreads). Handing a
        band to a helper thread costs more than grading a thumbnail-sized one. */
    int gradeBandCount (int hardwareThreads, long long pixels);

    /** The radius in pixels of a look's softening on a picture h rows high. */
    int softenRadius (float soften, int h);

    /** The channel split of the VHS effect in pixels on a picture w pixels wide. */
    int splitShift (int w);
}
