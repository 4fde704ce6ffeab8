/*
 * Feeds single key presses to the control window and checks what each one sets off. Every row of a
 * table gets its own scene: a small show, a controller that records the calls made on it, and the
 * window with a hidden text editor as its child. The row's setup first brings the scene into a
 * state, then the press goes straight to the window's key handler, and its return value and the
 * recorded calls are compared with the row. Some rows also look at the show or the window
 * afterwards, for effects that the calls alone don't prove.
 */
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The key table on a window of the display, so that a text editor can really
// hold the keyboard focus: each key in a given state, the calls it makes on the
// recording controller and whether it was used. Ctrl stands for Command.

namespace
{
    using namespace GM::Test;

    // The window on the desktop and all it refers to, built anew for each row. The expected values
    // in the table rest on the numbers set here: four slides, chapter 7 on slides 1 and 2, slide 1
    // selected, one song.
    struct Scene
    {
        Scene()
        {
            show.slides.resize (4);
            // The selected slide 1 has a neighbour of its own chapter below it and one outside the
            // chapter above it. So Ctrl+Down is a plain move from 1 to 2, while Ctrl+Up crosses
            // the border and only changes the slide's chapter to -1, leaving it at index 1.
            show.slides[1].chapter = show.slides[2].chapter = 7;
            GM::Chapter seven;
            seven.id = 7;
            show.chapters = { seven };
            show.nextChapterId = 8;
            show.selected = 1;
            show.songs.resize (1);
            // Added without being shown, so the editor can't hold the focus until a row's setup
            // makes it visible.
            window.addChildComponent (editor);
            window.addToDesktop (0);
            window.setVisible (true);
        }

        // Runs before any member is destroyed, so the window leaves the desktop while its editor,
        // the controller and the show still exist.
        ~Scene() { window.removeFromDesktop(); }

        // The order of these members matters: the controller is built on the show and the window
        // on both, and destruction goes the other way round, the editor first.
        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
        juce::TextEditor editor;
    };

    constexpr int none = 0;
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;

    TEST (ControlWindowKeys, EachKeyInItsState)
    {
        struct Case
        {
            const char* what;
            int key;
            int mods;
            std::function<void (Scene&)> setUp;
            // Compared as a whole, so order and number count. An empty list demands that no call
            // was made.
            juce::StringArray calls;
            // What the key handler returns; false means the window leaves the key to others.
            bool used;
            // Rows that leave this out are checked by their calls and return value alone.
            std::function<bool (Scene&)> after = nullptr;
        };

        auto plain = [] (Scene&) {};
        // Puts the scene into typing. The editor must be visible before it asks for the focus, and
        // the focus may arrive only with later messages, hence the wait. The assertion needs a
        // function that returns nothing.
        auto editing = [] (Scene& s)
        {
            s.editor.setBounds (10, 200, 200, 30);
            s.editor.setVisible (true);
            s.editor.grabKeyboardFocus();
            ASSERT_TRUE (pumpUntil ([&s] { return s.editor.hasKeyboardFocus (false); }));
        };
        auto chapterOpen = [] (Scene& s) { s.show.openChapter = 7; };
        // Song 0 is the only one in the scene, which is why Backspace here expects "removeSong 0".
        auto music = [] (Scene& s) { s.window.side.setPage ("music"); s.show.selectedSong = 0; };

        // Letters stand in both cases where either key code must work. The Escape rows together
        // fix an order in which one press undoes one thing: the screen picker with its hidden
        // layer, then the stage selection, then the side page, then the pick. With nothing left,
        // the key is not used.
        const std::vector<Case> cases = {
            { "Ctrl+Z", 'Z', ctrl, plain, { "undo" }, true },
            { "Ctrl+z", 'z', ctrl, plain, { "undo" }, true },
            { "Ctrl+Shift+Z", 'Z', ctrl | shift, plain, { "redo" }, true },
            { "Ctrl+C", 'c', ctrl, plain, { "copyPicked false" }, true },
            { "Ctrl+X", 'x', ctrl, plain, { "copyPicked true" }, true },
            { "Ctrl+V", 'v', ctrl, plain, { "paste" }, true },
            { "Ctrl+D", 'd', ctrl, plain, { "duplicate" }, true },
            { "Ctrl+S", 's', ctrl, plain, { "saveShow" }, true },
            { "Ctrl+Shift+S", 'S', ctrl | shift, plain, { "saveShowAs" }, true },
            { "Ctrl+O", 'o', ctrl, plain, { "openShow" }, true },
            { "Ctrl+A", 'a', ctrl, plain, { "setPicks 0,1,2,3 1" }, true, [] (Scene& s) { return s.show.picked == std::vector<int> { 0, 1, 2, 3 }; } },
            { "Ctrl+A on the playlist", 'a', ctrl, music, {}, true, [] (Scene& s) { return s.show.picked.empty(); } },
            { "Ctrl+Q is left to the main window", 'q', ctrl, plain, {}, false },
            { "Ctrl+Down inside a chapter", juce::KeyPress::downKey, ctrl, plain, { "moveSlide 1 2", "edited true" }, true },
            { "Ctrl+Shift+Down like Ctrl+Down", juce::KeyPress::downKey, ctrl | shift, plain, { "moveSlide 1 2", "edited true" }, true },
            { "Ctrl+Up across the border", juce::KeyPress::upKey, ctrl, plain, { "moveSlideToChapter 1 -1" }, true,
              [] (Scene& s) { return s.show.slides[0].chapter == -1 && s.show.slides[1].chapter == -1; } },

            { "Left", juce::KeyPress::leftKey, none, plain, { "back" }, true },
            { "Right", juce::KeyPress::rightKey, none, plain, { "next" }, true },
            { "Down", juce::KeyPress::downKey, none, plain, { "clearPicks", "select 2" }, true },
            { "Shift+Down extends the pick", juce::KeyPress::downKey, shift, plain, { "setPicks 1,2 2" }, true,
              [] (Scene& s) { return s.show.picked == std::vector<int> { 1, 2 }; } },
            { "Space", juce::KeyPress::spaceKey, none, plain, { "songPlayPause" }, true },
            { "M", 'M', none, plain, { "songPlayPause" }, true },
            { "m", 'm', none, plain, { "songPlayPause" }, true },
            { "B", 'B', none, plain, { "toggleBlackout" }, true },
            { "b", 'b', none, plain, { "toggleBlackout" }, true },
            { "P", 'P', none, plain, { "playPause" }, true },
            { "p", 'p', none, plain, { "playPause" }, true },
            { "A without Ctrl", 'a', none, plain, {}, false },
            { "Return puts the selected slide on", juce::KeyPress::returnKey, none, plain, { "goTo 1" }, true },
            { "Return with nothing selected", juce::KeyPress::returnKey, none, [] (Scene& s) { s.show.selected = -1; }, {}, true },
            { "Return on an open chapter renames it", juce::KeyPress::returnKey, none, chapterOpen, {}, true,
              [] (Scene& s) { return s.window.pictureList.renamingChapter() == 7; } },
            { "Escape with nothing to close", juce::KeyPress::escapeKey, none, plain, {}, false },
            { "Escape clears the pick", juce::KeyPress::escapeKey, none, [] (Scene& s) { s.show.picked = { 1, 2 }; }, { "clearPicks" }, true,
              [] (Scene& s) { return s.show.picked.empty(); } },
            { "Escape closes a page before the pick", juce::KeyPress::escapeKey, none,
              [] (Scene& s) { s.show.picked = { 1, 2 }; s.window.side.setPage ("logo"); }, {}, true,
              [] (Scene& s) { return s.window.side.page().isEmpty() && s.show.picked.size() == 2; } },
            { "Escape unmarks the stage item", juce::KeyPress::escapeKey, none,
              [] (Scene& s) { s.window.stage.selectItem ("logo"); s.window.side.setPage ("logo"); }, {}, true,
              [] (Scene& s) { return s.window.stage.selection().isEmpty() && s.window.side.page() == "logo"; } },
            { "Escape closes the screen picker first", juce::KeyPress::escapeKey, none,
              [] (Scene& s) { s.window.screenPicker.setVisible (true); s.window.stage.setLayerHidden (true); s.window.stage.selectItem ("logo"); }, {}, true,
              [] (Scene& s) { return ! s.window.screenPicker.isVisible() && ! s.window.stage.layerHidden() && s.window.stage.selection() == "logo"; } },
            { "Backspace removes the picked slides", juce::KeyPress::backspaceKey, none, plain, { "deletePicked" }, true },
            { "Delete removes the picked slides", juce::KeyPress::deleteKey, none, plain, { "deletePicked" }, true },
            { "Backspace removes the open chapter", juce::KeyPress::backspaceKey, none, chapterOpen, { "deleteChapter 7" }, true,
              [] (Scene& s) { return s.show.chapters.empty(); } },
            { "Backspace on the playlist removes the song", juce::KeyPress::backspaceKey, none, music, { "removeSong 0" }, true },
            { "Backspace on the playlist without a song", juce::KeyPress::backspaceKey, none,
              [] (Scene& s) { s.window.side.setPage ("music"); s.show.selectedSong = -1; }, {}, true },

            { "Ctrl+S while typing", 's', ctrl, editing, {}, false },
            { "Ctrl+Z while typing", 'z', ctrl, editing, {}, false },
            { "B while typing", 'b', none, editing, {}, false },
            { "Space while typing", juce::KeyPress::spaceKey, none, editing, {}, false },
            { "Return while typing", juce::KeyPress::returnKey, none, editing, {}, false },
            { "Backspace while typing", juce::KeyPress::backspaceKey, none, editing, {}, false },
            { "Escape while typing", juce::KeyPress::escapeKey, none, [editing] (Scene& s) { editing (s); s.show.picked = { 1 }; }, {}, false },
            { "Down while typing", juce::KeyPress::downKey, none, editing, {}, false },
        };

        for (const auto& c : cases)
        {
            // A new scene per row, because a key may change the show and the list of calls would
            // otherwise carry over.
            Scene s;
            c.setUp (s);
            // The text character is 0, so the window can tell keys apart only by key code and
            // modifiers.
            const bool used = s.window.keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.mods), 0));
            EXPECT_EQ (used, c.used) << c.what;
            // The list is not cleared after the setup, so a call made by the setup would count as
            // well.
            EXPECT_EQ (s.controller.calls, c.calls) << c.what;

            if (c.after)
                EXPECT_TRUE (c.after (s)) << c.what;
        }
    }
}
