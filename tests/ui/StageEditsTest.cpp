#include "ui/control/StageEdits.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// The stage's editing rules without a component: hits, limits and drops.

namespace
{
    TEST (StageEdits, LogoWinsWithItsMarginOverTheTitle)
    {
        const juce::Rectangle<float> logo (100, 100, 50, 40), title (80, 90, 200, 100);

        struct Case { float x, y; const char* item; };
        const Case cases[] = {
            { 120, 120, "logo" },     // both lie here: the logo wins
            { 96, 96, "logo" },       // 4 outside the logo still hits it
            { 153.9f, 143.9f, "logo" },
            { 154, 120, "title" },    // the grown logo's far edge is excluded
            { 95.9f, 120, "title" },
            { 80, 90, "title" },      // the title's near edges count
            { 280, 150, "" },         // its far edge does not
            { 10, 10, "" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::stageItemAt (logo, title, { c.x, c.y }), c.item) << c.x << ", " << c.y;

        EXPECT_EQ (GM::stageItemAt ({}, {}, { 120, 120 }), "") << "empty rectangles cannot be hit";
        EXPECT_EQ (GM::stageItemAt ({ 100, 100, 0, 40 }, title, { 100, 120 }), "title");
    }

    TEST (StageEdits, SizeHandleIsThirtySquareOnTheCorner)
    {
        const juce::Rectangle<float> r (100, 100, 50, 40);
        EXPECT_TRUE (GM::inSizeHandle (r, { 150, 140 }));
        EXPECT_TRUE (GM::inSizeHandle (r, { 135, 125 }));
        EXPECT_FALSE (GM::inSizeHandle (r, { 165, 140 }));
        EXPECT_FALSE (GM::inSizeHandle (r, { 134.9f, 140 }));
    }

    TEST (StageEdits, DragLimits)
    {
        const float a = 762, c = 428.625f;
        const juce::Rectangle<float> startRect (600, 80, 100, 50);   // centre (650, 105)

        // Logo moves: the centre stays on the picture.
        struct Move { float dx, dy, x, y; };
        const Move moves[] = {
            { 5000, 5000, 1, 1 },
            { -5000, -5000, 0, 0 },
            { 0, 0, (650 - 24) / a, (105 - 64) / c },
        };

        for (const auto& m : moves)
        {
            GM::Logo logo;
            GM::dragLogo (logo, logo, startRect, false, { m.dx, m.dy }, a, c);
            EXPECT_EQ (logo.pos, "free");
            EXPECT_FLOAT_EQ (logo.x, m.x);
            EXPECT_FLOAT_EQ (logo.y, m.y);
        }

        // Logo sizes: 0.02 .. 0.6 of the picture's width.
        struct Size { float dx, size; };
        const Size sizes[] = { { -1000, 0.02f }, { 5000, 0.6f }, { 100, 0.24f }, { 0, 0.12f } };

        for (const auto& s : sizes)
        {
            GM::Logo logo;
            GM::dragLogo (logo, logo, startRect, true, { s.dx, 0 }, a, c);
            EXPECT_FLOAT_EQ (logo.size, s.size) << s.dx;
            // A corner logo is pinned where it was, centred there.
            EXPECT_EQ (logo.pos, "free");
            EXPECT_FLOAT_EQ (logo.x, (650 - 24) / a);
            EXPECT_FLOAT_EQ (logo.y, (105 - 64) / c);
        }

        // A free logo keeps its centre while it is sized.
        GM::Logo free;
        free.pos = "free";
        free.x = 0.3f;
        free.y = 0.7f;
        GM::dragLogo (free, free, startRect, true, { 50, 0 }, a, c);
        EXPECT_FLOAT_EQ (free.x, 0.3f);
        EXPECT_FLOAT_EQ (free.y, 0.7f);

        // Title offsets at most 0.9 either way; size 0.3 .. 3.
        EXPECT_EQ (GM::movedTitleOffsets (0, 0, { 5000, -5000 }, a, c), juce::Point<float> (0.9f, -0.9f));
        EXPECT_FLOAT_EQ (GM::movedTitleOffsets (0.1f, 0, { 76.2f, 0 }, a, c).x, 0.2f);
        EXPECT_FLOAT_EQ (GM::sizedTitle (1, 200, -5000), 0.3f);
        EXPECT_FLOAT_EQ (GM::sizedTitle (1, 200, 5000), 3.0f);
        EXPECT_FLOAT_EQ (GM::sizedTitle (1, 200, 100), 1.5f);
        EXPECT_FLOAT_EQ (GM::sizedTitle (2, 4, 6), 2.0f) << "a narrow title sizes as if 10 wide";

        // No picture to speak of: nothing divides by zero.
        GM::Logo logo;
        GM::dragLogo (logo, logo, startRect, false, { 10, 10 }, 0, 0);
        EXPECT_EQ (logo.pos, "tr");
    }

    TEST (StageEdits, DroppedTextsNameATemplate)
    {
        struct Case { const char* text; int id; };
        const Case cases[] = {
            { "GLIMMERLY-TEMPLATE:12", 12 },
            { "GLIMMERLY-TEMPLATE:7abc", 7 },
            { "GLIMMERLY-TEMPLATE:0", 0 },
            { "GLIMMERLY-TEMPLATE:-3", 0 },
            { "GLIMMERLY-TEMPLATE:abc", 0 },
            { "GLIMMERLY-TEMPLATE:", 0 },
            { "glimmerly-template:12", 0 },
            { "Glimmerly-Template:12", 0 },
            { "X GLIMMERLY-TEMPLATE:12", 0 },
            { "GLIMMERLY-TEMPLATE:99999999999999999999", 2147483647 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::droppedTemplateId (c.text), c.id) << c.text;
    }

    TEST (StageEdits, TemplateWordKeysStopAtSix)
    {
        EXPECT_EQ (GM::templateWordKeys ("A,S,K,C,D,L,X,Y"), juce::StringArray ({ "A", "S", "K", "C", "D", "L" }));
        EXPECT_EQ (GM::templateWordKeys ("A,S"), juce::StringArray ({ "A", "S" }));
        EXPECT_EQ (GM::templateWordKeys ("").size(), 0);
    }

    TEST (StageEdits, InkBoxFramesTheDrawnPixels)
    {
        // Half-size image of a 762 x 428 picture: one drawn block.
        juce::Image drawn (juce::Image::ARGB, 381, 214, true);
        drawn.clear ({ 100, 50, 40, 20 }, juce::Colours::white);
        const juce::Rectangle<float> picture (24, 64, 762, 428);

        const auto box = GM::inkBox (drawn, picture);
        EXPECT_FLOAT_EQ (box.getX(), 24 + 100 * 2 - 6);
        EXPECT_FLOAT_EQ (box.getY(), 64 + 50 * 2 - 6);
        EXPECT_FLOAT_EQ (box.getWidth(), (138 - 100 + 2) * 2 + 12);
        EXPECT_FLOAT_EQ (box.getHeight(), (68 - 50 + 2) * 2 + 12);

        // Faint pixels do not count; a block at the edge stays inside the picture.
        juce::Image faint (juce::Image::ARGB, 381, 214, true);
        faint.clear ({ 100, 50, 40, 20 }, juce::Colours::white.withAlpha ((juce::uint8) 20));
        EXPECT_TRUE (GM::inkBox (faint, picture).isEmpty());

        juce::Image edge (juce::Image::ARGB, 381, 214, true);
        edge.clear ({ 0, 0, 10, 10 }, juce::Colours::white);
        EXPECT_EQ (GM::inkBox (edge, picture).getTopLeft(), picture.getTopLeft());
    }
}
