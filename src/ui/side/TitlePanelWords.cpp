/*
 * Keeps a fixed set of six editors and matches them to the lines of the edited look. fillWords
 * stores the line codes in wordKeys, shows as many editors as there are codes and fills in labels,
 * hints and text. Typing goes the other way: wordTyped finds the code at the editor's index and
 * passes the new word to changeLook. The index is the only link between the two, so both lists
 * must keep their order.
 */
#include "ui/side/TitlePanel.h"

#include "show/DrawnText.h"
#include "show/Tables.h"
#include "ui/side/EditorStyle.h"
#include "ui/side/TitleTables.h"

// The TITLES tab's word editors: up to six, one per line the edited look
// takes (the template's words, or the top and second line), each handing
// on the look with its word typed in.

namespace GM
{
    namespace
    {
        const juce::Colour dimText { 0x99ffffff };
    }

    // Must run once, before fillWords. The editors start hidden and are reused for every look
    // rather than created anew.
    void TitlePanel::addWordEditors()
    {
        for (int i = 0; i < 6; ++i)
        {
            auto editor = std::make_unique<ShowTextEditor>();
            styleEditor (*editor, 17);
            editor->onTextChange = [this, i] { wordTyped (i); };
            addChildComponent (*editor);
            wordEditors.push_back (std::move (editor));
        }
    }

    void TitlePanel::styleEditor (juce::TextEditor& editor, float height)
    {
        styleSideEditor (editor, height, false, 11);
    }

    void TitlePanel::wordTyped (int index)
    {
        // An editor beyond the current codes has no line to write to, so its change is dropped.
        if (index >= wordKeys.size())
            return;

        const auto code = wordKeys[index];
        const auto text = wordEditors[(size_t) index]->showText();
        // The lambda holds references to two locals, so it must be run before changeLook returns
        // and not be kept for later.
        changeLook ([&code, &text] (TextLook& look) { look.words.set (code, text); });
    }

    void TitlePanel::fillWords (const TextLook* look, int slideIndex, const Chapter* inView)
    {
        // Clearing first means that a null look leaves no codes, and the last loop then hides all
        // the editors.
        wordKeys.clear();
        juce::StringArray labels, hints;

        if (look != nullptr)
        {
            if (look->isTemplate)
            {
                wordKeys = templateWordCodes (look->templateId);

                // There are only six editors, so codes from the seventh on are dropped and cannot
                // be edited here.
                while (wordKeys.size() > 6)
                    wordKeys.remove (6);

                for (const auto& code : wordKeys)
                    labels.add (tplLabel (code));
            }
            else
            {
                wordKeys = { "l1", "l2" };
                labels = { "TOP LINE", "SECOND LINE" };
            }

            // Without typed words a chapter title shows the chapter's label and
            // name; the hints say so where that is what the preview shows.
            const bool chapterWords = slideIndex >= 0 && slideIndex < (int) show.slides.size() && inView != nullptr
                                      && (show.openChapter >= 0 || show.slides[(size_t) show.selected].titleMode == 0);

            for (int i = 0; i < wordKeys.size(); ++i)
            {
                const auto& code = wordKeys[i];
                juce::String hint = look->isTemplate ? tplDefault (code) : juce::String();

                if (chapterWords)
                {
                    // Only the first two lines have a chapter counterpart, the label and the name.
                    // Later template lines keep their default as hint.
                    if (i == 0)
                        hint = show.chapterLabel (inView->id);
                    else if (i == 1)
                        hint = inView->name;
                }

                hints.add (drawnText (hint));
            }
        }

        for (int i = 0; i < (int) wordEditors.size(); ++i)
        {
            auto& editor = *wordEditors[(size_t) i];
            editor.setVisible (i < wordKeys.size());

            if (i >= wordKeys.size())
                continue;

            editor.setTextToShowWhenEmpty (hints[i].isNotEmpty() ? hints[i] : juce::String ("Type here"), dimText);
            editor.setName (labels[i]);

            // An editor being typed in keeps its text; setting it during a refresh could disturb
            // the operator's typing. Its hint and label are still updated.
            if (! editor.hasKeyboardFocus (true))
                editor.setShowText (look->words.getValue (wordKeys[i], {}));
        }
    }
}
