#pragma once

#include <juce_graphics/juce_graphics.h>

// Names and small texts shared by the show archive's writer and reader.

namespace GM
{
    /** The extension of show files, without the dot. */
    inline const juce::String showFileExtension { "glimmerly" };

    /** The file's name, without the leading "digits_" prefix that an archive's
        entry name adds, so that saving an opened show again does not pile up
        prefixes ("12_beach.jpg" gives "beach.jpg"; "_x.png" and "a1_x.png" stay). */
    juce::String cleanFileName (const juce::File& file);

    /** A name part that is safe inside an entry name: "\", "/" and control
        characters become "_", so that no reader takes it for a folder. */
    juce::String safeEntryPart (const juce::String& name);

    /** The longest part of an entry name, in UTF-8 bytes, that the reader
        takes (and that a Linux file name may have). */
    constexpr int maxNamePartBytes = 255;

    /** The name cut to at most maxBytes of UTF-8, at a character's edge,
        keeping its extension when the extension leaves room for some of the name. */
    juce::String withinBytes (const juce::String& name, int maxBytes);

    /** The archive entry of a media file: "files/<index>_<clean name>", the
        part after "files/" cut to maxNamePartBytes. */
    juce::String mediaEntryName (int index, const juce::File& file);

    /** A colour as its ARGB value in lower-case hex without leading zeros. */
    juce::String colourText (juce::Colour colour);

    /** The colour of a colour text: the text's hex digits in order, others
        skipped, the last eight kept. */
    juce::Colour colourFromText (const juce::String& text);

    /** The folder a new show is offered in: the user's documents folder as
        XDG names it when it exists, else the home folder. */
    juce::File defaultShowFolder();

    /** A show file beside file that does not exist yet: its name with " 2",
        " 3" and so on before the extension, cut to fit a file name. */
    juce::File freeSiblingName (const juce::File& file);

    /** What a typed save name becomes: a name without the show extension has
        its last extension replaced by it ("Summer.final" -> "Summer.glimmerly"). */
    juce::File withShowExtension (const juce::File& chosen);
}
