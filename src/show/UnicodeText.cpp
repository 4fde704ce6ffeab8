#include "show/UnicodeText.h"

#include <glib.h>

namespace GM
{
    juce::String upperCase (const juce::String& text)
    {
        if (text.isEmpty())
            return text;

        auto* upper = g_utf8_strup (text.toRawUTF8(), -1);
        auto result = juce::String (juce::CharPointer_UTF8 (upper));
        g_free (upper);
        return result;
    }

    juce::juce_wchar plainLetter (juce::juce_wchar c)
    {
        auto u = (gunichar) c;

        if (g_unichar_ismark (u))
            return 0;

        u = g_unichar_tolower (u);

        // A letter whose canonical decomposition is a base letter and accents
        // stands for its base; one that splits into several letters (a Hangul
        // syllable) stays whole.
        gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
        const auto count = g_unichar_fully_decompose (u, FALSE, parts, G_N_ELEMENTS (parts));
        bool onlyAccents = count > 1;
        for (gsize i = 1; i < count; ++i)
            onlyAccents = onlyAccents && g_unichar_ismark (parts[i]);
        if (onlyAccents)
            u = parts[0];

        return g_unichar_isalnum (u) ? (juce::juce_wchar) u : (juce::juce_wchar) ' ';
    }
}
