#include "showfile/ShowShape.h"

#include "showfile/ShowJson.h"

namespace GM
{
    juce::String shapeOf (const juce::String& showJson, const juce::Array<juce::File>& files)
    {
        // Entry names hold only the clean file names: two files of one name
        // from different folders differ by their paths. Written into one
        // buffer: each append to a juce::String copies the whole of it, and
        // a show of thousands of files has a text of megabytes before them.
        juce::MemoryOutputStream shape;
        shape.preallocate (showJson.getNumBytesAsUTF8() + (size_t) files.size() * 128);
        shape << showJson;
        for (auto& f : files)
            shape << "\n" << f.getFullPathName();
        return shape.toUTF8();
    }

    juce::String showShape (const Show& show)
    {
        juce::Array<juce::File> files;
        const auto text = showJsonText (show, files, show.showName);
        return shapeOf (text, files);
    }
}
