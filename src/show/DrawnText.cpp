/*
 * Walks the text character by character up to the limit, so the length of a huge text is never
 * measured.
 */
#include "show/DrawnText.h"

namespace GM
{
    juce::String drawnText (const juce::String& text, int lines)
    {
        const int most = std::max (1, lines) * mostDrawnInLine;
        auto p = text.getCharPointer();
        for (int i = 0; i < most; ++i)
            if (p.getAndAdvance() == 0)
                return text;
        // Exactly at the limit nothing was cut, so no ellipsis is added.
        if (p.isEmpty())
            return text;
        return juce::String (text.getCharPointer(), p) + juce::String::charToString ((juce::juce_wchar) 0x2026);
    }
}
