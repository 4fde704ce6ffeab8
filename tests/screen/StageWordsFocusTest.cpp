/*
 * Puts the stage of a test rig inside a focusable window and follows the keyboard focus through
 * one visit to the title's words. The window takes the focus first, opening the words moves it to
 * the first of two rows, and Return is then sent to each row in turn. Focus moves as messages are
 * handled, so each step pumps them until the expected holder has it.
 */
#include "ui/StageSupport.h"

#include <gtest/gtest.h>

// The words panel on a real window: the keyboard focus starts in its first
// row with the text selected, Return walks down the rows, and closing hands
// the focus back to the window that holds the stage.

namespace
{
    using GM::Test::pumpMessages;

    // Can take the focus itself, so the closing panel has somewhere to hand it back to.
    struct Holder final : juce::Component
    {
        Holder() { setWantsKeyboardFocus (true); }
    };

    TEST (StageWordsFocus, FocusWalksTheRowsAndReturnsToTheWindow)
    {
        GM::Test::StageRig rig;
        GM::Test::addSlides (rig.show, 2);
        rig.show.slides[0].titleMode = 1;
        rig.show.slides[0].titleVis = 1;
        // Seven letters, which is why the selection expected below is 0 to 7.
        rig.show.slides[0].ownTitle.words.set ("l1", "Welcome");

        Holder holder;
        holder.setBounds (100, 100, 810, 822);
        holder.addAndMakeVisible (*rig.stage);
        holder.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        holder.setVisible (true);
        holder.toFront (true);
        // A component must be showing on a real window before it can take the keyboard focus.
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return holder.isShowing() && holder.getPeer() != nullptr; }));
        holder.grabKeyboardFocus();
        GM::Test::pumpUntil ([&] { return holder.hasKeyboardFocus (false); });

        rig.stage->refresh();
        rig.stage->openTitleWords();
        auto& rows = rig.stage->words().editors();
        ASSERT_EQ (rows.size(), 2u);

        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return rows[0]->hasKeyboardFocus (false); }));
        EXPECT_EQ (rows[0]->getHighlightedRegion(), juce::Range<int> (0, 7)) << "all of the first row selected";

        rows[0]->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return rows[1]->hasKeyboardFocus (false); }));

        // Return in the last row has no row to go to and closes the panel instead.
        rows[1]->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.stage->words().isVisible(); }));
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return holder.hasKeyboardFocus (false); }));
        // The whole visit leaves exactly these two calls; moving from row to row adds none.
        EXPECT_EQ (rig.calls, juce::StringArray ({ "remember", "edited true" }));

        holder.removeChildComponent (rig.stage.get());
    }
}
