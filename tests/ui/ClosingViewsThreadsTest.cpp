#include "show/Fonts.h"
#include "show/HeldDecode.h"
#include "ui/side/LayoutTab.h"

#include "ui/StageSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Closing the window while a view's helper decodes a long picture (a large PDF
// page, say): the view goes at once, without waiting for the decode, and the
// decode is asked to stop.

namespace
{
    struct ViewCase
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component> (GM::Show&)> open;   // the view, asking for the selected slide's pictures
    };

    TEST (ClosingViewsThreads, AViewClosedDuringALongDecodeGoesAtOnceAndTheDecodeIsAskedToStop)
    {
        GM::Fonts::get().load();
        const ViewCase cases[] = {
            { "stage", [] (GM::Show& show)
              {
                  auto stage = std::make_unique<GM::Stage> (show, nullptr);
                  stage->setSize (810, 822);
                  stage->refresh();
                  return std::unique_ptr<juce::Component> (std::move (stage));
              } },
            { "layout tab", [] (GM::Show& show)
              {
                  auto tab = std::make_unique<GM::LayoutTab> (show);
                  tab->setSize (480, 900);
                  tab->refresh (true, true);
                  return std::unique_ptr<juce::Component> (std::move (tab));
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            GM::Test::TempFolder folder;
            const auto file = folder.file ("long.pdf");
            ASSERT_TRUE (file.replaceWithText ("stand-in"));
            GM::Show show;
            // Its end lets the decode go and waits for it to return, before the show goes.
            GM::Test::HeldDecode decode (GM::Test::solidImage (1600, 900, juce::Colours::red, juce::Image::RGB));
            GM::Test::addSlides (show, 2);
            show.slides[0].picture = {};
            show.slides[0].source = decode.cache->sourceFor (file);
            show.onAir = show.selected = 0;

            auto view = c.open (show);
            ASSERT_TRUE (decode.started());

            view.reset();   // the window closes
            EXPECT_EQ (decode.decodesReturned(), 0) << "the view went without waiting for the decode";
            EXPECT_TRUE (GM::Test::pumpUntil ([&] { return decode.stopSeen(); })) << "the decode was asked to stop";
        }
    }
}
