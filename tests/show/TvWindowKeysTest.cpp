#include "show/TvWindow.h"

#include <gtest/gtest.h>

// The TV window off the desktop: its layers and where its keys go.

namespace
{
    struct TvWindowTest : testing::Test
    {
        TvWindowTest()
        {
            tv->onEscape = [this] { ++escapes; };
            tv->onKey = [this] (const juce::KeyPress& key) { passed.push_back (key); return keyUsed; };
        }

        GM::Show show;
        std::unique_ptr<GM::TvWindow> tv = std::make_unique<GM::TvWindow> (show);
        int escapes = 0;
        std::vector<juce::KeyPress> passed;
        bool keyUsed = true;
    };

    TEST_F (TvWindowTest, HoldsTheOutputViewBelowAHiddenLayerThatTakesNoClicks)
    {
        EXPECT_EQ (tv->getIndexOfChildComponent (&tv->output), 0);
        EXPECT_TRUE (tv->output.isVisible());

        // With no display no web engine starts, so there is no template layer;
        // where there is one it lies above the picture, hidden, taking no clicks.
        if (tv->layer != nullptr)
        {
            EXPECT_EQ (tv->getIndexOfChildComponent (tv->layer.get()), 1);
            EXPECT_FALSE (tv->layer->isVisible());
            bool clicks = true, childClicks = true;
            tv->layer->getInterceptsMouseClicks (clicks, childClicks);
            EXPECT_FALSE (clicks);
            EXPECT_FALSE (childClicks);
        }

        EXPECT_FALSE (tv->isOpaque());
        EXPECT_FALSE (tv->output.isOpaque());
        EXPECT_TRUE (tv->getWantsKeyboardFocus());
        EXPECT_EQ (tv->screen, nullptr);
    }

    TEST_F (TvWindowTest, ItsLayersTakeTheWholeWindow)
    {
        tv->setBounds (1920, 0, 1280, 720);
        EXPECT_EQ (tv->output.getBounds(), juce::Rectangle<int> (1280, 720));
        if (tv->layer != nullptr)
            EXPECT_EQ (tv->layer->getBounds(), juce::Rectangle<int> (1280, 720));
    }

    /** A key as code and modifiers: gtest keeps its parameters to the end of
        the process, where a juce::KeyPress would count as leaked. */
    struct Key
    {
        int code;
        int modifiers = 0;
        juce::KeyPress press() const { return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0); }
    };

    struct KeyCase
    {
        const char* name;
        Key key;
        bool escapeSet;
        bool escaped;      // onEscape ran
        bool passedOn;     // onKey got the key
    };

    class TvWindowKeys : public TvWindowTest, public testing::WithParamInterface<KeyCase> {};

    TEST_P (TvWindowKeys, EscapeAloneLeavesEveryOtherKeyGoesOn)
    {
        const auto& c = GetParam();

        if (! c.escapeSet)
            tv->onEscape = nullptr;

        EXPECT_TRUE (tv->keyPressed (c.key.press()));
        EXPECT_EQ (escapes, c.escaped ? 1 : 0);
        ASSERT_EQ (passed.size(), c.passedOn ? 1u : 0u);

        if (c.passedOn)
        {
            EXPECT_EQ (passed[0], c.key.press());
        }
    }

    const Key escape { juce::KeyPress::escapeKey };

    INSTANTIATE_TEST_SUITE_P (Cases, TvWindowKeys, testing::Values (
        KeyCase { "Escape",              escape, true, true, false },
        KeyCase { "CtrlEscape",          Key { juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier }, true, false, true },
        KeyCase { "ShiftEscape",         Key { juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier }, true, false, true },
        KeyCase { "AltEscape",           Key { juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier }, true, false, true },
        KeyCase { "Space",               Key { juce::KeyPress::spaceKey }, true, false, true },
        KeyCase { "Right",               Key { juce::KeyPress::rightKey }, true, false, true },
        KeyCase { "EscapeWithNoOneToLeave", escape, false, false, true }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (TvWindowTest, AKeyNobodyUsesIsNotUsed)
    {
        keyUsed = false;
        EXPECT_FALSE (tv->keyPressed (juce::KeyPress ('b')));
        ASSERT_EQ (passed.size(), 1u);

        tv->onKey = nullptr;
        tv->onEscape = nullptr;
        EXPECT_FALSE (tv->keyPressed (juce::KeyPress ('b')));
        EXPECT_FALSE (tv->keyPressed (escape.press()));
    }

    TEST_F (TvWindowTest, LeavingTheTvFromItsOwnKeysIsSafe)
    {
        // Escape leaves the TV, which destroys the window whose key it was, and
        // then still uses what its callback holds.
        auto said = std::make_shared<int> (0);
        tv->onEscape = [this, said] { tv.reset(); ++*said; };
        EXPECT_TRUE (tv->keyPressed (escape.press()));
        EXPECT_EQ (tv, nullptr);
        EXPECT_EQ (*said, 1);

        tv = std::make_unique<GM::TvWindow> (show);
        tv->onKey = [this, said] (const juce::KeyPress&) { tv.reset(); return ++*said == 2; };
        EXPECT_TRUE (tv->keyPressed (juce::KeyPress ('g')));
        EXPECT_EQ (tv, nullptr);
    }
}
