#include "showfile/ShowFileNames.h"

namespace GM
{
    juce::String cleanFileName (const juce::File& file)
    {
        const auto name = file.getFileName();
        const auto underscore = name.indexOfChar ('_');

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
            const bool bad = c == '/' || c == '\\' || c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
            out += bad ? juce::juce_wchar ('_') : c;
        }

        return out;
    }

    juce::String mediaEntryName (int index, const juce::File& file)
    {
        return "files/" + juce::String (index) + "_" + safeEntryPart (cleanFileName (file));
    }

    juce::String colourText (juce::Colour colour)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%x", (unsigned) colour.getARGB());
        return buffer;
    }

    juce::Colour colourFromText (const juce::String& text)
    {
        return juce::Colour::fromString (text);
    }

    juce::File defaultShowFolder()
    {
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

        if (documents.isDirectory())
            return documents;

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::File withShowExtension (const juce::File& chosen)
    {
        if (chosen.getFileExtension().equalsIgnoreCase ("." + showFileExtension))
            return chosen;

        const auto name = chosen.getFileName();
        const auto dot = name.lastIndexOfChar ('.');
        const auto stem = dot >= 0 ? name.substring (0, dot) : name;

        return chosen.getSiblingFile (stem + "." + showFileExtension);
    }
}
