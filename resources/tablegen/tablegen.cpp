#include "ui/side/TemplatePageTable.h"

#include <cstdio>

// Writes the title page's template table, "templates-table.js", to the path
// given; the build runs it whenever the program's tables change.

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: tablegen <templates-table.js>\n");
        return 2;
    }

    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    if (! target.getParentDirectory().createDirectory() || ! target.replaceWithText (GM::templatePageTable(), false, false, "\n"))
    {
        std::fprintf (stderr, "tablegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
