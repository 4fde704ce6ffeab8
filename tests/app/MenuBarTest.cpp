/*
 * Builds each menu from a small show and checks the item texts and ids, then runs the items'
 * actions and compares what reached the controller, the window or the application's own callbacks.
 * Bar ties these together: its show is shared by the fake controller, which lists the calls it
 * gets, and by a real control window. The tests find an item by menu name and the beginning of its
 * text, run its action directly and read the list, so no menu has to open on screen.
 */
#include "app/MenuBar.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"

#include <gtest/gtest.h>

// The menu bar's menus: their names, texts and ids, and what each item does.

namespace
{
    using namespace GM::Test;

    // Three slides with the middle one selected leave room both above and below, so items that
    // move or pick relative to the selection have somewhere to go. The callbacks capture this, so
    // a Bar has to stay where it was built.
    struct Bar
    {
        Bar()
        {
            show.slides.resize (3);
            show.selected = 1;
            windowActions.showControlWindow = [this] { shownWindow++; };
            windowActions.goLive = [this] { controller.goLive(); };
            windowActions.quit = [this] { quits++; };
        }

        juce::PopupMenu menu (const juce::String& name)
        {
            // The menu is built afresh at each call, so a test can change the show between two
            // calls.
            return GM::MenuBar::build (name, &controller, &window, windowActions);
        }

        /** Text and id of every item, separators as "--". */
        std::vector<std::pair<juce::String, int>> items (const juce::String& name)
        {
            std::vector<std::pair<juce::String, int>> out;
            // The iterator refers to the menu it walks, so the menu needs a name that outlives the
            // loop.
            auto m = menu (name);
            for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
                out.push_back (it.getItem().isSeparator ? std::make_pair (juce::String ("--"), 0)
                                                        : std::make_pair (it.getItem().text, it.getItem().itemID));
            return out;
        }

        /** Runs the item whose text starts with the label. */
        bool choose (const juce::String& name, const juce::String& label)
        {
            auto m = menu (name);
            // The first item that matches and has an action wins, so a label must be long enough
            // to be unique. "Save show  " ends in two spaces to pass by "Save show as...".
            for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
                if (it.getItem().text.startsWith (label) && it.getItem().action)
                {
                    it.getItem().action();
                    return true;
                }
            return false;
        }

        GM::Show show;
        // The order of these members matters: the controller refers to the show and the window to
        // both, so they are built after what they use and destroyed before it.
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
        GM::MenuBar::WindowActions windowActions;
        int shownWindow = 0;
        int quits = 0;
    };

    TEST (MenuBar, NamesTextsAndIds)
    {
        Bar bar;
        EXPECT_EQ (GM::MenuBar::names(), juce::StringArray ({ "Show", "Edit", "Music", "Window" }));

        const auto show = bar.items ("Show");
        // Ids count upwards from 1 and skip separators, while the indexes used below count
        // separators too.
        int id = 0;
        for (const auto& [text, itemId] : show)
            if (text != "--")
                EXPECT_EQ (itemId, ++id) << text;
        EXPECT_EQ (id, 14);
        EXPECT_EQ (show.back().first, "Quit        CTRL Q") << "the Show menu ends with Quit";
        EXPECT_EQ (show[show.size() - 2].first, "--");
        EXPECT_EQ (show[1].first, "New chapter / scene");
        EXPECT_EQ (show[3].first, "Open show...        CTRL O");
        EXPECT_EQ (show[5].first, "Save show as...        SHIFT CTRL S");

        const auto edit = bar.items ("Edit");
        id = 0;
        for (const auto& [text, itemId] : edit)
            if (text != "--")
                EXPECT_EQ (itemId, ++id) << text;
        EXPECT_EQ (id, 11) << "one id per item of the Edit table";
        EXPECT_EQ (edit[7].first, "Delete        DELETE");
        EXPECT_EQ (edit[10].first, "Pick the one above / below        UP / DOWN");
        EXPECT_EQ (edit[12].first, "Move the picture up / down        CTRL UP / DOWN");
        EXPECT_EQ (bar.items ("Music")[3].first, "Play / pause the music (soft fade)        SPACE  or  M");

        EXPECT_EQ (bar.items ("Window").size(), 2u);
        // An unknown name gets the Window menu.
        EXPECT_EQ (bar.items ("Anything").front().first, "Show the control window");
        // Without a controller or a window the menu comes back empty, so no item can call through
        // a null pointer.
        EXPECT_EQ (GM::MenuBar::build ("Show", nullptr, &bar.window, {}).getNumItems(), 0);
        EXPECT_EQ (GM::MenuBar::build ("Show", &bar.controller, nullptr, {}).getNumItems(), 0);
    }

    TEST (MenuBar, EachItemsCall)
    {
        struct Case
        {
            const char* menu;
            const char* label;
            juce::StringArray calls;
        };

        // The expected arguments follow from Bar's state: with slide 1 selected, "above / below"
        // selects 2 and the move goes from 1 to 2. An empty list means that the controller hears
        // nothing; Logo and Playlist turn a page of the control window instead.
        const Case cases[] = {
            { "Show", "Add pictures and videos...", { "addPictures" } },
            { "Show", "New chapter / scene", { "addChapter" } },
            { "Show", "Open show...", { "openShow" } },
            { "Show", "Save show  ", { "saveShow" } },
            { "Show", "Save show as...", { "saveShowAs" } },
            { "Show", "Go live / leave the TV", { "goLive" } },
            { "Show", "Preview mode on / off", { "setPreviewMode true" } },
            { "Show", "Play / pause the show", { "playPause" } },
            { "Show", "Next", { "next" } },
            { "Show", "Back", { "back" } },
            { "Show", "Picked picture on the TV", { "goTo 1" } },
            { "Show", "Blackout", { "toggleBlackout" } },
            { "Show", "Logo...", {} },
            { "Edit", "Undo", { "undo" } },
            { "Edit", "Redo", { "redo" } },
            { "Edit", "Cut", { "copyPicked true" } },
            { "Edit", "Copy", { "copyPicked false" } },
            { "Edit", "Paste", { "paste" } },
            { "Edit", "Duplicate", { "duplicate" } },
            { "Edit", "Delete", { "deletePicked" } },
            { "Edit", "Pick all", { "setPicks 0,1,2 1" } },
            { "Edit", "Pick the one above / below", { "clearPicks", "select 2" } },
            { "Edit", "Pick more", {} },
            { "Edit", "Move the picture up / down", { "moveSlide 1 2", "edited true" } },
            { "Music", "Add songs or a folder...", { "addSongs" } },
            { "Music", "Playlist", {} },
            { "Music", "Play / pause the music", { "songPlayPause" } },
            { "Music", "Next song", { "songNext" } },
            { "Music", "Song before", { "songPrev" } },
            { "Music", "Loop: once / song / list", { "songLoopNext" } },
            { "Window", "Go live / leave the TV", { "goLive" } },
        };

        for (const auto& c : cases)
        {
            // A new Bar for each row keeps the calls and selection of one item out of the next.
            Bar bar;
            // Finding the item is asserted first, since a row that expects no calls would
            // otherwise pass with a misspelt label.
            ASSERT_TRUE (bar.choose (c.menu, c.label)) << c.label;
            EXPECT_EQ (bar.controller.calls, c.calls) << c.label;
        }

        // From here one Bar serves several items and its calls pile up, so the preview check
        // further down reads just the last one.
        Bar bar;
        ASSERT_TRUE (bar.choose ("Show", "Quit"));
        EXPECT_EQ (bar.quits, 1) << "Quit goes to the application's quit, which asks first";
        EXPECT_TRUE (bar.controller.calls.isEmpty());

        bar.choose ("Show", "Logo...");
        EXPECT_EQ (bar.window.side.page(), "logo");
        bar.choose ("Music", "Playlist");
        EXPECT_EQ (bar.window.side.page(), "music");
        bar.window.side.setPage ({});
        bar.choose ("Edit", "Pick all");
        EXPECT_EQ (bar.show.picked, (std::vector<int> { 0, 1, 2 }));
        // The item asks for the opposite of the current mode: false here, true in the table above,
        // where preview was off.
        bar.show.previewMode = true;
        bar.choose ("Show", "Preview mode");
        EXPECT_EQ (bar.controller.last(), "setPreviewMode false");
        bar.choose ("Window", "Show the control window");
        EXPECT_EQ (bar.shownWindow, 1);
    }
}
