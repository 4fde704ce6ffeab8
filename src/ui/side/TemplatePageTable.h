#pragma once

#include <juce_core/juce_core.h>

// The title page runs without the program, so it carries the template table
// as a script of its own. The build writes that script from the program's
// tables (resources/tablegen), so the page and the program cannot disagree.

namespace GM
{
    /** The script "templates-table.js": the gallery's groups as GROUPS and
        every template's row as TEMPLATES, each a JSON array. */
    juce::String templatePageTable();
}
