/*
 * Words the status lines for slide edits; each call builds its text afresh, and those that report
 * a number of slides share counted() for the choice between singular and plural.
 */
#include "app/EditMessages.h"

namespace GM
{
    namespace
    {
        juce::String counted (size_t count, const char* one, const char* many)
        {
            // Only 1 takes the singular, so 0 reads as "0 SLIDES PASTED".
            return juce::String ((int) count) + (count == 1 ? one : many);
        }
    }

    juce::String undoMessage()              { return "UNDO"; }
    juce::String nothingToUndoMessage()     { return "NOTHING TO UNDO"; }
    juce::String redoMessage()              { return "REDO"; }
    juce::String nothingToRedoMessage()     { return "NOTHING TO REDO"; }
    juce::String pickFirstMessage()         { return "PICK A PICTURE FIRST"; }
    juce::String nothingCopiedMessage()     { return "NOTHING COPIED YET"; }
    juce::String pictureNotOpenedMessage()  { return "THAT FILE COULD NOT BE OPENED"; }
    juce::String logoNotOpenedMessage()     { return "THAT LOGO COULD NOT BE OPENED"; }

    juce::String copiedMessage (size_t count, bool cut)
    {
        // The counted words bring their own spaces on both sides, since the verb follows directly:
        // 2 slides cut give "2 SLIDES CUT - CTRL V TO PASTE".
        return counted (count, " SLIDE ", " SLIDES ") + (cut ? "CUT" : "COPIED") + " - CTRL V TO PASTE";
    }

    juce::String pastedMessage (size_t count)
    {
        return counted (count, " SLIDE PASTED", " SLIDES PASTED");
    }

    juce::String duplicatedMessage (size_t count)
    {
        return counted (count, " SLIDE DUPLICATED", " SLIDES DUPLICATED");
    }

    juce::String removedMessage (size_t count)
    {
        return counted (count, " SLIDE REMOVED", " SLIDES REMOVED") + " - CTRL Z BRINGS IT BACK";
    }

    juce::String logoOnMessage (bool moves)
    {
        return moves ? "MOVING LOGO ON EVERY PICTURE" : "LOGO ON EVERY PICTURE";
    }
}
