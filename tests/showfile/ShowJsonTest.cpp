/*
 * These tests pin down the text a save stores as show.json and the small conversions it is built
 * from. The first group checks file names, entry names and colours as plain input and output
 * pairs. The others build a TextLook or a Show, turn it into text and parse that again, with JUCE
 * or with Python, to compare values, key order and file indexes. showJsonText also fills the
 * caller's list of files, and the numbers in the text are positions in that list, so the tests
 * check the two together.
 */
#include "showfile/JsonText.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

// The text of show.json: names, colours, looks, the file list and every key in
// its order, checked against an independent JSON reader where it matters.

namespace
{
    using namespace GM;

    // Only digits at the very start that are followed by an underscore go, and only once: "0_0_a"
    // keeps its second "0_". A year counts as such a prefix too, so "2019_trip_day1.png" loses it.
    // A name that is nothing but a prefix becomes empty.
    TEST (ShowFileNames, CleanNameDropsOnlyADigitPrefix)
    {
        const std::pair<const char*, const char*> cases[] = {
            { "12_beach.jpg", "beach.jpg" }, { "2019_trip_day1.png", "trip_day1.png" },
            { "_x.png", "_x.png" }, { "a1_x.png", "a1_x.png" }, { "beach.jpg", "beach.jpg" },
            { "7_", "" }, { "0_0_a", "0_a" },
        };
        for (auto& [name, clean] : cases)
            EXPECT_EQ (cleanFileName (juce::File ("/tmp/x").getChildFile (name)), juce::String (clean)) << name;
    }

    // The old index is removed before the new one is put in front, so "3_beach.jpg" saved at index
    // 5 becomes "5_beach.jpg" and prefixes do not pile up from save to save. A backslash, which
    // some systems read as a folder separator, and control characters each become one underscore;
    // accented letters stay.
    TEST (ShowFileNames, EntryNamesCarryNoFolderOrControlCharacters)
    {
        const std::pair<juce::String, const char*> cases[] = {
            { "3_beach.jpg", "files/5_beach.jpg" },
            { "a\\b.png", "files/5_a_b.png" },
            { juce::String ("tab\there\x01.png"), "files/5_tab_here_.png" },
            { juce::String::fromUTF8 ("caf\xc3\xa9.png"), "files/5_caf\xc3\xa9.png" },
        };
        for (auto& [name, entry] : cases)
            EXPECT_EQ (mediaEntryName (5, juce::File ("/tmp").getChildFile (name)), juce::String::fromUTF8 (entry)) << name;
    }

    // Colours are written as hexadecimal alpha, red, green and blue without leading zeros, so full
    // transparency shortens the text: 0x0000abcd gives "abcd" and zero gives "0".
    TEST (ShowFileNames, ColourTextRoundTrips)
    {
        EXPECT_EQ (colourText (juce::Colour (0xffffffff)), "ffffffff");
        EXPECT_EQ (colourText (juce::Colour (0xffffd60a)), "ffffd60a");
        EXPECT_EQ (colourText (juce::Colour (0x00000000)), "0");
        EXPECT_EQ (colourText (juce::Colour (0x0000abcd)), "abcd");
        // Six digits set no alpha, so this colour is fully transparent and not opaque as it would
        // be in CSS. Of more than eight digits the last eight count, which drops the leading "12"
        // in the next case.
        EXPECT_EQ (colourFromText ("#ffd60a").getARGB(), 0x00ffd60au);
        EXPECT_EQ (colourFromText ("12ffffd60a").getARGB(), 0xffffd60au);
        EXPECT_EQ (colourFromText (colourText (juce::Colour (0x80123456))).getARGB(), 0x80123456u);
    }

    // Whatever follows the last dot is replaced, even if the user meant it as part of the name:
    // "Summer.final" loses "final". The show extension is recognised in any case and then left as
    // typed. A name that starts with its only dot is all extension, so ".hidden" keeps nothing of
    // its own.
    TEST (ShowFileNames, TypedNamesGetTheShowExtension)
    {
        const juce::File folder ("/tmp/shows");
        const std::pair<const char*, const char*> cases[] = {
            { "Summer.final", "Summer.glimmerly" }, { "Summer", "Summer.glimmerly" },
            { "Summer.GLIMMERLY", "Summer.GLIMMERLY" }, { ".hidden", ".glimmerly" },
            { "a.b.c", "a.b.glimmerly" },
        };
        for (auto& [typed, result] : cases)
            EXPECT_EQ (withShowExtension (folder.getChildFile (typed)), folder.getChildFile (result)) << typed;
    }

    TEST (ShowJsonLooks, LookRoundTripsWithKeysInOrder)
    {
        // Values unlike the defaults, so that a key lost on the way shows up as a default coming
        // back. The sizes are exact in binary, which lets them be compared with plain equality
        // after the trip through text.
        TextLook look;
        look.isTemplate = true;
        look.style = "lower";
        look.templateId = 17;
        look.colour = juce::Colour (0x80ff0000);
        look.size = 1.5f;
        look.offY = -0.25f;
        look.motion = "";
        look.words.set ("l1", "A");
        look.words.set ("S", "B");

        const auto v = lookToVar (look);
        juce::StringArray keys;
        for (auto& p : v.getDynamicObject()->getProperties())
            keys.add (p.name.toString());
        // The order is part of what is checked; a new key belongs in this list at the place where
        // it is written.
        EXPECT_EQ (keys.joinIntoString (","), "template,style,anim,templateId,font,colour,accent,size,offX,offY,motion,words");
        EXPECT_EQ (v["colour"].toString(), "80ff0000");

        // Goes through real text and back, since handing v straight to varToLook would skip the
        // writing and parsing of numbers and strings.
        const auto back = varToLook (juce::JSON::parse (juce::String (jsonText (v))));
        EXPECT_TRUE (back.isTemplate);
        EXPECT_EQ (back.style, "lower");
        EXPECT_EQ (back.templateId, 17);
        EXPECT_EQ (back.colour.getARGB(), 0x80ff0000u);
        EXPECT_EQ (back.size, 1.5f);
        EXPECT_EQ (back.offY, -0.25f);
        // An empty motion is a value of its own and must not turn into the default "repeat".
        EXPECT_EQ (back.motion, "");
        EXPECT_EQ (back.words.getAllKeys().joinIntoString (","), "l1,S");
        // Words are looked up without regard to case, although the keys keep the spelling they
        // were stored with.
        EXPECT_EQ (back.words["s"], "B");
    }

    // Each case holds one piece of JSON and the checks on the look read from it. A value that is
    // not an object, and an object without keys, both give the defaults. An empty style, anim or
    // font counts as missing, but an empty motion is kept.
    TEST (ShowJsonLooks, MissingAndOddKeysFallBack)
    {
        struct Case { const char* json; std::function<void (const TextLook&)> check; };
        // A templateId that is null reads as 0, while one that is missing or too large for an
        // integer gives 1. Sizes and offsets out of range are clamped, 1e30 to 10 and -1e9 to -10,
        // and text in place of an offset gives 0. Word keys that differ only in case are one key,
        // and the later value wins.
        const Case cases[] = {
            { "[1,2]", [] (const TextLook& l) { EXPECT_EQ (l.style, "title"); EXPECT_EQ (l.templateId, 1); } },
            { "{}", [] (const TextLook& l) {
                  EXPECT_EQ (l.style, "title"); EXPECT_EQ (l.anim, "fade"); EXPECT_EQ (l.font, "sys");
                  EXPECT_EQ (l.templateId, 1); EXPECT_EQ (l.colour.getARGB(), 0xffffffffu);
                  EXPECT_EQ (l.accent.getARGB(), 0xffffd60au); EXPECT_EQ (l.size, 1.0f); EXPECT_EQ (l.motion, "repeat"); } },
            { R"({"templateId": null})", [] (const TextLook& l) { EXPECT_EQ (l.templateId, 0); } },
            { R"({"colour": "#ffd60a"})", [] (const TextLook& l) { EXPECT_EQ (l.colour.getARGB(), 0x00ffd60au); } },
            { R"({"motion": ""})", [] (const TextLook& l) { EXPECT_EQ (l.motion, ""); } },
            { R"({"style": "", "anim": "", "font": ""})", [] (const TextLook& l) {
                  EXPECT_EQ (l.style, "title"); EXPECT_EQ (l.anim, "fade"); EXPECT_EQ (l.font, "sys"); } },
            { R"({"words": {"L1": "a", "l1": "b"}})", [] (const TextLook& l) {
                  EXPECT_EQ (l.words.size(), 1); EXPECT_EQ (l.words["l1"], "b"); } },
            { R"({"words": [1]})", [] (const TextLook& l) { EXPECT_EQ (l.words.size(), 0); } },
            { R"({"templateId": 1e20, "size": 1e30, "offX": -1e9, "offY": "x"})", [] (const TextLook& l) {
                  EXPECT_EQ (l.templateId, 1); EXPECT_EQ (l.size, 10.0f); EXPECT_EQ (l.offX, -10.0f); EXPECT_EQ (l.offY, 0.0f); } },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.json);
            c.check (varToLook (juce::JSON::parse (c.json)));
        }
    }

    TEST (ShowJsonText, EscapesWhatJsonNeedsAndKeepsTextExact)
    {
        auto o = juce::var (new juce::DynamicObject());
        // Holds a quote, a backslash, a slash, control characters, DEL, an accented letter, a
        // character past U+FFFF and the line separator U+2028. The writer has to escape some of
        // these and may leave others as they are; what counts is that the reader gets the same
        // text.
        const auto odd = juce::String::fromUTF8 ("q\"b\\s/\x01\x07\x1f\x7f \xc3\xa9 \xf0\x9f\x8e\xb5 \xe2\x80\xa8");
        o.getDynamicObject()->setProperty ("text", odd);
        // JSON has no NaN, so the writer puts 0 in its place.
        o.getDynamicObject()->setProperty ("nan", std::nan (""));
        o.getDynamicObject()->setProperty ("big", (juce::int64) 1 << 40);
        // Stored as a float and widened to a double when written, so the text shows the float's
        // exact neighbour 0.10000000149011612 and not 0.1.
        o.getDynamicObject()->setProperty ("x", 0.1f);
        const auto text = jsonText (o);

        // Python's json module is strict: it refuses raw control characters and
        // NaN. The text must come back exactly as it went in.
        GM::Test::TempFolder folder;
        const auto jsonFile = folder.file ("t.json"), expected = folder.file ("expected.txt");
        jsonFile.replaceWithData (text.data(), text.size());
        // No byte order mark and no change of line ends, so the file holds just the UTF-8 bytes of
        // the text that Python compares with.
        expected.replaceWithText (odd, false, false, nullptr);
        int code = 0;
        // Python's parser accepts NaN and Infinity unless parse_constant objects; the division by
        // zero raises an error there, and the exit code then fails the test. The comparison is
        // made inside Python so that the odd text need not survive the console output.
        const auto back = GM::Test::outputOf ({ GM::Test::python(), "-c",
            "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8'), parse_constant=lambda c: 1/0); "
            "e=open(sys.argv[2],encoding='utf-8',newline='').read(); "
            "print(d['text']==e, d['nan'], d['big'], d['x'])",
            jsonFile.getFullPathName(), expected.getFullPathName() }, &code);
        ASSERT_EQ (code, 0) << back << text;
        EXPECT_EQ (back.trim(), "True 0 1099511627776 0.10000000149011612") << text;
    }

    // The list grows in the order of first use: slide by slide, each with its main file and then
    // its extra ones, and the songs after them. IMG.jpg gets 0, doc.pdf 1, img.jpg 2 and tune.mp3
    // 3. Later uses repeat the number, whatever their page, and an empty file is written as -1
    // without taking a place in the list.
    TEST (ShowJsonFiles, IndexesFollowFirstUseAndPathsKeepTheirCase)
    {
        Show show;
        Slide a, b, c, d;
        a.file = juce::File ("/m/IMG.jpg");
        a.moreFiles = { juce::File ("/m/doc.pdf"), juce::File() };
        // Differs from the first slide's file only in case. On a file system that tells the two
        // apart they are different pictures, so they must not share an index.
        b.file = juce::File ("/m/img.jpg");
        c.file = juce::File ("/m/doc.pdf");
        c.page = 2;
        d.file = juce::File();
        show.slides = { a, b, c, d };
        Song song;
        song.file = juce::File ("/m/img.jpg");
        Song other;
        other.file = juce::File ("/m/tune.mp3");
        show.songs = { song, other };

        juce::Array<juce::File> files;
        const auto json = juce::JSON::parse (showJsonText (show, files, "x"));
        ASSERT_EQ (files.size(), 4);
        EXPECT_EQ (files[0], juce::File ("/m/IMG.jpg"));
        EXPECT_EQ (files[1], juce::File ("/m/doc.pdf"));
        EXPECT_EQ (files[2], juce::File ("/m/img.jpg"));
        EXPECT_EQ (files[3], juce::File ("/m/tune.mp3"));
        EXPECT_EQ ((int) json["slides"][0]["file"], 0);
        // The empty extra file stays in the list as -1; leaving it out would shift the extras that
        // follow it.
        EXPECT_EQ (juce::JSON::toString (json["slides"][0]["more"], true), "[1, -1]");
        EXPECT_EQ ((int) json["slides"][1]["file"], 2);
        EXPECT_EQ ((int) json["slides"][2]["file"], 1);
        EXPECT_EQ ((int) json["slides"][3]["file"], -1);
        EXPECT_EQ ((int) json["songs"][0]["file"], 2);
        EXPECT_EQ ((int) json["songs"][1]["file"], 3);
        EXPECT_EQ (juce::JSON::toString (json["files"], true),
                   R"(["files/0_IMG.jpg", "files/1_doc.pdf", "files/2_img.jpg", "files/3_tune.mp3"])");
        EXPECT_FALSE (json.hasProperty ("logo"));
    }

    TEST (ShowJsonFiles, EmptyShowWritesEmptyListsAndNoLogo)
    {
        Show show;
        juce::Array<juce::File> files;
        const auto json = juce::JSON::parse (showJsonText (show, files, "Empty"));
        for (auto key : { "slides", "songs", "chapters", "files" })
        {
            // Checked before the size, because a missing key also has size 0 in JUCE and would
            // pass for an empty list.
            ASSERT_TRUE (json[key].isArray()) << key;
            EXPECT_EQ (json[key].size(), 0) << key;
        }
        EXPECT_FALSE (json.hasProperty ("logo"));
        EXPECT_TRUE (files.isEmpty());
    }

    // The logo is left out only when it has no file. One whose picture could not be loaded still
    // has its path and settings, and dropping it here would lose it from the show at the next
    // save.
    TEST (ShowJsonFiles, ALogoThatDidNotLoadHereIsWrittenWithItsFile)
    {
        Show show;
        show.logo.file = juce::File ("/m/logo.png");     // opened from a file, its picture unreadable here
        show.logo.pos = "bl";
        juce::Array<juce::File> files;
        const auto json = juce::JSON::parse (showJsonText (show, files, "Logo"));
        ASSERT_EQ (files.size(), 1);
        EXPECT_EQ (files[0], show.logo.file);
        EXPECT_EQ ((int) json["logo"]["file"], 0);
        EXPECT_EQ (json["logo"]["pos"].toString(), "bl");
    }

    // fillShow sets values unlike the defaults and fills each of the lists, so every kind of
    // object appears in the text at least once and its keys can be listed.
    TEST (ShowJsonFiles, EveryKeyInOrderWithItsType)
    {
        GM::Test::TempFolder folder;
        GM::Test::ShowMedia media (folder.folder);
        Show show;
        GM::Test::fillShow (show, media);
        juce::Array<juce::File> files;
        const auto json = juce::JSON::parse (showJsonText (show, files, "Name"));

        // Gives the keys of an object in written order, each with a letter for its type, such as
        // "name:s,file:i". A type that fits none of the letters shows as "?", and a value that is
        // no object gives an empty text, so both fail the comparison with a readable message.
        auto keysOf = [] (const juce::var& v)
        {
            juce::StringArray keys;
            if (auto* o = v.getDynamicObject())
                for (auto& p : o->getProperties())
                    keys.add (p.name.toString() + ":" + (p.value.isString() ? "s" : p.value.isBool() ? "b"
                              : p.value.isArray() ? "a" : p.value.isObject() ? "o"
                              : (p.value.isInt() || p.value.isInt64()) ? "i" : p.value.isDouble() ? "n" : "?"));
            return keys.joinIntoString (",");
        };
        // A whole number written from a real reads back as an integer: "n" or "i" both say number.
        auto numbers = [] (juce::String k) { return k.replace (":n", ":#").replace (":i", ":#"); };

        // Readers of saved shows depend on these names and types. A key that is added, moved or
        // renamed has to be changed here as well.
        EXPECT_EQ (numbers (keysOf (json)), numbers (
            "app:s,version:s,showName:s,slides:a,look:s,brightness:n,contrast:n,saturation:n,warmth:n,lut:i,"
            "lutAmount:n,transition:s,transitionSeconds:n,autoPlay:b,loopShow:b,songs:a,loopMode:s,crossfade:n,"
            "songVolume:n,logo:o,chapters:a,chapterOrder:b,scenes:b,titlesOn:b,files:a"));
        EXPECT_EQ (numbers (keysOf (json["slides"][0])), numbers (
            "name:s,file:i,page:i,seconds:n,notes:s,fill:b,template:s,title:s,subtitle:s,points:a,more:a,"
            "chapter:i,titleMode:i,titleVis:i,ownTitle:o,video:b,videoSound:b,videoVolume:n,noLogo:b"));
        EXPECT_EQ (numbers (keysOf (json["songs"][0])), numbers ("file:i,name:s,start:n,end:n,playFor:n"));
        EXPECT_EQ (numbers (keysOf (json["logo"])), numbers ("file:i,on:b,pos:s,size:n,opacity:n,x:n,y:n"));
        // Compared without numbers, as the only number in a chapter is its id, which is always
        // whole.
        EXPECT_EQ (keysOf (json["chapters"][0]), "id:i,name:s,on:b,byPicture:b,title:o");

        EXPECT_EQ (json["app"].toString(), "GLIMMERLY");
        EXPECT_EQ (json["version"].toString(), "1.0.12");
        // The name comes from the argument of showJsonText, not from the show.
        EXPECT_EQ (json["showName"].toString(), "Name");
        EXPECT_EQ ((double) json["brightness"], 12.5);
        EXPECT_EQ ((float) (double) json["lutAmount"], 0.25f);
        EXPECT_TRUE ((bool) json["chapterOrder"]);
        EXPECT_EQ (json["slides"][0]["notes"].toString(), "Say \"hello\"\nthen wait");
        EXPECT_EQ (json["slides"][1]["ownTitle"]["colour"].toString(), "80123456");
        EXPECT_EQ (json["slides"][1]["ownTitle"]["words"]["l1"].toString(), juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x9c\x93"));
        // The logo comes last, after the songs. The extra picture of the first slide puts blue.jpg
        // ahead of the PDF, and the last slide, which shows it again, adds nothing. The picture on
        // disk is "12_red.png"; its own prefix gives way to the index.
        EXPECT_EQ (juce::JSON::toString (json["files"], true),
                   R"(["files/0_red.png", "files/1_blue.jpg", "files/2_pages.pdf", "files/3_tune.wav", "files/4_logo.png"])");
        EXPECT_EQ ((int) json["slides"][2]["file"], 2) << "two pages of one PDF share an index";
        EXPECT_EQ ((int) json["logo"]["file"], 4);
    }
}
