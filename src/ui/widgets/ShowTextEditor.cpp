/*
 * Keeps two versions of a text in step: the one JUCE's editor displays and the one it stands for,
 * held in an EditorText. Reading, typing, keys and menu actions first call follow, so that a
 * selection taken from the display is applied to a kept text that matches it. While the two
 * versions differ, copy, cut and undo are answered here, by key and by menu alike; otherwise JUCE
 * handles them.
 */
#include "ui/widgets/ShowTextEditor.h"

namespace GM
{
    namespace
    {
        using Key = juce::KeyPress;
        using Mods = juce::ModifierKeys;

        // The keys JUCE's editor copies, cuts, undoes and redoes with.
        bool isCopyKey (const Key& k)
        {
            return k == Key ('c', Mods::commandModifier, 0) || k == Key (Key::insertKey, Mods::ctrlModifier, 0);
        }

        bool isCutKey (const Key& k)
        {
            return k == Key ('x', Mods::commandModifier, 0) || k == Key (Key::deleteKey, Mods::shiftModifier, 0);
        }

        bool isUndoKey (const Key& k)
        {
            return k == Key ('z', Mods::commandModifier, 0) || k == Key ('y', Mods::commandModifier, 0)
                   || k == Key ('z', Mods::commandModifier | Mods::shiftModifier, 0);
        }
    }

    void ShowTextEditor::setShowText (const juce::String& newText)
    {
        // Comes first, because the read-only state and the characters to show are both taken from
        // it.
        text = EditorText (newText, isMultiLine());
        setReadOnly (text.isCut());
        setText (text.shown(), false);
    }

    juce::String ShowTextEditor::showText() const
    {
        follow();
        return text.text();
    }

    void ShowTextEditor::follow() const
    {
        const auto now = getText();
        if (now != text.shown())
            text.follow (now);
    }

    void ShowTextEditor::insertTextAtCaret (const juce::String& typed)
    {
        // Typing, pasting, deleting and cutting all come here, with the
        // selection as what they replace.
        follow();
        // The editor receives what replace returns, not the typed text. The argument is worked out
        // before JUCE changes the selection it depends on.
        juce::TextEditor::insertTextAtCaret (text.replace (getHighlightedRegion(), typed, isMultiLine()));
    }

    // Relies on the caller having called follow. An empty selection leaves the clipboard as it
    // was.
    void ShowTextEditor::copyText()
    {
        const auto part = text.textOf (getHighlightedRegion());
        if (part.isNotEmpty())
            juce::SystemClipboard::copyTextToClipboard (part);
    }

    bool ShowTextEditor::keyPressed (const juce::KeyPress& key)
    {
        follow();
        if (! text.isSame())
        {
            if (isCopyKey (key))
            {
                copyText();
                return true;
            }
            if (isCutKey (key))
            {
                if (! isReadOnly())
                {
                    // Copying must come first, since the insertion replaces the selection.
                    copyText();
                    insertTextAtCaret ({});
                }
                // Taken even when read only, so JUCE's own cut never sees the key.
                return true;
            }
            if (isUndoKey (key))
                return true;
        }
        return juce::TextEditor::keyPressed (key);
    }

    void ShowTextEditor::performPopupMenuAction (int menuItemId)
    {
        namespace Ids = juce::StandardApplicationCommandIDs;
        follow();
        if (! text.isSame())
        {
            if (menuItemId == Ids::copy)
                return copyText();
            if (menuItemId == Ids::cut)
            {
                if (! isReadOnly())
                {
                    copyText();
                    insertTextAtCaret ({});
                }
                return;
            }
            if (menuItemId == Ids::undo || menuItemId == Ids::redo)
                return;
        }
        juce::TextEditor::performPopupMenuAction (menuItemId);
    }
}
