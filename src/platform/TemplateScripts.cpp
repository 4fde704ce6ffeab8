/*
 * Builds the calls on the page's H object as plain text, and reads the page's answers back into
 * C++ values. Outgoing words are parsed and written anew by safeWords, numbers go through number()
 * and the motion through motionWord(), so the arguments keep their form as script whatever the
 * caller passes. The readers check an answer's type before using it and return nothing, or false,
 * when it does not fit.
 */
#include "platform/TemplateScripts.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace GM::Platform::TemplateScripts
{
    namespace
    {
        // The words end up inside a script, so every text is written as one
        // JSON string: quotes, backslashes, control characters and the two
        // line separators that older script parsers take for line ends are
        // escaped, and what is no valid character becomes U+FFFD.
        void appendQuoted (juce::String& out, const juce::String& text)
        {
            out << '"';
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                // Goes by whole code points, not bytes, so the tests below see a character such as
                // U+2028 as one value.
                auto u = (uint32_t) p.getAndAdvance();
                switch (u)
                {
                    case '"':  out << "\\\""; break;
                    case '\\': out << "\\\\"; break;
                    case '\n': out << "\\n"; break;
                    case '\r': out << "\\r"; break;
                    case '\t': out << "\\t"; break;
                    case '\b': out << "\\b"; break;
                    case '\f': out << "\\f"; break;
                    default:
                        if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
                            out << "\\u" << juce::String::toHexString ((int) u).paddedLeft ('0', 4);
                        else if ((u >= 0xd800 && u <= 0xdfff) || u > 0x10ffff)
                            out << "\\ufffd";
                        else
                            out << juce::String::charToString ((juce::juce_wchar) u);
                }
            }
            out << '"';
        }

        juce::String call (const char* name, const juce::StringArray& args)
        {
            return juce::String ("H.") + name + "(" + args.joinIntoString (",") + ")";
        }
    }

    juce::String number (double value)
    {
        // The stream would print "inf" or "nan", which are no numbers in a script.
        if (! std::isfinite (value))
            value = 0;

        std::ostringstream out;
        // Under a locale with a decimal comma, 0.5 would come out as "0,5" and be read as two
        // arguments.
        out.imbue (std::locale::classic());
        // Six digits round larger values: 1234567 becomes 1.23457e+06, which a script still reads
        // as a number.
        out << std::setprecision (6) << value;   // the "%g" form
        return out.str();
    }

    juce::String motionWord (const juce::String& motion)
    {
        // play() puts the result between single quotes without escaping it, so nothing but these
        // three fixed words may come out.
        if (motion == "alive" || motion == "still")
            return motion;
        return "repeat";
    }

    juce::String safeWords (const juce::String& wordsJson)
    {
        juce::var parsed;
        // Arrays, bare values and broken JSON all end here, and the page still gets an object to
        // read.
        if (! juce::JSON::parse (wordsJson, parsed) || parsed.getDynamicObject() == nullptr)
            return "{}";

        auto& properties = parsed.getDynamicObject()->getProperties();
        if (properties.isEmpty())
            return "{}";

        // The same spacing as the program's own words writer, so its texts
        // pass unchanged.
        juce::String out ("{");
        for (int i = 0; i < properties.size(); ++i)
        {
            if (i > 0)
                out << ", ";
            appendQuoted (out, properties.getName (i).toString());
            out << ": ";
            // Values become strings whatever their type: {"a":5} turns into {"a": "5"}.
            appendQuoted (out, properties.getValueAt (i).toString());
        }
        return out + "}";
    }

    juce::String play (int templateId, const juce::String& wordsJson, float hold, float size,
                       float offX, float offY, const juce::String& motion, float total)
    {
        // The order of the arguments is the page's calling convention; the first six are those of
        // still().
        return call ("play", { juce::String (templateId), safeWords (wordsJson), number (hold), number (size),
                               number (offX), number (offY), "'" + motionWord (motion) + "'", number (total) });
    }

    juce::String move (float size, float offX, float offY)
    {
        return call ("move", { number (size), number (offX), number (offY) });
    }

    juce::String still (int templateId, const juce::String& wordsJson, float hold, float size,
                        float offX, float offY)
    {
        return call ("still", { juce::String (templateId), safeWords (wordsJson), number (hold), number (size),
                                number (offX), number (offY) });
    }

    juce::String box()   { return "H.box()"; }
    juce::String fade()  { return "H.fade()"; }
    juce::String tv()    { return "H.tv()"; }
    juce::String clear() { return "H.clear()"; }
    juce::String at (double seconds) { return "H.at(" + number (seconds) + ")"; }

    juce::String gallery (const juce::String& wordsJson)
    {
        return call ("gallery", { safeWords (wordsJson) });
    }

    juce::String cursorAt (juce::Point<float> at)
    {
        // Page pixels are CSS pixels times the page's pixel ratio; cursor is
        // inherited, so a tile's inner parts answer the tile's own cursor.
        return "(function(){var r=window.devicePixelRatio||1,e=document.elementFromPoint(" + number (at.x)
             + "/r," + number (at.y) + "/r);return e?getComputedStyle(e).cursor:''})()";
    }

    bool readPointer (const juce::var& answer)
    {
        return answer.isString() && answer.toString() == "pointer";
    }

    // Makes the script's value a plain 0 instead of whatever the call returns.
    juce::String sent (const juce::String& script) { return script + "; 0"; }

    std::optional<juce::Rectangle<float>> readBox (const juce::var& answer)
    {
        // box() is answered with JSON text, so an object that arrives already parsed is refused.
        if (! answer.isString())
            return {};

        juce::var parsed;
        if (! juce::JSON::parse (answer.toString(), parsed) || parsed.getDynamicObject() == nullptr)
            return {};

        auto get = [&parsed] (const char* name) { return (float) (double) parsed.getProperty (name, 0); };
        return juce::Rectangle<float> (get ("x"), get ("y"), get ("w"), get ("h"));
    }

    std::optional<int> readPick (const juce::var& message)
    {
        auto* object = message.getDynamicObject();
        if (object == nullptr || ! object->hasProperty ("pick"))
            return {};

        auto pick = object->getProperty ("pick");
        // Booleans and numeric strings are refused, so "3" or true picks nothing.
        if (! (pick.isInt() || pick.isInt64() || pick.isDouble()))
            return {};

        // A number outside an int's range names no template.
        auto value = std::trunc ((double) pick);
        // Checked as a double, before the cast, because converting an out-of-range value to int is
        // undefined. Cutting comes first: 3.9 gives 3, and 2147483647.5 still fits.
        if (! std::isfinite (value) || value < std::numeric_limits<int>::min()
              || value > std::numeric_limits<int>::max())
            return {};
        return (int) value;
    }
}
