#include "show/Fonts.h"
#include "ui/control/PictureList.h"

#include "TestSupport.h"
#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// The chapter-name editor with a real keyboard focus, on a window of the
// display: the focus loss that follows closing one name must not close the
// next one opened meanwhile, and a real loss of focus commits once.

namespace
{
    using GM::Test::pumpMessages;
    using GM::Test::pumpUntil;

    /** Stands in for the control window: the list's parent, which takes the focus back. */
    struct Holder : juce::Component
    {
        explicit Holder (GM::Show& show) : list (show)
        {
            setWantsKeyboardFocus (true);
            addAndMakeVisible (list);
            setSize (390, 822);
        }

        void resized() override { list.setBounds (getLocalBounds()); }

        GM::PictureList list;
    };

    /** The window around it, which, like the program's main window, wants no
        keyboard focus itself: a focus the display hands the window late goes
        back to whatever inside held it. */
    struct Window : juce::Component
    {
        explicit Window (GM::Show& show) : holder (show)
        {
            setWantsKeyboardFocus (false);
            addAndMakeVisible (holder);
            setSize (holder.getWidth(), holder.getHeight());
        }

        Holder holder;
    };

    TEST (PictureListFocus, ANameOpenedRightAfterAnotherKeepsItsEditor)
    {
        GM::Fonts::get().load();

        GM::Show show;
        GM::Test::buildShow (show, 0, { { 1, 0 }, { 2, 0 } });
        Window window (show);
        auto& holder = window.holder;
        auto& list = holder.list;
        juce::StringArray reports;
        list.onRenameChapter = [&] (int id, const juce::String& name) { reports.add (juce::String (id) + " " + name); };

        window.addToDesktop (0);
        window.setVisible (true);
        list.refresh();

        // The window takes the focus first, as the control window has it long before any renaming;
        // the focus events of the display settle meanwhile.
        holder.grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([&] { return holder.hasKeyboardFocus (false); }));
        pumpMessages (300);

        list.startRename (1);
        ASSERT_TRUE (pumpUntil ([&] { return list.nameEditor.hasKeyboardFocus (true); }));
        list.nameEditor.setText ("Ceremony", false);

        // The first name is committed; the focus loss its closing causes arrives
        // after the second editor has opened and must leave that one alone.
        list.startRename (2);
        EXPECT_EQ (reports.joinIntoString (" | "), "1 Ceremony");
        pumpMessages (300);
        EXPECT_EQ (list.renamingChapter(), 2);
        EXPECT_TRUE (list.nameEditor.isVisible());
        EXPECT_EQ (reports.size(), 1);

        // A real loss of focus commits the open name once.
        ASSERT_TRUE (pumpUntil ([&] { return list.nameEditor.hasKeyboardFocus (true); }));
        list.nameEditor.setText ("Dinner", false);
        holder.grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([&] { return list.renamingChapter() == -1 && reports.size() >= 2; }));
        pumpMessages (200);   // and no second commit of it
        EXPECT_EQ (reports.joinIntoString (" | "), "1 Ceremony | 2 Dinner");
        EXPECT_TRUE (holder.hasKeyboardFocus (false));

        window.removeFromDesktop();
    }
}
