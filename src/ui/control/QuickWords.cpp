/*
 * Shows a panel with one labelled text box per row, rebuilt on each call of open. Typing is
 * reported at once through onChange with the row's index, while Return in the last row, Escape and
 * the pill end in onDone; the panel doesn't hide itself. open, resized and paint share a step of
 * 62 pixels per row, so a change to it must be made in all three.
 */
#include "ui/control/QuickWords.h"

#include "show/Palette.h"

namespace GM
{
    QuickWords::QuickWords()
    {
        donePill.on = true;
        donePill.textHeight = 13;
        donePill.onClick = [this] { finish(); };
        addAndMakeVisible (donePill);
    }

    void QuickWords::finish()
    {
        if (onDone)
            onDone();
    }

    void QuickWords::open (const juce::StringArray& rowLabels, const juce::StringArray& values,
                           const juce::StringArray& placeholders)
    {
        rowEditors.clear();
        labelTexts = rowLabels;

        for (int i = 0; i < labelTexts.size(); ++i)
        {
            auto editor = std::make_unique<ShowTextEditor>();
            editor->setMultiLine (false);
            editor->setReturnKeyStartsNewLine (false);
            editor->setColour (juce::TextEditor::backgroundColourId, black);
            editor->setColour (juce::TextEditor::textColourId, white);
            editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x40ffffff));
            editor->setColour (juce::TextEditor::focusedOutlineColourId, yellow);
            editor->setColour (juce::CaretComponent::caretColourId, yellow);
            editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x59ffd60a));
            editor->setFont (f (17, Bold, 0));
            editor->setIndents (12, 8);
            // JUCE gives an empty string for an index past the end, so values and placeholders may
            // be shorter than the labels.
            editor->setShowText (values[i]);

            const auto placeholder = placeholders[i];
            editor->setTextToShowWhenEmpty (placeholder.isNotEmpty() ? placeholder : juce::String ("Type here"),
                                            juce::Colour (0x99ffffff));

            // The editor moves into rowEditors below, but the object stays at its address, and the
            // callback holding this pointer belongs to the editor itself.
            auto* raw = editor.get();
            editor->onTextChange = [this, i, raw]
            {
                if (onChange)
                    onChange (i, raw->showText());
            };
            editor->onReturnKey = [this, i]
            {
                // With three rows, Return goes from 0 to 1 to 2, then finishes.
                if (i + 1 < (int) rowEditors.size())
                {
                    rowEditors[(size_t) i + 1]->grabKeyboardFocus();
                    return;
                }

                finish();
            };
            editor->onEscapeKey = [this] { finish(); };

            addAndMakeVisible (*editor);
            rowEditors.push_back (std::move (editor));
        }

        // Three rows give 242; the last box ends at 230, leaving 12 below it.
        setSize (getWidth(), labelTexts.size() * 62 + 56);
        // setSize calls resized only when the size changes, so new editors in a panel of the same
        // size would otherwise get no bounds.
        resized();

        // JUCE expects a component to be on screen before it takes the keyboard focus.
        if (! rowEditors.empty() && rowEditors.front()->isShowing())
        {
            rowEditors.front()->grabKeyboardFocus();
            rowEditors.front()->selectAll();
        }
    }

    void QuickWords::resized()
    {
        const int w = getWidth();
        donePill.setBounds (w - 114, 8, 100, 34);

        for (size_t i = 0; i < rowEditors.size(); ++i)
            rowEditors[i]->setBounds (14, 66 + 62 * (int) i, std::max (w - 28, 0), 40);
    }

    void QuickWords::paint (juce::Graphics& g)
    {
        const float w = (float) getWidth(), h = (float) getHeight();

        g.setColour (juce::Colour (0xf0161618));
        g.fillRoundedRectangle (0, 0, w, h, 14);
        g.setColour (yellow);
        g.drawRoundedRectangle (1, 1, std::max (w - 2, 0.0f), std::max (h - 2, 0.0f), 14, 1.5f);

        g.setFont (f (13.5f, Bold, 0.8f));
        g.drawText ("TYPE THE WORDS - RIGHT HERE", juce::Rectangle<float> (14, 12, w - 140, 24),
                    juce::Justification::centredLeft, false);

        g.setColour (juce::Colour (0x99ffffff));
        g.setFont (f (11.5f, ExtraBold, 0.6f));

        // A label starts at 48 and is 18 high, so it ends at 66, where resized puts its box.
        for (int i = 0; i < (int) rowEditors.size(); ++i)
            g.drawText (labelTexts[i], juce::Rectangle<float> (16, 48 + 62.0f * (float) i, w - 32, 18),
                        juce::Justification::centredLeft, true);
    }
}
