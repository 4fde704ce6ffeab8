#pragma once

#include "ui/widgets/Pill.h"
#include "ui/widgets/ShowTextEditor.h"

#include <functional>
#include <memory>
#include <vector>

namespace GM
{
    /** The small panel over the stage's picture where the operator types the
        shown slide's words: one labelled single-line editor per word and a DONE
        pill. Every keystroke is reported at once; Return walks down the rows
        and finishes in the last one, Escape finishes from any row. */
    class QuickWords : public juce::Component
    {
    public:
        QuickWords();

        /** Replaces every row: a label, a text (empty past the end of values) and
            the text shown while the row is empty ("Type here" when none). */
        void open (const juce::StringArray& rowLabels, const juce::StringArray& values,
                   const juce::StringArray& placeholders);

        void paint (juce::Graphics&) override;
        void resized() override;

        /** The rows' editors, top to bottom (the list itself only changes on open). */
        const std::vector<std::unique_ptr<ShowTextEditor>>& editors() const { return rowEditors; }

        /** The rows' labels, top to bottom. */
        const juce::StringArray& labels() const { return labelTexts; }

        Pill donePill { "DONE" };

        std::function<void (int, const juce::String&)> onChange;   // row, its whole text
        std::function<void()> onDone;

    private:
        std::vector<std::unique_ptr<ShowTextEditor>> rowEditors;
        juce::StringArray labelTexts;

        void finish();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickWords)
    };
}
