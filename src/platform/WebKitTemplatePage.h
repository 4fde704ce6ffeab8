#pragma once

#include "platform/TemplatePage.h"

#include <memory>

namespace GM::Platform
{
    /** The page in an offscreen WebKitGTK view of its own, with its own web
        content process; null when there is no display for the engine to start
        on or the file is missing. */
    std::unique_ptr<TemplatePage> openWebKitPage (const juce::File& page);

    /** Where the title page lies: "Templates/show.html" beside the program,
        or the file given to useTemplatePage. */
    juce::File templatePageFile();

    /** Makes the layers open this page instead; an empty file goes back to
        the program's own (for tests). */
    void useTemplatePage (const juce::File& page);
}
