#include "showfile/ShowShape.h"

#include "showfile/JsonText.h"
#include "showfile/ShowJson.h"

namespace GM
{
    juce::String shapeOf (const juce::String& showJson, const juce::Array<juce::File>& files)
    {
        // Entry names hold only the clean file names: two files of one name
        // from different folders differ by their paths. The text is copied
        // once and whole: appending the paths to it one by one copied all of
        // it each time, and a show's text can be tens of megabytes.
        std::string paths;
        for (auto& f : files)
        {
            const auto path = f.getFullPathName();
            paths += '\n';
            paths.append (path.toRawUTF8(), path.getNumBytesAsUTF8());
        }
        return joinedUtf8 ({ { showJson.toRawUTF8(), showJson.getNumBytesAsUTF8() }, { paths.data(), paths.size() } });
    }

    juce::String showShape (const Show& show)
    {
        juce::Array<juce::File> files;
        const auto text = showJsonText (show, files, show.showName);
        return shapeOf (text, files);
    }
}
