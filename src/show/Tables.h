#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Fixed tables named by the ids a show stores, with the small lookups shared by
// the stage, side panel, TV and title-template layers. Each table is made the
// first time it is asked for and stays as it is.

namespace GM
{
    class Show;
    struct TextLook;

    /** A slide layout (the value of Slide::layout). */
    struct Template
    {
        juce::String id;
        juce::String label;
        int photos = 0;         // pictures the layout shows
        bool title = false;     // has a title text
        bool subtitle = false;  // has a subtitle text
        bool points = false;    // has bullet points
    };

    /** One of the transitions Show::transition picks from. Rows carry no
        duration: every transition runs for Show::transitionSeconds. */
    struct Transition
    {
        juce::String id;
        juce::String label;
        juce::String description;
    };

    /** One of the animated title templates that the template page draws. */
    struct TplInfo
    {
        int id = 0;                 // 1..201
        juce::String name;          // display name, in capitals
        juce::String group;         // gallery group code
        juce::String description;   // one line for the operator
        juce::String codes;         // word codes joined by ",", empty for none;
                                    // a chapter title fills the first two
        float length = 0;           // running time in seconds
        float stillAt = 0;          // when the title stands complete
    };

    /** A word a title template asks for, stored under its code. */
    struct WordCode
    {
        juce::String code;          // one capital letter, case-sensitive
        juce::String label;         // what the word editors call it
        juce::String sample;        // what a template shows until it is typed; may be empty
    };

    /** A title font (the value of TextLook::font). */
    struct TitleFont
    {
        juce::String id;
        juce::String label;
        juce::String family;        // system family; empty for the built-in typeface
    };

    /** The ten slide layouts. */
    const std::vector<Template>& templates();

    /** The six transitions. */
    const std::vector<Transition>& transitions();

    /** The 201 animated title templates, row k holding id k + 1. */
    const std::vector<TplInfo>& tplList();

    /** The fifteen word codes of the title templates. */
    const std::vector<WordCode>& wordCodes();

    /** The twelve title fonts. */
    const std::vector<TitleFont>& titleFonts();

    /** The template with this id, or null. */
    const TplInfo* tplById (int id);

    /** The editor label of a word code (its row of wordCodes); an unknown code
        is its own label. Codes are case-sensitive. */
    juce::String tplLabel (const juce::String& code);

    /** The sample text of a word code; empty for an unknown code. */
    juce::String tplDefault (const juce::String& code);

    /** The words of a template title for a slide, keyed by word code (keys
        ignore case), in the template's code order; empty words are left out.
        A chapter title without typed words gets the chapter's label and name. */
    juce::StringPairArray tplWords (const Show& show, int slide, const TextLook& look);

    /** The words as one line of JSON, {"A": "Artist", "S": "Song"}, with the
        texts written as they are (UTF-8) and escaped so that any word stays a
        string inside a page script. */
    juce::String wordsJson (const juce::StringPairArray& words);
}
