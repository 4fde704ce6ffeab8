#include "show/Show.h"
#include "show/UnicodeText.h"

#include <algorithm>

// The order in which a show plays named folders and chapters, from English
// and Spanish words: opening, body (numbered names by number), ending, credits.
// Everything here is independent of the C library's locale: the C locale on
// Linux neither lower-cases nor recognises letters beyond ASCII, so letters of
// every script are lower-cased, stripped of accents and told from the rest by
// their Unicode classes (show/UnicodeText).

namespace GM
{
    namespace
    {
        struct WordLists
        {
            juce::StringArray first {
                "opening", "opener", "intro", "introduction", "introduccion", "beginning", "begin",
                "start", "prologue", "prologo", "overture", "prelude", "preludio", "welcome",
                "bienvenida", "bienvenidos", "apertura", "inicio", "comienzo", "entrada", "preshow" };
            juce::StringArray end {
                "ending", "end", "outro", "closing", "closer", "finale", "final", "epilogue",
                "epilogo", "goodbye", "bye", "cierre", "fin", "despedida", "conclusion", "afterword" };
            juce::StringArray last {
                "credits", "credit", "creditos", "thanks", "thank", "gracias", "agradecimientos",
                "acknowledgements" };
            // Part words that may stand before a number, tried in this order.
            juce::StringArray keys {
                "scene", "chapter", "part", "act", "song", "track", "set", "section", "round", "day",
                "episode", "escena", "capitulo", "parte", "acto", "cancion", "tema", "seccion", "dia",
                "episodio" };
        };

        const WordLists& lists()
        {
            static const WordLists table;
            return table;
        }

        juce::StringArray wordsOf (const juce::String& name)
        {
            juce::StringArray words;
            words.addTokens (Show::plainWords (name), " ", "");
            return words;
        }

        // Only the digits 0-9; an empty word counts and reads as 0.
        bool allDigits (const juce::String& word)
        {
            return word.containsOnly ("0123456789");
        }

        double digitsValue (const juce::String& digits)
        {
            return digits.isEmpty() ? 0.0 : digits.getDoubleValue();
        }
    }

    juce::String Show::plainWords (const juce::String& text)
    {
        juce::String plain;
        plain.preallocateBytes (text.getNumBytesAsUTF8());
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (auto c = plainLetter (p.getAndAdvance()))
                plain += c;
        return plain;
    }

    int Show::showPlace (const juce::String& name)
    {
        auto& l = lists();
        int place = 1;
        for (auto& word : wordsOf (name))
        {
            if (l.last.contains (word))
                return 3;
            if (l.end.contains (word))
                place = 2;
            else if (place == 1 && (l.first.contains (word) || word.startsWith ("intro")))
                place = 0;
        }
        return place;
    }

    double Show::showNumber (const juce::String& name)
    {
        auto words = wordsOf (name);
        if (words.isEmpty())
            return -1;
        if (allDigits (words[0]))
            return digitsValue (words[0]);

        auto& keys = lists().keys;
        for (int i = 0; i + 1 < words.size(); ++i)
            if (keys.contains (words[i]) && allDigits (words[i + 1]))
                return digitsValue (words[i + 1]);

        for (auto& word : words)
            for (auto& key : keys)
                if (word.length() > key.length() && word.startsWith (key)
                    && allDigits (word.substring (key.length())))
                    return digitsValue (word.substring (key.length()));
        return -1;
    }

    std::vector<int> Show::showOrder (const juce::StringArray& names)
    {
        std::vector<int> parts[4];
        for (int i = 0; i < names.size(); ++i)
            parts[showPlace (names[i])].push_back (i);

        // Numbered body names trade places among themselves in number order;
        // unnumbered ones keep theirs.
        auto& body = parts[1];
        std::vector<size_t> slots;
        std::vector<std::pair<double, int>> numbered;
        for (size_t k = 0; k < body.size(); ++k)
        {
            auto number = showNumber (names[body[k]]);
            if (number >= 0)
            {
                slots.push_back (k);
                numbered.push_back ({ number, body[k] });
            }
        }
        std::stable_sort (numbered.begin(), numbered.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < slots.size(); ++k)
            body[slots[k]] = numbered[k].second;

        std::vector<int> order;
        order.reserve ((size_t) names.size());
        for (auto& part : parts)
            order.insert (order.end(), part.begin(), part.end());
        return order;
    }
}
