#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace GM
{
    /** A row (or rows) of labelled chips of which the one whose id equals
        `selected` is lit. A release over a chip selects it and calls onChange,
        even when it was already selected. A chip without an id has the empty id. */
    class Chips : public juce::Component
    {
    public:
        juce::StringArray ids;
        juce::StringArray labels;
        juce::String selected;
        int chipHeight = 40;
        float fontSize = 13.5f;
        float pad = 34;
        std::function<void (const juce::String&)> onChange;

        /** One rectangle per label, wrapped into rows for this width. */
        std::vector<juce::Rectangle<float>> rects (int width) const;

        void paint (juce::Graphics&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        juce::Font font() const;
        juce::String idAt (int index) const;

        JUCE_LEAK_DETECTOR (Chips)
    };
}
