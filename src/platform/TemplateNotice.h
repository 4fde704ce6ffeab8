#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Where the template layers tell the operator that titles cannot show. Every
// layer (TV, stage, title card, gallery) meets the same missing or broken
// page, so each line is said once for the whole run.

namespace GM::Platform
{
    /** The status line for a title page that is missing or would not load. */
    inline const char* const templatePageMessage = "THE TITLE TEMPLATES COULD NOT BE LOADED - TITLES SHOW WITHOUT THEM";

    /** Where lines go; a line said before this is set is handed over now. */
    void setTemplateNotice (std::function<void (const juce::String&)> say);

    /** Says the line unless it was said already in this run. Message thread. */
    void sayTemplateProblem (const juce::String& line);

    /** Forgets what was said (for tests). */
    void forgetTemplateProblems();
}
