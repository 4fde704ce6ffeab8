#include "ui/control/PictureList.h"

#include "show/Fonts.h"
#include "ui/control/ListCards.h"

// The chapter name editor of the running order: it opens on a header card,
// follows the card as the list scrolls, and reports the typed name.

namespace GM
{
    using namespace ListCards;

    void PictureList::setUpNameEditor()
    {
        nameEditor.setMultiLine (false);
        nameEditor.setReturnKeyStartsNewLine (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, black);
        nameEditor.setColour (juce::TextEditor::textColourId, white);
        nameEditor.setColour (juce::TextEditor::outlineColourId, yellow);
        nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, yellow);
        nameEditor.setColour (juce::CaretComponent::caretColourId, yellow);
        nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x59ffd60a));
        nameEditor.setFont (f (19, Black, 0.4f));
        nameEditor.setIndents (10, 4);
        nameEditor.setTextToShowWhenEmpty ("Type the name", dim);
        nameEditor.onReturnKey = [this] { finishRename(); };
        nameEditor.onEscapeKey = [this] { cancelRename(); };

        // The report of a lost focus arrives later than the loss. When the editor
        // has been opened again meanwhile (on another chapter, say) and holds the
        // focus, that old report must not close it.
        nameEditor.onFocusLost = [this]
        {
            if (! nameEditor.hasKeyboardFocus (true))
                finishRename();
        };
        addChildComponent (nameEditor);
    }

    void PictureList::placeEditor()
    {
        if (renaming < 0)
            return;

        for (const auto& row : rows)
        {
            if (row.kind == Row::headerRow && row.chapter == renaming)
            {
                const int top = (int) rowTop (row);
                nameEditor.setBounds (40, top + 33, getWidth() - 192, 32);
                return;
            }
        }
    }

    void PictureList::startRename (int chapterId)
    {
        const auto* chapter = chapterById (show, chapterId);
        if (chapter == nullptr)
            return;

        // A name being typed is never lost: it is committed before another opens.
        if (renaming >= 0)
        {
            finishRename();
            chapter = chapterById (show, chapterId);   // the report may have changed the list
            if (chapter == nullptr)
                return;
        }

        renaming = chapterId;
        scrollToChapter (chapterId);
        nameEditor.setShowText (chapter->name);

        placeEditor();
        nameEditor.setVisible (true);
        nameEditor.toFront (false);
        nameEditor.grabKeyboardFocus();
        nameEditor.selectAll();
        repaint();
    }

    void PictureList::finishRename()
    {
        if (renaming < 0)
            return;

        const int id = renaming;
        renaming = -1;
        nameEditor.setVisible (false);

        const auto name = nameEditor.showText().trim();
        if (onRenameChapter)
            onRenameChapter (id, name);

        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
        repaint();
    }

    void PictureList::cancelRename()
    {
        if (renaming < 0)
            return;

        renaming = -1;
        nameEditor.setVisible (false);

        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
        repaint();
    }
}
