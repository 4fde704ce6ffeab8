#pragma once

#include "show/Tables.h"

// The status lines of chapters and titles: chapters removed, moved and put in
// show order, titles switched on and off, and title templates chosen.

namespace GM
{
    /** A chapter removed with its pictures, by its label. */
    juce::String chapterRemovedMessage (const juce::String& label, int pictures);

    /** A chapter removed with its pictures kept, by its label; `pictures` it had. */
    juce::String chapterRemovedKeepingPicturesMessage (const juce::String& label, int pictures);

    /** A chapter moved, by its label and its name when it has one. */
    juce::String chapterMovedMessage (const juce::String& label, const juce::String& name);

    /** The chapters put in show order. */
    juce::String showOrderMessage();

    /** A chapter's titles switched on for every picture, or off. */
    juce::String allTitlesMessage (const juce::String& label, bool on);

    /** A chapter's titles switched to by picture, or off. */
    juce::String byPictureMessage (const juce::String& label, bool byPicture);

    /** A picture's own title asked for in a chapter that is not titled by picture. */
    juce::String byPictureFirstMessage (const juce::String& label);

    /** A title switched on while the titles are off on the top bar. */
    juce::String titlesOffOnTopBarMessage();

    /** The title switched on or off on `pictures` pictures. */
    juce::String titleShownMessage (size_t pictures, bool on);

    /** The template gallery opened for the stage; what to do with a template. */
    juce::String templateGalleryMessage (bool hasSlides);

    /** A template chosen from the gallery, with its name as the table writes it. */
    juce::String templatePickedMessage (const TplInfo& info);

    /** A title's template removed. */
    juce::String templateRemovedMessage();

    /** A template put on a title, with where it went (ChapterEdits' placeTemplate). */
    juce::String templatePlacedMessage (const TplInfo& info, const juce::String& where);
}
