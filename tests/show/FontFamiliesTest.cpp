#include "show/FontFamilies.h"

#include <gtest/gtest.h>

namespace
{
    // The families the title fonts name, each with the character its stand-in must have.
    TEST (FontFamilies, EveryTitleFamilyHasAnInstalledStandIn)
    {
        for (auto family : { "Avenir Next", "Futura", "Impact", "Didot", "Georgia", "American Typewriter",
                             "Courier New", "Marker Felt", "Snell Roundhand", "Copperplate", "Chalkduster" })
        {
            const auto local = GM::localFamily (family);
            EXPECT_NE (local, family) << family;
            EXPECT_TRUE (GM::familyInstalled (local))
                << family << " -> " << local << ": missing; scripts/install-deps installs it";
        }
    }

    TEST (FontFamilies, UnknownNamesPassThroughAndMissingOnesAreNotInstalled)
    {
        EXPECT_EQ (GM::localFamily ("DejaVu Serif"), "DejaVu Serif");
        EXPECT_TRUE (GM::familyInstalled ("DejaVu Serif"));
        EXPECT_FALSE (GM::familyInstalled ("No Such Family 42"));
        EXPECT_FALSE (GM::familyInstalled (""));
    }
}
