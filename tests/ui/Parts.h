#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Views show their parts for reading only. A test that presses, types into or
// rewires a part reaches it as the user does: through the view's tree of
// child components.

namespace GM::Test
{
    template <typename Part>
    void collectParts (juce::Component& view, std::vector<Part*>& found)
    {
        for (auto* child : view.getChildren())
        {
            if (auto* part = dynamic_cast<Part*> (child))
                found.push_back (part);
            collectParts (*child, found);
        }
    }

    /** The nth part of this type under the view, depth first (the test fails without one). */
    template <typename Part>
    Part& part (juce::Component& view, size_t nth = 0)
    {
        std::vector<Part*> found;
        collectParts (view, found);
        return *found.at (nth);
    }

    /** The part of this type under the view that the view shows for reading as
        `shown` (the test fails without one). */
    template <typename Part>
    Part& part (juce::Component& view, const juce::Component* shown)
    {
        std::vector<Part*> found;
        collectParts (view, found);
        for (auto* candidate : found)
            if (candidate == shown)
                return *candidate;
        return *found.at (found.size());
    }
}
