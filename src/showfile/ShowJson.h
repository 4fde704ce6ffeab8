#pragma once

#include "show/Show.h"

// The text of "show.json" and the title looks inside it.

namespace GM
{
    /** The JSON object a title look is saved as in show.json, its keys always in the same order. */
    juce::var lookToVar (const TextLook& look);

    /** The title look of a show.json value, with the fallbacks for missing keys. */
    TextLook varToLook (const juce::var& v);

    /** The index of a file in the show's file list, appended at its first use;
        -1 for an empty path. Paths compare as the file system does, so on
        Linux IMG.jpg and img.jpg are two files with two indexes. */
    int fileIndex (juce::Array<juce::File>& files, const juce::File& file);

    /** The show as a show.json object; appends the media files in index order
        to files (which the caller passes empty). */
    juce::var showVar (const Show& show, juce::Array<juce::File>& files, const juce::String& showName);

    /** The UTF-8 text of "show.json" for the show (see showVar). */
    juce::String showJsonText (const Show& show, juce::Array<juce::File>& files, const juce::String& showName);
}
