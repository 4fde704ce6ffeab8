#pragma once

#include "showfile/MediaLoss.h"
#include "showfile/ShowReading.h"

// The status lines of opening and saving a show file, and of quitting while
// one is being saved.

namespace GM
{
    /** While a file opens, naming it. */
    juce::String openingMessage (const juce::String& fileName);

    /** While the show is written to a file, naming it. */
    juce::String savingMessage (const juce::String& fileName);

    /** A save asked for while one is under way. */
    juce::String stillSavingMessage();

    /** A save asked for of a show that holds nothing. */
    juce::String nothingToSaveMessage();

    /** A save that failed. */
    juce::String notSavedMessage();

    /** A save that failed while the program waited for it to quit. */
    juce::String notSavedStayingOpenMessage();

    /** A quit that waits for the save under way, naming its file. */
    juce::String quitAfterSaveMessage (const juce::String& fileName);

    /** After a save: what is inside, and how many media files were left out. */
    juce::String savedMessage (const juce::String& showName, int leftOut);

    /** After an opening: "SHOW OPENED - " and the name, then what went
        wrong with the file, if anything: cut short and how many files are
        lost, or how many media entries were damaged and the first of them,
        or how many pictures did not load; and how many slides and chapters
        were damaged. */
    juce::String openedMessage (const juce::String& showName, const OpenedShow& opened);

    /** Why a file was not opened (any status but ok). */
    juce::String notOpenedMessage (const juce::String& fileName, ReadStatus status, bool cutShort);

    /** Before a save over the show's own file that would lose what it holds:
        files the show uses that are missing now, files the show does not use. */
    juce::String wouldLoseMessage (const juce::String& showName, const MediaLoss& lost);
}
