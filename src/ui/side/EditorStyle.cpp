/*
 * Gives text editors their colours, font, line mode and indents; styleTabEditor picks the top
 * indent, leaves the rest to styleSideEditor and then clears the placeholder.
 */
#include "ui/side/EditorStyle.h"

#include "show/Fonts.h"
#include "show/Palette.h"

namespace GM
{
    void styleSideEditor (juce::TextEditor& editor, float fontHeight, bool multiLine, int topIndent)
    {
        editor.setMultiLine (multiLine, true);
        // In a one-line editor the Return key is thus reported to the editor's listener instead of
        // adding a line.
        editor.setReturnKeyStartsNewLine (multiLine);

        editor.setColour (juce::TextEditor::backgroundColourId, card);
        editor.setColour (juce::TextEditor::textColourId, white);
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, yellow);
        editor.setColour (juce::CaretComponent::caretColourId, yellow);
        // 0x59 is 89 of 255, about 35 % opaque.
        editor.setColour (juce::TextEditor::highlightColourId, yellow.withAlpha ((juce::uint8) 0x59));

        // Restyles the text already present as well as what is typed later.
        editor.applyFontToAllText (f (fontHeight, multiLine ? Regular : Bold, 0));

        // JUCE lays the editor out again on every setIndents; only a change needs it.
        if (editor.getLeftIndent() != 14 || editor.getTopIndent() != topIndent)
            editor.setIndents (14, topIndent);
    }

    void styleTabEditor (juce::TextEditor& editor, float fontHeight, bool multiLine)
    {
        styleSideEditor (editor, fontHeight, multiLine, multiLine ? 12 : 10);
        editor.setTextToShowWhenEmpty ({}, juce::Colours::transparentBlack);
    }
}
