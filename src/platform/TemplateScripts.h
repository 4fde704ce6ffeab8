#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

// The script texts the template layers send to the title page, and the readers
// of what the page sends back. Nothing here needs a web engine.

namespace GM::Platform::TemplateScripts
{
    /** A number as the page reads it: at most six significant digits, "." as
        the separator whatever the locale, exponent form for very small or large
        values; NaN and infinities become 0, which no script can trip over. */
    juce::String number (double value);

    /** "alive" and "still" as they are (case matters); anything else "repeat". */
    juce::String motionWord (const juce::String& motion);

    /** The words object rewritten so that it can only be data inside a script:
        the keys and values of a JSON object, every one as an escaped string;
        "{}" for text that is not a JSON object. */
    juce::String safeWords (const juce::String& wordsJson);

    juce::String play (int templateId, const juce::String& wordsJson, float hold, float size,
                       float offX, float offY, const juce::String& motion, float total);
    juce::String move (float size, float offX, float offY);
    juce::String still (int templateId, const juce::String& wordsJson, float hold, float size,
                        float offX, float offY);
    juce::String box();
    juce::String fade();
    juce::String tv();
    juce::String clear();
    juce::String gallery (const juce::String& wordsJson);
    /** Poses the playing title as if it had played for so many seconds. */
    juce::String at (double seconds);

    /** Asks for the mouse cursor the page sets (its CSS cursor) at a point in
        page pixels; the page answers the cursor's name, empty where there is
        nothing. */
    juce::String cursorAt (juce::Point<float> at);

    /** Whether the page's answer to cursorAt asks for the pointing hand. */
    bool readPointer (const juce::var& answer);

    /** What is evaluated for every call but the measuring one. */
    juce::String sent (const juce::String& script);

    /** The box the page answers to box(): a string of JSON whose top level is
        an object; its x, y, w and h as numbers (missing ones 0). Nothing for
        any other answer. */
    std::optional<juce::Rectangle<float>> readBox (const juce::var& answer);

    /** The template id of a pick message: an object whose "pick" is a number,
        cut towards zero. Nothing for any other message. */
    std::optional<int> readPick (const juce::var& message);
}
