#pragma once

#include "ui/widgets/EditorText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** A JUCE text editor for a text of the show (notes, a layout's words, a
        title's words, a chapter's name), which lays any text out quickly: it
        is given the text as EditorText shows it, with its long words broken and
        an overlong text cut (then it is read only), and it hands back the
        text whole, with the operator's edits.

        Copy and cut put the text itself on the clipboard, not the marks that
        break its words. While the editor has shown marks, its own undo and redo
        (keys and menu) do nothing: they would bring marks back as typed
        characters. Set and read
        the text through setShowText and showText; JUCE's setText and getText
        still work on what is shown. Message thread only. */
    class ShowTextEditor : public juce::TextEditor
    {
    public:
        using juce::TextEditor::TextEditor;

        /** Shows a text without a change message, as setText (text, false)
            does, and makes the editor read only when the text is too long to
            be shown whole (editable again for the next text that is not). */
        void setShowText (const juce::String& text);

        /** The text the editor stands for, with every edit made in it. */
        juce::String showText() const;

        void insertTextAtCaret (const juce::String& textToInsert) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void performPopupMenuAction (int menuItemId) override;

    private:
        mutable EditorText text;

        /** Brings the kept text up to what the editor holds, after a change
            made around insertTextAtCaret (JUCE's undo, a setText). */
        void follow() const;
        void copyText();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowTextEditor)
    };
}
