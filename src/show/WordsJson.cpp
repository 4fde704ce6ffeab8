#include "show/Tables.h"
#include "show/JsonString.h"
#include "show/Show.h"

// The words of a template title and the JSON text the template layers get.
// JUCE's own JSON writer writes non-ASCII as \uXXXX and some control
// characters invalidly, and these words end up inside page scripts, so the
// text is written by our own string writer: every word stays one JSON string
// whatever it holds.

namespace GM
{
    juce::StringPairArray tplWords (const Show& show, int slide, const TextLook& look)
    {
        juce::StringPairArray words (true);
        auto* info = tplById (look.templateId);
        if (info == nullptr)
            return words;

        juce::StringArray codes;
        codes.addTokens (info->codes, ",", "");
        for (auto& code : codes)
        {
            if (code.isEmpty())
                continue;
            auto word = show.titleText (slide, look, code);
            if (word.isNotEmpty())
                words.set (code, word);
        }
        return words;
    }

    juce::String wordsJson (const juce::StringPairArray& words)
    {
        auto& keys = words.getAllKeys();
        auto& values = words.getAllValues();
        if (keys.isEmpty())
            return "{}";

        std::string out = "{";
        for (int i = 0; i < keys.size(); ++i)
        {
            if (i > 0)
                out += ", ";
            appendJsonString (out, keys[i]);
            out += ": ";
            appendJsonString (out, values[i]);
        }
        out += '}';
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }
}
