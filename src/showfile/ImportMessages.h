#pragma once

#include "showfile/ImportPlace.h"

// The status lines of an import: what it adds and where, how it ended, and a
// media file that could not be opened.

namespace GM
{
    /** The status line an import opens with, e.g. "ADDING 3 FILES...  INTO CHAPTER 2";
        when folders became chapters it starts "2 CHAPTERS MADE FROM THE FOLDERS - ". */
    juce::String addingMessage (const Show& show, const ImportJobs& jobs, int folderGroups);

    /** "PICTURES ADDED" or "3 FILES COULD NOT BE OPENED"; PDFs cut short at the
        page limit are named after it. */
    juce::String closingMessage (int failures, const juce::StringArray& cutShort, int pageLimit);

    /** A picture or song, named as written (upper-cased here), that could not be opened. */
    juce::String fileNotOpenedMessage (const juce::String& name);
}
