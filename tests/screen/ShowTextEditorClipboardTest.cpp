#include "ui/widgets/ShowTextEditor.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// An editor of show text on a real display, where the clipboard works: copy,
// cut and paste carry the text itself, never the marks that break its long
// words for the editor; its own undo leaves such a text alone.

namespace
{
    using GM::ShowTextEditor;
    using Key = juce::KeyPress;
    using Mods = juce::ModifierKeys;

    struct ShowTextEditorClipboard : ::testing::Test
    {
        ShowTextEditorClipboard()
        {
            editor.setMultiLine (true, true);
            editor.setBounds (0, 0, 440, 446);
        }

        ShowTextEditor editor;
    };

    // "a" and 300 digits cycling 0..9, then "z": one word, shown in pieces of 16.
    const juce::String word = [] {
        juce::String w ("a");
        for (int i = 0; i < 300; ++i)
            w << juce::String (i % 10);
        return w + "z";
    }();

    TEST_F (ShowTextEditorClipboard, CopyAndCutTakeTheTextNotTheMarks)
    {
        struct Case
        {
            const char* name;
            std::function<void (ShowTextEditor&)> act;
            bool cuts;
        };
        const Case cases[] = {
            { "Ctrl+C", [] (ShowTextEditor& e) { e.keyPressed (Key ('c', Mods::commandModifier, 0)); }, false },
            { "Ctrl+Insert", [] (ShowTextEditor& e) { e.keyPressed (Key (Key::insertKey, Mods::ctrlModifier, 0)); }, false },
            { "Copy in the menu", [] (ShowTextEditor& e) { e.performPopupMenuAction (juce::StandardApplicationCommandIDs::copy); }, false },
            { "Ctrl+X", [] (ShowTextEditor& e) { e.keyPressed (Key ('x', Mods::commandModifier, 0)); }, true },
            { "Shift+Delete", [] (ShowTextEditor& e) { e.keyPressed (Key (Key::deleteKey, Mods::shiftModifier, 0)); }, true },
            { "Cut in the menu", [] (ShowTextEditor& e) { e.performPopupMenuAction (juce::StandardApplicationCommandIDs::cut); }, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            editor.setShowText (word);
            ASSERT_NE (editor.getText(), word) << "the editor holds the word in pieces";
            juce::SystemClipboard::copyTextToClipboard ("before");

            // Shown places 10 to 60 hold the word's characters 10 to 57 and three marks.
            editor.setHighlightedRegion ({ 10, 60 });
            c.act (editor);

            EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), word.substring (10, 57));
            EXPECT_EQ (editor.showText(), c.cuts ? word.substring (0, 10) + word.substring (57) : word);
        }
    }

    TEST_F (ShowTextEditorClipboard, APastedLongWordComesInWholeAndUndoLeavesItAlone)
    {
        editor.setShowText ("notes: ");
        editor.moveCaretToEnd();
        juce::SystemClipboard::copyTextToClipboard (word);
        editor.keyPressed (Key ('v', Mods::commandModifier, 0));
        EXPECT_EQ (editor.showText(), "notes: " + word);
        EXPECT_NE (editor.getText(), editor.showText()) << "shown in pieces";

        editor.keyPressed (Key ('z', Mods::commandModifier, 0));
        editor.performPopupMenuAction (juce::StandardApplicationCommandIDs::undo);
        EXPECT_EQ (editor.showText(), "notes: " + word);

        // A text without long words undoes as JUCE's editor does.
        editor.setShowText ("plain");
        editor.moveCaretToEnd();
        editor.insertTextAtCaret (" notes");
        editor.keyPressed (Key ('z', Mods::commandModifier, 0));
        EXPECT_EQ (editor.showText(), "plain");
    }
}
