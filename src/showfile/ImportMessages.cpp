/*
 * Composes the status lines of an import from counts and names, picking the singular or plural
 * wording by number. Each function returns a fresh string and reads the show at most for a
 * chapter's label.
 */
#include "showfile/ImportMessages.h"
#include "show/UnicodeText.h"

namespace GM
{
    namespace
    {
        juce::String files (int n)
        {
            return juce::String (n) + (n == 1 ? " FILE..." : " FILES...");
        }
    }

    juce::String addingMessage (const Show& show, const ImportJobs& jobs, int folderGroups)
    {
        int n = 0;
        for (const auto& job : jobs)
            n += job.second.size();
        if (folderGroups > 0)
            return juce::String (folderGroups) + (folderGroups == 1 ? " CHAPTER" : " CHAPTERS")
                   + " MADE FROM THE FOLDERS - ADDING " + files (n);
        auto text = "ADDING " + files (n);
        // With no folder groups, the first job's chapter stands for the whole import. An id of -1
        // names no chapter, so one such file reads just "ADDING 1 FILE...".
        if (! jobs.empty() && jobs.front().first >= 0)
            text << "  INTO " << show.chapterLabel (jobs.front().first);
        return text;
    }

    juce::String closingMessage (int failures, const juce::StringArray& cutShort, int pageLimit)
    {
        juce::String text = failures == 0 ? juce::String ("PICTURES ADDED")
                                          : juce::String (failures) + (failures == 1 ? " FILE COULD NOT BE OPENED"
                                                                                     : " FILES COULD NOT BE OPENED");
        if (! cutShort.isEmpty())
        {
            text << " - ONLY THE FIRST " << pageLimit << " PAGES OF " << upperCase (cutShort[0]);
            // One name speaks for the list: three PDFs cut short give the first name and " AND 2
            // MORE".
            if (cutShort.size() > 1)
                text << " AND " << (cutShort.size() - 1) << " MORE";
        }
        return text;
    }

    juce::String fileNotOpenedMessage (const juce::String& name)
    {
        return upperCase (name) + " COULD NOT BE OPENED";
    }
}
