/*
 * Makes the names that media get inside an archive and that show files get on disk. mediaEntryName
 * chains three helpers: the old number goes first, then unsafe characters are replaced, and the
 * cut comes last, because only then is the final byte length known. Limits count UTF-8 bytes,
 * while the strings are cut by characters.
 */
#include "showfile/ShowFileNames.h"

namespace GM
{
    juce::String cleanFileName (const juce::File& file)
    {
        const auto name = file.getFileName();
        const auto underscore = name.indexOfChar ('_');

        // An underscore at 0 must be ruled out, since containsOnly is true for empty text. One
        // prefix goes per call: "1_2_x.jpg" gives "2_x.jpg".
        if (underscore > 0 && name.substring (0, underscore).containsOnly ("0123456789"))
            return name.substring (underscore + 1);

        return name;
    }

    juce::String safeEntryPart (const juce::String& name)
    {
        juce::String out;
        out.preallocateBytes (name.getNumBytesAsUTF8());

        for (auto p = name.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // Covers both control ranges, below 0x20 and 0x80 to 0x9f, and delete (0x7f).
            const bool bad = c == '/' || c == '\\' || c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
            out += bad ? juce::juce_wchar ('_') : c;
        }

        return out;
    }

    namespace
    {
        /** The longest start of text within maxBytes of UTF-8. */
        juce::String headWithin (const juce::String& text, int maxBytes)
        {
            int bytes = 0, chars = 0;
            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++chars)
            {
                bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance());
                // Leaving here skips the loop's ++chars, so the character that went over is not
                // counted: "aé" within 2 bytes gives "a".
                if (bytes > maxBytes)
                    break;
            }
            return text.substring (0, chars);
        }
    }

    juce::String withinBytes (const juce::String& name, int maxBytes)
    {
        if ((int) name.getNumBytesAsUTF8() <= maxBytes)
            return name;

        const auto dot = name.lastIndexOfChar ('.');
        const auto extension = dot > 0 ? name.substring (dot) : juce::String();
        // "holiday.jpg" within 10 bytes leaves 6 for the stem and becomes "holida.jpg". With no
        // room left, the whole name is cut from its end and the extension gets no special care.
        const auto room = maxBytes - (int) extension.getNumBytesAsUTF8();
        if (extension.isNotEmpty() && room > 0)
            return headWithin (name.substring (0, dot), room) + extension;

        return headWithin (name, maxBytes);
    }

    juce::String mediaEntryName (int index, const juce::File& file)
    {
        // The prefix counts towards the limit: "12_" takes 3 bytes and leaves 252 for the name.
        const auto prefix = juce::String (index) + "_";
        return "files/" + prefix + withinBytes (safeEntryPart (cleanFileName (file)),
                                                maxNamePartBytes - (int) prefix.getNumBytesAsUTF8());
    }

    juce::String colourText (juce::Colour colour)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%x", (unsigned) colour.getARGB());
        return buffer;
    }

    juce::Colour colourFromText (const juce::String& text)
    {
        // Leading zeros that colourText drops do no harm: "ff0000" reads back as 0x00ff0000, with
        // alpha 0.
        return juce::Colour::fromString (text);
    }

    juce::File defaultShowFolder()
    {
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

        if (documents.isDirectory())
            return documents;

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::File freeSiblingName (const juce::File& file)
    {
        const auto extension = file.getFileExtension();
        for (int n = 2;; ++n)
        {
            const auto tail = " " + juce::String (n) + extension;
            // Cut anew for each number, as the tail grows by a byte from " 9" to " 10".
            const auto stem = withinBytes (file.getFileNameWithoutExtension(), maxNamePartBytes - (int) tail.getNumBytesAsUTF8());
            const auto candidate = file.getSiblingFile (stem + tail);
            // exists() follows links, so a link whose target is gone would look free without the
            // second test.
            if (! candidate.exists() && ! candidate.isSymbolicLink())
                return candidate;
        }
    }

    juce::File withShowExtension (const juce::File& chosen)
    {
        // Case is ignored and the name stays as typed, so "Summer.GLIMMERLY" is not changed.
        if (chosen.getFileExtension().equalsIgnoreCase ("." + showFileExtension))
            return chosen;

        const auto name = chosen.getFileName();
        const auto dot = name.lastIndexOfChar ('.');
        const auto stem = dot >= 0 ? name.substring (0, dot) : name;

        return chosen.getSiblingFile (stem + "." + showFileExtension);
    }
}
