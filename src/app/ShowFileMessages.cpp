/*
 * Builds the upper-case status lines from names, counts and read results, and changes nothing
 * itself. The longer lines grow piece by piece, each piece bringing its own separator, so a part
 * that does not apply leaves no gap. Names pass through upperCase, and counts through one helper
 * that picks singular or plural.
 */
#include "app/ShowFileMessages.h"
#include "show/UnicodeText.h"

#include "showfile/ShowFileNames.h"

namespace GM
{
    namespace
    {
        /** "1 FILE WAS" or "3 FILES WERE" (with singular and plural given). */
        juce::String count (int n, const char* one, const char* many)
        {
            // Adds no space of its own, so both texts must begin with one. Zero takes the plural.
            return juce::String (n) + (n == 1 ? one : many);
        }

        /** An entry's file name without its folder and index prefix. */
        juce::String entryFileName (const juce::String& entryName)
        {
            // Backslashes become slashes first, so "media\a.jpg" and "media/a.jpg" both give
            // "a.jpg"; a name without a folder stays whole. The root folder below only serves to
            // make a File of it.
            const auto leaf = entryName.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
            return cleanFileName (juce::File ("/").getChildFile (leaf));
        }
    }

    juce::String openingMessage (const juce::String& fileName)
    {
        return "OPENING " + upperCase (fileName) + "...";
    }

    juce::String savingMessage (const juce::String& fileName)
    {
        return "SAVING " + upperCase (fileName) + "...";
    }

    juce::String stillSavingMessage()
    {
        return "STILL SAVING...";
    }

    juce::String nothingToSaveMessage()
    {
        return "NOTHING TO SAVE YET";
    }

    juce::String notSavedMessage()
    {
        return "THE SHOW COULD NOT BE SAVED";
    }

    juce::String notSavedStayingOpenMessage()
    {
        return notSavedMessage() + " - GLIMMERLY STAYS OPEN";
    }

    juce::String quitAfterSaveMessage (const juce::String& fileName)
    {
        return "QUITTING WHEN " + upperCase (fileName) + " IS SAVED...";
    }

    juce::String savedMessage (const juce::String& showName, int leftOut)
    {
        const auto upper = upperCase (showName);
        // Only a count of exactly 0 promises that everything is inside; 1 gives "1 FILE WAS
        // MISSING AND IS NOT INSIDE".
        if (leftOut == 0)
            return "SAVED " + upper + " - EVERY PICTURE, VIDEO AND SONG IS INSIDE";
        return "SAVED " + upper + " - " + count (leftOut, " FILE WAS MISSING AND IS NOT INSIDE",
                                                 " FILES WERE MISSING AND ARE NOT INSIDE");
    }

    // For a show named Rome, cut short with 1 file missing and 2 damaged slides, this gives "SHOW
    // OPENED - ROME - THE FILE WAS CUT SHORT, 1 FILE IS LOST - 2 SLIDES WERE DAMAGED".
    juce::String openedMessage (const juce::String& showName, const OpenedShow& opened)
    {
        auto message = "SHOW OPENED - " + upperCase (showName);

        if (opened.cutShort)
        {
            message << " - THE FILE WAS CUT SHORT, ";
            message << (opened.missing == 0 ? juce::String ("NO FILE IS LOST")
                                            : count (opened.missing, " FILE IS LOST", " FILES ARE LOST"));
        }

        // What was damaged is named also in a file cut short: the cut alone
        // would not tell the operator which picture or song is gone.
        if (! opened.damaged.isEmpty())
        {
            // Only the first damaged entry is named, which keeps the line short however many there
            // are.
            const auto first = upperCase (entryFileName (opened.damaged[0]));
            if (opened.damaged.size() == 1)
                message << " - 1 FILE WAS DAMAGED: " << first;
            else
                message << " - " << opened.damaged.size() << " FILES WERE DAMAGED, THE FIRST IS " << first;
        }
        else if (! opened.cutShort && opened.notLoaded > 0)
        {
            // Reached only when the file is neither cut short nor has damaged entries, so pictures
            // that failed to load are not reported on top of those causes.
            message << " - " << count (opened.notLoaded, " PICTURE COULD NOT BE LOADED", " PICTURES COULD NOT BE LOADED");
        }

        // Slides and chapters are counted apart from the media files, so these parts can follow
        // any of the above.
        if (opened.damagedSlides > 0)
            message << " - " << count (opened.damagedSlides, " SLIDE WAS DAMAGED", " SLIDES WERE DAMAGED");
        if (opened.damagedChapters > 0)
            message << " - " << count (opened.damagedChapters, " CHAPTER WAS DAMAGED", " CHAPTERS WERE DAMAGED");

        return message;
    }

    juce::String notOpenedMessage (const juce::String& fileName, ReadStatus status, bool cutShort)
    {
        switch (status)
        {
            case ReadStatus::notAShow: return "THAT IS NOT A GLIMMERLY FILE";
            case ReadStatus::tooMany:  return "THAT IS NOT A GLIMMERLY FILE - IT HOLDS MORE FILES THAN A SHOW CAN HAVE";
            case ReadStatus::noRoom:   return "THE SHOW DOES NOT FIT ON THIS COMPUTER'S DISK";
            case ReadStatus::damaged:
                return upperCase (fileName) + (cutShort ? " IS DAMAGED - THE FILE WAS CUT SHORT AND ITS SHOW DESCRIPTION IS LOST"
                                                          : " IS DAMAGED - ITS SHOW DESCRIPTION CANNOT BE READ");
            // Both leave the switch for the general message at the end. With no default label, a
            // compiler can warn when a new status is not handled.
            case ReadStatus::ok:
            case ReadStatus::failed:   break;
        }
        return "THE SHOW COULD NOT BE OPENED";
    }

    juce::String wouldLoseMessage (const juce::String& showName, const MediaLoss& lost)
    {
        // Holds one or two reasons. With 1 missing and 2 unused files they join as "1 FILE IT
        // HOLDS IS MISSING NOW, AND IT HOLDS 2 FILES THE SHOW DOES NOT USE". With both counts at 0
        // the reason would be blank, so call this only when something would be lost.
        juce::StringArray what;
        if (lost.missing > 0)
            what.add (count (lost.missing, " FILE IT HOLDS IS MISSING NOW", " FILES IT HOLDS ARE MISSING NOW"));
        if (lost.unused > 0)
            what.add ("IT HOLDS " + count (lost.unused, " FILE THE SHOW DOES NOT USE", " FILES THE SHOW DOES NOT USE"));

        return "NOT SAVED OVER " + upperCase (showName) + " - " + what.joinIntoString (", AND ")
               + ". SAVE IT UNDER A NEW NAME";
    }
}
