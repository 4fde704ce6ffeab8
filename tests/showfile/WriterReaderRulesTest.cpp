/*
 * Three tests go from one rule to the whole path: withinBytes alone on single names, then a show
 * turned into JSON and a file list by showJsonText, packed by writeShowArchive and opened again by
 * readShowFile, then texts that writeShowArchive has to turn down while an earlier file stays as
 * it was. Name lengths are counted in UTF-8 bytes, not in characters. The last checks call
 * readerRefusal directly, where an empty answer means accepted.
 */
#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

// The writer never leaves a show file that the reader would refuse: entry
// names fit the reader's bound, and what was written is checked with the
// reader's own rules before it replaces anything.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    TEST (WriterReaderRules, NamesAreCutToTheBoundKeepingTheExtension)
    {
        const auto e = juce::String::fromUTF8 ("\xc3\xa9");     // two bytes in UTF-8
        // With bound 9 the accented name of 6 + 4 bytes has 5 left beside ".png": two whole
        // characters, 8 bytes in all. With bound 7 it has 3 left, so one character stays.
        const std::tuple<juce::String, int, juce::String> cases[] = {
            { "beach.jpg", 255, "beach.jpg" },
            { "beach.jpg", 9, "beach.jpg" },
            { "beach.jpg", 8, "beac.jpg" },
            { e + e + e + ".png", 9, e + e + ".png" },
            { e + e + e + ".png", 7, e + ".png" },             // never half a character
            { "noextension", 5, "noext" },
            { ".hidden", 4, ".hid" },
            { "a." + juce::String::repeatedString ("x", 20), 10, "a.xxxxxxxx" },   // no room for the name: cut whole
        };
        for (auto& [name, bound, expected] : cases)
        {
            const auto cut = withinBytes (name, bound);
            EXPECT_EQ (cut, expected) << name << " within " << bound;
            // An upper limit, not an exact length: the two accented cases end one byte short of
            // their bound.
            EXPECT_LE ((int) cut.getNumBytesAsUTF8(), bound);
        }
    }

    TEST (WriterReaderRules, MediaWithTheLongestNamesSaveAndOpen)
    {
        T::TempFolder folder;
        // 255 bytes, the longest name a Linux file may have: with "12_" in
        // front inside the archive, the reader would refuse it whole.
        const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 100)
                          + juce::String::repeatedString ("x", 51) + ".png";
        // 100 characters of two bytes, 51 of one and 4 for ".png".
        ASSERT_EQ (name.getNumBytesAsUTF8(), 255u);
        const auto picture = folder.file (name);
        ASSERT_TRUE (T::writePicture (picture, T::solidImage (16, 12, juce::Colours::red)));

        Show show;
        // Thirteen slides give the last one index 12 and so the three-byte prefix "12_", which
        // takes the name to 258 bytes. The other twelve name pictures that are not on disk.
        for (int i = 0; i < 13; ++i)
        {
            Slide s;
            s.file = i == 12 ? picture : folder.file ("gone " + juce::String (i) + ".png");
            show.slides.push_back (s);
        }
        juce::Array<juce::File> files;
        const auto json = showJsonText (show, files, "Long").toStdString();
        const auto target = folder.file ("Long.glimmerly");
        const auto written = writeShowArchive (target, files, json);
        ASSERT_TRUE (written.ok) << written.problem;

        const auto entry = T::pythonZipView (target)[0]["name"].toString();
        EXPECT_TRUE (entry.startsWith ("files/12_")) << entry;
        EXPECT_TRUE (entry.endsWith (".png")) << entry;
        EXPECT_LE ((int) entry.fromFirstOccurrenceOf ("/", false, false).getNumBytesAsUTF8(), 255);

        const auto read = readShowFile (target, folder.file ("Shows"));
        ASSERT_EQ (read.status, ReadStatus::ok);
        ASSERT_EQ (read.opened->slides.size(), 13u);
        // The colour shows that the slide still finds its picture under the shortened entry name.
        EXPECT_EQ (T::colourAt (GM::fullPicture (read.opened->slides[12]), 5, 5), "red");
    }

    TEST (WriterReaderRules, TextsTheReaderWouldRefuseAreNeverWritten)
    {
        T::TempFolder folder;
        const auto target = folder.file ("Kept.glimmerly");
        // A good file comes first, so that each refusal below has something it could damage.
        ASSERT_TRUE (writeShowArchive (target, {}, "{\"slides\": [], \"files\": []}").ok);
        const auto before = T::sha256Of (target);

        const std::pair<const char*, std::string> cases[] = {
            { "nesting past the reader's depth", std::string (100, '[') + std::string (100, ']') },
            { "slides of the wrong type", R"({"slides": 5, "files": []})" },
            { "no JSON", "{\"slides\": [" },
        };
        for (auto& [why, json] : cases)
        {
            const auto written = writeShowArchive (target, {}, json);
            EXPECT_FALSE (written.ok) << why;
            EXPECT_EQ (T::sha256Of (target), before) << why;
            // Also no half-written file left beside the old one.
            EXPECT_EQ (T::namesIn (folder.folder).joinIntoString ("|"), "Kept.glimmerly") << why;
        }

        EXPECT_EQ (readerRefusal ({ "files/0_" + juce::String::repeatedString ("x", 260), "show.json" }, "{}", 2),
                   "the reader refuses the entry name files/0_" + juce::String::repeatedString ("x", 260));
        EXPECT_EQ (readerRefusal ({ "show.json" }, "{}", 2), "");
        // Same names and text as the accepted call above; only the last argument differs.
        EXPECT_EQ (readerRefusal ({ "show.json" }, "{}", 2, { 1, 64, 500000, -1 }), "show.json is larger than the reader takes");
    }
}
