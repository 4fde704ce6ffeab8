#include "showfile/ArchiveWriter.h"
#include "showfile/SaveFits.h"
#include "showfile/ShowInstall.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

// What the program opens, it can save: a show read within the reader's limits
// is written within them again, under any file name, however the file gave
// its texts and however few keys it gave its slides and chapters. A show that
// would be written past them is refused when it is opened. The limits are
// small here, so that the files are.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    juce::String repeated (juce::juce_wchar c, int times)
    {
        return juce::String::repeatedString (juce::String::charToString (c), times);
    }

    TEST (SaveFits, WhatOpensWithinTheLimitsIsSavedWithinThem)
    {
        ReadLimits limits;
        limits.jsonBytes = 256 << 10;

        const juce::String picture = R"("files": ["files/0_a.png"])";
        const auto slides = [] (const juce::String& slide, int count)
        {
            juce::StringArray all;
            for (int i = 0; i < count; ++i)
                all.add (slide);
            return "[" + all.joinIntoString (",") + "]";
        };
        struct Case
        {
            const char* name;
            juce::String json;
            ReadStatus expected;
        };
        const Case cases[] = {
            // Texts that the writer once wrote in more bytes than they were read in.
            { "line and paragraph ends, raw", "{" + picture + R"(, "slides": [{"file": 0, "notes": ")"
                                                  + repeated (0x2028, 40000) + repeated (0x2029, 40000) + "\"}]}", ReadStatus::ok },
            { "DEL characters, raw", "{" + picture + R"(, "slides": [{"file": 0, "notes": ")" + repeated (0x7f, 200000) + "\"}]}", ReadStatus::ok },
            { "escapes of characters that need none", "{" + picture + R"(, "slides": [{"file": 0, "name": ")"
                                                          + juce::String::repeatedString ("\\u00e9\\ud83d\\ude00\\/", 10000) + "\"}]}", ReadStatus::ok },
            // Slides and chapters given with few keys are written with all of them.
            { "slides given as {}", "{" + picture + ", \"slides\": " + slides ("{}", 300) + "}", ReadStatus::ok },
            { "more slides given as {} than fit", "{" + picture + ", \"slides\": " + slides ("{}", 1000) + "}", ReadStatus::failed },
            { "slides given as {} and a long note", "{" + picture + ", \"slides\": [{\"notes\": \"" + juce::String::repeatedString ("n", 60000)
                                                        + "\"}, " + slides ("{}", 299).substring (1) + "}", ReadStatus::failed },
            { "chapters given by their ids", [] {
                  juce::StringArray chapters;
                  for (int i = 1; i <= 300; ++i)
                      chapters.add ("{\"id\": " + juce::String (i) + "}");
                  return "{\"chapters\": [" + chapters.joinIntoString (",") + "]}";
              }(), ReadStatus::ok },
            { "more chapters than fit", [] {
                  juce::StringArray chapters;
                  for (int i = 1; i <= 1000; ++i)
                      chapters.add ("{\"id\": " + juce::String (i) + "}");
                  return "{\"chapters\": [" + chapters.joinIntoString (",") + "]}";
              }(), ReadStatus::failed },
            { "points given without space", "{" + picture + ", \"slides\": [{\"file\": 0, \"points\": ["
                                                + juce::String::repeatedString ("\"\",", 30000) + "\"\"]}]}", ReadStatus::failed },
        };

        T::TempFolder folder;
        const auto png = folder.file ("a.png");
        ASSERT_TRUE (T::writePicture (png, T::solidImage (4, 4, juce::Colours::red)));
        // The longest name a file may have, each byte of it escaped in six.
        const auto worstName = repeated (0x01, 255);

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto file = folder.file ("show.glimmerly");
            ASSERT_TRUE (writeShowArchive (file, { png }, c.json.toStdString()).ok);
            ASSERT_LE ((juce::int64) c.json.getNumBytesAsUTF8(), limits.jsonBytes) << "the file is within the limits";

            const auto read = readShowFile (file, folder.file ("Shows"), limits);
            EXPECT_EQ ((int) read.status, (int) c.expected);
            if (read.status != ReadStatus::ok)
                continue;

            Show show;
            installOpenedShow (show, *read.opened, file);
            juce::Array<juce::File> files;
            const auto saved = showJsonText (show, files, worstName);
            EXPECT_EQ (showJsonRefusal (saved, (juce::int64) saved.getNumBytesAsUTF8(), limits), juce::String());

            // And it reads back as it was.
            const auto again = parseShowJson (saved, limits.jsonDepth);
            ASSERT_EQ (again["slides"].size(), (int) show.slides.size());
            for (int i = 0; i < (int) show.slides.size(); ++i)
            {
                EXPECT_EQ (again["slides"][i]["notes"].toString(), show.slides[(size_t) i].notes);
                EXPECT_EQ (again["slides"][i]["name"].toString(), show.slides[(size_t) i].name);
            }
            EXPECT_EQ (again["showName"].toString(), worstName);
        }
    }
}
