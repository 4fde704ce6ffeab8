#pragma once

#include "app/Controller.h"
#include "ui/side/TitlePanel.h"

#include <functional>

// The control window's wiring of the TITLES tab, and the two rules behind it
// that need no window: the same title on every chapter, and which look a
// "remove the template" acts on.

namespace GM
{
    /** Every chapter other than the open one takes the open chapter's titles
        switch and its look, while its words, its name and its by-picture switch stay its own.
        False (and nothing changed) when no chapter is open. */
    bool applySameTitleToAll (Show& show);

    /** The status line after applySameTitleToAll. */
    juce::String sameTitleMessage (const Show& show);

    /** The look whose template "remove the template" switches off, with the
        chapter it belongs to (-1 for a slide's own look) and the slide whose
        own look it is (-1 for a chapter's); no look when there is none. */
    struct TemplateTarget
    {
        TextLook* look = nullptr;
        int chapterId = -1;
        int slide = -1;
    };

    TemplateTarget templateToRemove (Show& show);

    /** Wires the tab's callbacks to the controller; say shows a status line. */
    void wireTitlePanel (TitlePanel& panel, Show& show, Controller& controller,
                         std::function<void (const juce::String&)> say);
}
