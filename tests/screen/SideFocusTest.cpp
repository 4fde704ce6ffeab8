/*
 * Puts a side panel on the desktop and drives it through a table of cases. Each case gives one
 * editor the focus, puts text into it, changes the show behind the panel and calls refresh(). The
 * focused editor must keep its text, caret and focus, while the other editor of its tab must show
 * the new text. At the end the notes editor, no longer focused, must follow the show again.
 */
#include "ui/side/Side.h"

#include "TestSupport.h"
#include "ui/Parts.h"

#include <gtest/gtest.h>

// The side panel's editors on a real window: an editor that holds the
// keyboard focus keeps what is being typed when the show refreshes the panel.

namespace
{
    using GM::Test::pumpMessages;
    using GM::Test::pumpUntil;

    struct SideFocus : ::testing::Test
    {
        SideFocus()
        {
            show.slides.resize (2);
            show.slides[0].layout = "bullets";
            show.slides[0].notes = "stored notes";
            show.slides[0].title = "stored title";
            show.slides[0].points = { "stored point" };
            side.setBounds (0, 0, 480, 822);
            side.addToDesktop (0);
            side.setVisible (true);
        }

        ~SideFocus() override { side.removeFromDesktop(); }

        // Declared before the panel, which is built from it: members are made in this order and
        // destroyed in reverse.
        GM::Show show;
        // The factory returns a null layer, so the panel works without a template page here.
        GM::Side side { show, [] { return std::unique_ptr<GM::Platform::TemplateLayer>(); } };
    };

    TEST_F (SideFocus, AFocusedEditorKeepsItsTextAndTheOthersFollowTheShow)
    {
        struct Case
        {
            const char* tab;
            juce::TextEditor* focused;
            juce::TextEditor* other;    // not focused: takes the show's text
            juce::String otherText;
        };

        const Case cases[] = {
            { "script", &GM::Test::part<GM::ScriptTab> (side).notesEditor, nullptr, {} },
            { "template", &GM::Test::part<GM::LayoutTab> (side).titleEditor, &GM::Test::part<GM::LayoutTab> (side).pointsEditor, "changed point" },
            { "template", &GM::Test::part<GM::LayoutTab> (side).pointsEditor, &GM::Test::part<GM::LayoutTab> (side).titleEditor, "changed title" },
        };

        for (const auto& c : cases)
        {
            side.setTab (c.tab);
            side.refresh();
            ASSERT_TRUE (c.focused->isShowing()) << c.tab;

            c.focused->grabKeyboardFocus();
            ASSERT_TRUE (pumpUntil ([&] { return c.focused->hasKeyboardFocus (false); })) << c.tab;

            // Set without a change message, so the text stands in the editor alone.
            c.focused->setText ("being typed", false);
            // Place 5 is just after "being", neither the start nor the end (11), so a refresh that
            // reset the caret would show.
            c.focused->setCaretPosition (5);

            show.slides[0].notes = "changed notes";
            show.slides[0].title = "changed title";
            show.slides[0].points = { "changed point" };
            side.refresh();

            EXPECT_EQ (c.focused->getText(), "being typed") << c.tab;
            EXPECT_EQ (c.focused->getCaretPosition(), 5) << c.tab;
            EXPECT_TRUE (c.focused->hasKeyboardFocus (false)) << c.tab << ": the refresh keeps the focus where it is";

            if (c.other != nullptr)
            {
                EXPECT_EQ (c.other->getText(), c.otherText) << c.tab;
            }

            // The third case needs the title editor, focused in the second, to be free of the
            // focus.
            juce::Component::unfocusAllComponents();
            pumpMessages (30);
            // Emptied, so that a later match with the show's text can come only from the panel
            // filling the editor again.
            c.focused->setText ({}, false);
        }

        // Without the focus the notes take the show's text again.
        side.setTab ("script");
        side.refresh();
        EXPECT_EQ (side.notesEditor().getText(), "changed notes");
    }
}
