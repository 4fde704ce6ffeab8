#include "ui/control/Stage.h"

#include "show/Tables.h"
#include "ui/control/StageEdits.h"
#include "ui/control/StageText.h"

namespace GM
{
    void Stage::placeWords()
    {
        words.setBounds (wordsPlace (geometry(), wordKeys.size(), titleRect));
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

        // Each row's word is taken out and put back at the end when it is not
        // empty: the placeholder is what the title shows without a typed word.
        juce::StringArray values, placeholders;

        for (const auto& key : wordKeys)
        {
            const auto value = l->words[key];
            l->words.remove (juce::StringRef (key));

            auto placeholder = show.titleText (s, *l, key);
            if (placeholder.isEmpty() && l->isTemplate)
                placeholder = tplDefault (key);

            if (value.isNotEmpty())
                l->words.set (key, value);

            values.add (value);
            placeholders.add (placeholder);
        }

        if (onRemember)
            onRemember();

        wordsMode = 1;
        words.onChange = [this] (int row, const juce::String& text)
        {
            if (auto* now = look(); now != nullptr && row >= 0 && row < wordKeys.size())
                now->words.set (wordKeys[row], text);

            syncTemplate();
            measure();
            repaint();
        };

        words.setVisible (true);
        placeWords();
        words.open (rowLabels, values, placeholders);
        placeWords();
    }

    void Stage::openLayoutWords()
    {
        if (! shownValid())
            return;

        const auto& slide = show.slides[(size_t) shown()];
        const auto& layouts = templates();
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

        if (layout.subtitle)
        {
            wordKeys.add ("subtitle");
            rowLabels.add (quote ? "WHO SAID IT" : "SUBTITLE");
            values.add (slide.subtitle);
        }

        if (onRemember)
            onRemember();

        wordsMode = 2;
        words.onChange = [this] (int row, const juce::String& text)
        {
            // A row the editor does not know writes nothing.
            if (! shownValid() || row < 0 || row >= wordKeys.size())
                return;

            auto& edited = show.slides[(size_t) shown()];

            if (wordKeys[row] == "title")
                edited.title = text;
            else
                edited.subtitle = text;

            renderShown();
            repaint();
        };

        words.setVisible (true);
        placeWords();
        words.open (rowLabels, values, {});
        placeWords();
    }

    void Stage::closeWords()
    {
        if (! words.isVisible())
            return;

        words.setVisible (false);
        wordsMode = 0;

        if (onEdited)
            onEdited (true);

        if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
            parent->grabKeyboardFocus();
    }
}
