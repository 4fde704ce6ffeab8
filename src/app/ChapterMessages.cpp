/*
 * Builds the wording of chapter and title status lines from the values passed in, keeping no state
 * and showing nothing itself. Callers supply finished labels, which go in unchanged. A few
 * functions build on one another so that the same event reads the same wherever it is reported.
 */
#include "app/ChapterMessages.h"
#include "app/LiveMessages.h"
#include "show/UnicodeText.h"

namespace GM
{
    namespace
    {
        // Shared start of the picked and placed messages, so both name a template alike. The name
        // comes separately from the info because one caller changes its case: id 7 named Gold
        // gives "TEMPLATE 7  Gold", with two spaces.
        juce::String templateTag (const TplInfo& info, const juce::String& name)
        {
            return "TEMPLATE " + juce::String (info.id) + "  " + name;
        }
    }

    juce::String chapterRemovedMessage (const juce::String& label, int pictures)
    {
        return label + " AND ITS " + juce::String (pictures) + " PICTURES REMOVED - CTRL Z BRINGS THEM BACK";
    }

    juce::String chapterMovedMessage (const juce::String& label, const juce::String& name)
    {
        // The parentheses make " MOVED" follow both forms; without a name the dash is dropped too,
        // giving "CHAPTER 2 MOVED".
        return (name.isNotEmpty() ? label + " - " + name : label) + " MOVED";
    }

    juce::String showOrderMessage()
    {
        return "SHOW ORDER: OPENING FIRST, ENDING AND CREDITS LAST - CTRL Z PUTS IT BACK";
    }

    juce::String allTitlesMessage (const juce::String& label, bool on)
    {
        return label + (on ? ": ALL TITLES ON" : ": TITLES OFF");
    }

    juce::String byPictureMessage (const juce::String& label, bool byPicture)
    {
        // Switching by picture off reads as titles off, so it borrows that wording: "CHAPTER 2:
        // TITLES OFF".
        return byPicture ? label + ": BY PICTURE - TAP TITLE ON / OFF ON EACH PICTURE" : allTitlesMessage (label, false);
    }

    juce::String titleShownMessage (size_t pictures, bool on)
    {
        const juce::String state (on ? "TITLE ON" : "TITLE OFF");
        // Counts of 0 and 1 both speak of this picture; 3 gives "3 PICTURES: TITLE ON".
        return pictures <= 1 ? state + " ON THIS PICTURE" : juce::String ((int) pictures) + " PICTURES: " + state;
    }

    juce::String templateGalleryMessage (bool hasSlides)
    {
        return hasSlides ? juce::String ("CLICK A TEMPLATE, OR DRAG IT ONTO THE PICTURE")
                         : addPicturesFirstMessage() + " - THEN DRAG A TEMPLATE ONTO ONE";
    }

    juce::String templatePickedMessage (const TplInfo& info)
    {
        return templateTag (info, info.name);
    }

    juce::String templatePlacedMessage (const TplInfo& info, const juce::String& where)
    {
        // Only the name is upper-cased here; the place is used as it comes, such as "SLIDE 3".
        return templateTag (info, upperCase (info.name)) + "  ON " + where;
    }

    juce::String chapterRemovedKeepingPicturesMessage (const juce::String& label, int pictures)
    {
        // With 0 pictures the second half is left out, as nothing stays behind.
        return label + " REMOVED" + (pictures > 0 ? " - ITS PICTURES STAY" : "");
    }

    juce::String byPictureFirstMessage (const juce::String& label)
    {
        return "TAP BY PICTURE ON " + label + " FIRST - THEN EACH PICTURE HAS ITS OWN TITLE ON / OFF";
    }

    juce::String titlesOffOnTopBarMessage()
    {
        return "TITLES ARE OFF ON THE TOP BAR - TURN THEM ON THERE TO SEE THEM ON THE TV";
    }

    juce::String templateRemovedMessage()
    {
        return "TEMPLATE REMOVED - TITLE OFF";
    }
}
