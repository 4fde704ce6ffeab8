#include "showfile/ShowShape.h"

#include "showfile/ShowJson.h"

namespace GM
{
    juce::String shapeOf (const juce::String& showJson, const juce::Array<juce::File>& files)
    {
        // Entry names hold only the clean file names: two files of one name
        // from different folders differ by their paths.
        juce::String shape (showJson);
        for (auto& f : files)
            shape << "\n" << f.getFullPathName();
        return shape;
    }

    juce::String showShape (const Show& show)
    {
        juce::Array<juce::File> files;
        const auto text = showJsonText (show, files, show.showName);
        return shapeOf (text, files);
    }
}
