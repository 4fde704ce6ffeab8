#include "show/Grading.h"

#include <gtest/gtest.h>

// How many threads grade a picture: few for a small one, where starting threads
// costs more than the grading.

namespace
{
    TEST (GradeBands, SmallPicturesTakeFewerThreads)
    {
        struct Case
        {
            const char* what;
            int hardware;
            long long pixels;
            int threads;
        };

        const Case cases[] = {
            { "a thumbnail", 8, 256 * 144, 1 },
            { "a look card", 8, 204 * 115, 1 },
            { "nothing", 8, 0, 1 },
            { "two bands' worth", 8, 2 * 65536, 2 },
            { "a proxy", 8, 1280 * 720, 8 },
            { "a proxy, 32 hardware threads", 32, 1280 * 720, 14 },
            { "a 4K picture, 32 hardware threads", 32, 3840LL * 2160, 16 },
            { "hardware unknown", 0, 1920 * 1080, 1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::gradeBandCount (c.hardware, c.pixels), c.threads) << c.what;
    }
}
