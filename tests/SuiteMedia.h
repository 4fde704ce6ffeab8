#pragma once

#include <gtest/gtest.h>

namespace GM::Test
{
    /** A fixture base for suites whose media files are made once for the whole
        suite: Media has a `bool make()` and a `bool made`, and its destructor
        removes the files. The fixture's SetUp checks `media->made`. */
    template <typename Media, typename Base = ::testing::Test>
    class SuiteMedia : public Base
    {
    protected:
        static void SetUpTestSuite()
        {
            media = new Media();
            media->made = media->make();
        }

        static void TearDownTestSuite()
        {
            delete media;
            media = nullptr;
        }

        static inline Media* media = nullptr;
    };
}
