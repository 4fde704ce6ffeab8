#pragma once

#include "show/Show.h"

#include <functional>

// The title of a slide of the show: a built-in look drawn with its words, or a
// template title's still.

namespace GM
{
    /** Draws slide index's title, when it shows, into the area at title time t.
        A template title draws only through the still hook, and only when stills
        are allowed. */
    void drawTitle (juce::Graphics& g, const Show& show, int index, juce::Rectangle<float> area, double t, bool stills);

    /** A still picture of a template title: template id, words, time, width and
        height in pixels and the look's size; an invalid picture for nothing. */
    using TemplateStill = std::function<juce::Image (int, const juce::StringPairArray&, double, int, int, float)>;

    /** The one hook, shared by the whole process, that renders template titles as stills; empty until set. */
    const TemplateStill& tplStill();
    void setTplStill (TemplateStill renderer);
}
