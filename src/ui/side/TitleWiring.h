#pragma once

#include "app/ChapterEdits.h"
#include "app/Controller.h"
#include "ui/side/TitlePanel.h"

#include <functional>

// The control window's wiring of the TITLES tab, and the rule behind it that
// needs no window: which look a "remove the template" acts on.

namespace GM
{
    /** The status line after the same title went on every chapter. */
    juce::String sameTitleMessage (const Show& show);

    /** The look whose template "remove the template" switches off, with the
        chapter it belongs to (-1 for a slide's own look) and the slide whose
        own look it is (-1 for a chapter's); no look when there is none. */
    struct TemplateTarget
    {
        const TextLook* look = nullptr;
        int chapterId = -1;
        int slide = -1;
    };

    TemplateTarget templateToRemove (const Show& show);

    /** Wires the tab's callbacks to the controller; say shows a status line. */
    void wireTitlePanel (TitlePanel& panel, const Show& show, Controller& controller,
                         std::function<void (const juce::String&)> say);
}
