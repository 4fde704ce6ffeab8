/*
 * Opens, fills and closes the panel for typing the shown slide's words. openTitleWords() edits the
 * title's look and openLayoutWords() the slide's own layout texts; each fills wordKeys in the
 * order of the panel's rows, so that the row number in onChange finds its key. Typed text leaves
 * through callbacks, after which the stage is brought up to date. closeWords() hides the panel and
 * reports the end of the edit.
 */
#include "ui/control/Stage.h"

#include "show/DrawnText.h"
#include "show/Tables.h"
#include "ui/control/StageEdits.h"
#include "ui/control/StageText.h"

namespace GM
{
    void Stage::placeWords()
    {
        // The number of rows comes from wordKeys, so the keys must be filled before this is
        // called.
        wordsPanel.setBounds (wordsPlace (geometry(), wordKeys.size(), titleRect));
    }

    void Stage::openTitleWords()
    {
        auto* l = look();

        if (! shownValid() || l == nullptr)
            return;

        const int s = shown();
        wordKeys.clear();
        juce::StringArray rowLabels;

        if (l->isTemplate)
        {
            // A template id without an entry leaves wordKeys empty, and the panel opens without
            // rows.
            if (const auto* info = tplById (l->templateId))
            {
                wordKeys = templateWordKeys (info->codes);

                for (const auto& code : wordKeys)
                    rowLabels.add (tplLabel (code));
            }
        }
        else
        {
            wordKeys = { "l1", "l2" };
            rowLabels = { "TOP LINE", "SECOND LINE" };
        }

        // The placeholder is what the title shows without a typed word. The
        // look itself is tidied next: empty words go, typed ones move last.
        juce::StringArray values, placeholders;

        for (const auto& key : wordKeys)
        {
            // The word is removed from a copy, so the real look keeps it while titleText() answers
            // as if it were not typed.
            auto without = *l;
            without.words.remove (juce::StringRef (key));

            auto placeholder = show.titleText (s, without, key);
            if (placeholder.isEmpty() && l->isTemplate)
                placeholder = tplDefault (key);

            values.add (l->words[key]);
            placeholders.add (drawnText (placeholder));
        }

        // Comes after the values and placeholders are read, because the look may change in this
        // call; l is not used from here on.
        if (onTitleWordsOpened)
            onTitleWordsOpened (s, wordKeys);

        if (onRemember)
            onRemember();

        wordsKind = 1;
        wordsPanel.onChange = [this] (int row, const juce::String& text)
        {
            // The slide and look are asked for at each change, not captured, since either may have
            // changed while the panel is open.
            if (look() != nullptr && row >= 0 && row < wordKeys.size() && onTitleWordTyped)
                onTitleWordTyped (shown(), wordKeys[row], text);

            // The layer gets the new words before measure() asks it for their box.
            syncTemplate();
            measure();
            repaint();
        };

        wordsPanel.setVisible (true);
        placeWords();
        wordsPanel.open (rowLabels, values, placeholders);
        placeWords();
    }

    void Stage::openLayoutWords()
    {
        if (! shownValid())
            return;

        const auto& slide = show.slides[(size_t) shown()];
        const auto& layouts = templates();
        // The first layout stands in when the slide's id matches none; without any layouts a
        // default Template is used.
        Template layout = layouts.empty() ? Template() : layouts.front();
        for (const auto& t : layouts)
            if (t.id == slide.layout)
                layout = t;

        const bool quote = layout.id == "quote";
        wordKeys.clear();
        juce::StringArray rowLabels, values;

        if (layout.title)
        {
            wordKeys.add ("title");
            rowLabels.add (quote ? "QUOTE" : "TITLE");
            values.add (slide.title);
        }

        // Rows are counted as they are added: in a layout with a subtitle but no title, "subtitle"
        // is row 0.
        if (layout.subtitle)
        {
            wordKeys.add ("subtitle");
            rowLabels.add (quote ? "WHO SAID IT" : "SUBTITLE");
            values.add (slide.subtitle);
        }

        // Called before the panel opens, so before any word of this edit is typed.
        if (onRemember)
            onRemember();

        wordsKind = 2;
        wordsPanel.onChange = [this] (int row, const juce::String& text)
        {
            // A row the editor does not know writes nothing.
            if (! shownValid() || row < 0 || row >= wordKeys.size())
                return;

            if (onLayoutWordTyped)
                onLayoutWordTyped (shown(), wordKeys[row], text);

            // Layout words are brought up to date through renderShown(), where title words go
            // through syncTemplate() and measure().
            renderShown();
            repaint();
        };

        wordsPanel.setVisible (true);
        placeWords();
        wordsPanel.open (rowLabels, values, {});
        placeWords();
    }

    void Stage::closeWords()
    {
        // A second close stops here, so onEdited is called once for each opening.
        if (! wordsPanel.isVisible())
            return;

        wordsPanel.setVisible (false);
        wordsKind = 0;

        if (onEdited)
            onEdited (true);

        // The hidden panel can no longer take keys, so the parent gets the focus. JUCE gives focus
        // only to a component that is showing, hence the test.
        if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
            parent->grabKeyboardFocus();
    }
}
