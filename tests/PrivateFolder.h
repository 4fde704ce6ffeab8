#pragma once

#include <juce_core/juce_core.h>

namespace GM::Test
{
    /** A fresh folder of its own under the system's temporary folder, removed
        with the object. Its name is a new unique id, so tests running at the
        same time in other processes never share it. */
    struct PrivateFolder
    {
        PrivateFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("glimmerly-" + juce::Uuid().toString()))
        {
            folder.createDirectory();
        }
        ~PrivateFolder() { folder.deleteRecursively(); }
        PrivateFolder (const PrivateFolder&) = delete;
        PrivateFolder& operator= (const PrivateFolder&) = delete;

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;
    };
}
