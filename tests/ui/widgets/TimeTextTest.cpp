/*
 * Pins down how GM::fmtTime turns seconds into minutes and two-digit seconds: fractions are cut
 * off, hours stay counted in minutes, and negative, NaN or oversized input is held to a fixed
 * range.
 */
#include "ui/widgets/TimeText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    struct TimeCase
    {
        double seconds;
        const char* text;
    };

    TEST (TimeText, WritesMinutesAndTwoDigitSeconds)
    {
        // 125.7 drops its fraction to give 2 minutes and 5 seconds; rounding 59.9 up would give
        // 1:00 instead. Negative zero must show no minus sign.
        const TimeCase cases[] = {
            { 0, "0:00" },
            { 9.99, "0:09" },
            { 59.9, "0:59" },
            { 61, "1:01" },
            { 125.7, "2:05" },
            { 3600, "60:00" },
            { -5, "0:00" },
            { -0.0, "0:00" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::fmtTime (c.seconds), juce::String (c.text)) << c.seconds;
    }

    TEST (TimeText, NonNumbersAndHugeTimesStayDefined)
    {
        EXPECT_EQ (GM::fmtTime (std::numeric_limits<double>::quiet_NaN()), "0:00");
        EXPECT_EQ (GM::fmtTime (-std::numeric_limits<double>::infinity()), "0:00");

        // The largest 32-bit count of seconds: 2147483647 s.
        EXPECT_EQ (GM::fmtTime (std::numeric_limits<double>::infinity()), "35791394:07");
        EXPECT_EQ (GM::fmtTime (1e300), "35791394:07");
        EXPECT_EQ (GM::fmtTime (2147483647.0), "35791394:07");
    }
}
