/*
 * Every test turns a JSON literal into an OpenedShow with openedFrom and checks what becomes of a
 * Show when it is installed. No show file is read, and the paths serve only as names. The direct
 * road is installOpenedShow; one test also takes the two-step road, prepareOpenedShow and then
 * takeOverShow, and compares the results. Where a test sets fields on the Show beforehand, it
 * checks which of them opening replaces and which, such as the song id counter, carry on.
 */
#include "showfile/ShowInstall.h"
#include "showfile/ShowJson.h"

#include <gtest/gtest.h>

// The mapping of an opened show file onto the show, without a controller.

namespace
{
    // The file list makes 0 and 1 the valid values of "file" in the JSON: 0 is a song, 1 a logo.
    // Slides come from slideChapters and not from the JSON, so a test that needs chapters in use
    // asks for them here; 2 gives one slide in chapter 7 and then one in chapter 3.
    GM::OpenedShow openedFrom (const char* json, int slideChapters = 0)
    {
        GM::OpenedShow opened;
        opened.json = juce::JSON::parse (juce::String (json));
        opened.files = { juce::File ("/w/files/0_First song.mp3"), juce::File ("/w/files/1_logo.png") };
        for (int i = 0; i < slideChapters; ++i)
        {
            GM::Slide slide;
            slide.chapter = i == 0 ? 7 : 3;     // the slides name chapter 7 before chapter 3
            opened.slides.push_back (slide);
        }
        return opened;
    }

    TEST (ShowInstall, TheLoopModeComesFromTheFileOrItsOlderSwitch)
    {
        struct Case
        {
            const char* json;
            const char* loopMode;
        };

        // A "loopMode" that is present decides, even when empty, which gives "list". Only without
        // it does the older "songLoop" count, and with neither key the result is "song", the same
        // as for a true switch.
        const Case cases[] = {
            { R"({"loopMode": "off"})", "off" },
            { R"({"loopMode": ""})", "list" },
            { R"({"songLoop": false})", "off" },
            { R"({"songLoop": true})", "song" },
            { R"({})", "song" },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            GM::installOpenedShow (show, openedFrom (c.json), juce::File ("/x/A.glimmerly"));
            EXPECT_EQ (show.loopMode, c.loopMode) << c.json;
        }
    }

    TEST (ShowInstall, MissingValuesTakeTheirDefaultsAndBadOnesAreClamped)
    {
        GM::Show show;
        // State of the show that was open before. Both values refer to slides, so keeping them
        // would point into a slide list that has been replaced.
        show.picked = { 0 };
        show.onAir = 4;
        GM::installOpenedShow (show, openedFrom (R"({"brightness": 500, "songVolume": 3, "transitionSeconds": -2})"),
                               juce::File ("/x/Spring gala.glimmerly"));

        // Keys absent from the JSON, such as the look, the lut and the transition, take their
        // defaults. The three given values lie outside their ranges and land on the nearest limit:
        // 500 becomes 100, 3 becomes 1 and -2 becomes 0.
        EXPECT_EQ (show.grade.look, "none");
        EXPECT_EQ (show.grade.brightness, 100.0f);
        EXPECT_EQ (show.grade.lut, -1);
        EXPECT_EQ (show.songVolume, 1.0f);
        EXPECT_EQ (show.transition, "dissolve");
        EXPECT_EQ (show.transitionSeconds, 0.0);
        EXPECT_TRUE (show.titlesOn);
        EXPECT_TRUE (show.picked.empty());
        EXPECT_EQ (show.onAir, 0);
        // The JSON holds no name, so the expected one is the file's name without its extension.
        EXPECT_EQ (show.showName, "Spring gala");
        EXPECT_EQ (show.showFile, juce::File ("/x/Spring gala.glimmerly"));
    }

    TEST (ShowInstall, ChaptersFollowTheirSlidesUnlessTheFileKeepsAnOrder)
    {
        // The list order is B (3), A (7), while the slides use chapter 7 first. The two orders
        // differ, so the result shows which one was followed. The third entry repeats id 3 to show
        // that a later duplicate is dropped.
        const auto json = [] (bool keepOrder)
        {
            return juce::String (R"({"chapters": [{"id": 3, "name": "B"}, {"id": 7, "name": "A"}, {"id": 3, "name": "again"}],)")
                   + (keepOrder ? R"("chapterOrder": true})" : R"("chapterOrder": false})");
        };

        for (const bool keepOrder : { false, true })
        {
            GM::Show show;
            GM::installOpenedShow (show, openedFrom (json (keepOrder).toRawUTF8(), 2), juce::File ("/x/A.glimmerly"));

            ASSERT_EQ (show.chapters.size(), 2u) << "the first of two chapters with one id stays";
            EXPECT_EQ (show.chapters[0].name, keepOrder ? "B" : "A");
            EXPECT_EQ (show.chapters[1].name, keepOrder ? "A" : "B");
            // One above the highest id in the file, 7, so that a new chapter cannot collide with a
            // loaded one.
            EXPECT_EQ (show.nextChapterId, 8);
        }
    }

    TEST (ShowInstall, AShowPreparedAwayFromTheLiveOneTakesItsPlaceAsTheInstallationWould)
    {
        // The reading job prepares the show on the pool; the message thread
        // only hands it over. Both roads leave the live show the same, song
        // ids counting on from the live show's.
        const char* json = R"({"chapters": [{"id": 3, "name": "B", "on": true}, {"id": 7, "name": "A"}], "look": "golden",
                               "brightness": 20, "transition": "slide", "transitionSeconds": 1.5, "autoPlay": true,
                               "scenes": true, "titlesOn": false, "loopMode": "off", "crossfade": 4, "songVolume": 0.5,
                               "songs": [{"file": 0, "start": 2}, {"file": 0, "name": "Waltz"}],
                               "logo": {"file": 1, "on": true, "pos": "bl", "size": 0.3}})";
        // Gives both shows the same past, so that any difference at the end comes from the road
        // taken. The slides and chapters are there to be replaced, and 40 is where the new song
        // ids must start.
        const auto lived = [] (GM::Show& show)
        {
            show.nextSongId = 40;
            show.picked = { 1 };
            show.onAir = 1;
            show.slides.resize (3);
            show.chapters.resize (2);
        };

        GM::Show installed;
        lived (installed);
        auto opened = openedFrom (json, 2);
        // Set on the slide itself, as the JSON here describes no slides; the text comparison below
        // shows whether both roads carry it over.
        opened.slides[1].titleVis = 2;
        // The installation has to come first: it leaves the slides in opened, while
        // prepareOpenedShow moves them out and would leave nothing to install.
        GM::installOpenedShow (installed, opened, juce::File ("/x/A.glimmerly"));

        GM::Show taken;
        lived (taken);
        auto prepared = GM::prepareOpenedShow (opened, juce::File ("/x/A.glimmerly"));
        ASSERT_NE (prepared, nullptr);
        EXPECT_TRUE (opened.slides.empty()) << "the prepared show took the slides";
        GM::takeOverShow (taken, std::move (prepared->show));

        juce::Array<juce::File> filesA, filesB;
        // Comparing the saved text covers all that a save writes in one check. Fields outside that
        // text, such as the selection and the ids of songs, are checked one by one in the loop.
        EXPECT_EQ (GM::showJsonText (taken, filesB, "A"), GM::showJsonText (installed, filesA, "A"));
        EXPECT_EQ (filesB, filesA);
        // Only the show was moved out of prepared, so its file list can still be read. It must
        // equal the list a save would build, in the same order.
        EXPECT_EQ (prepared->files, filesA);
        for (auto* show : { &installed, &taken })
        {
            EXPECT_EQ (show->showFile, juce::File ("/x/A.glimmerly"));
            EXPECT_EQ (show->slides.size(), 2u);
            EXPECT_TRUE (show->picked.empty());
            EXPECT_EQ (show->onAir, 0);
            EXPECT_EQ (show->openChapter, -1);
            EXPECT_EQ (show->nextChapterId, 8);
            ASSERT_EQ (show->songs.size(), 2u);
            EXPECT_EQ (show->songs[0].id, 40);
            EXPECT_EQ (show->songs[1].id, 41);
            EXPECT_EQ (show->nextSongId, 42);
            EXPECT_EQ (show->playingSong, 0);
        }

        GM::OpenedShow empty;
        EXPECT_EQ (GM::prepareOpenedShow (empty, {}, [] { return true; }), nullptr) << "a job asked to stop stops";
    }

    TEST (ShowInstall, SongsGetNewIdsAndTheirNamesFromTheFileWhenUnnamed)
    {
        GM::Show show;
        show.nextSongId = 40;
        GM::installOpenedShow (show, openedFrom (R"({"songs": [{"file": 0, "start": 2}, {"file": -1}, {"file": 0, "name": "Waltz"}]})"),
                               juce::File ("/x/A.glimmerly"));

        // The dropped entry uses up no id: the songs on either side of it get 40 and 41.
        ASSERT_EQ (show.songs.size(), 2u) << "-1 is a song saved without a file";
        EXPECT_EQ (show.songs[0].id, 40);
        // The file is "0_First song.mp3"; the index prefix and the extension are both left out of
        // the name.
        EXPECT_EQ (show.songs[0].name, "First song");
        EXPECT_EQ (show.songs[0].start, 2.0);
        EXPECT_EQ (show.songs[1].id, 41);
        EXPECT_EQ (show.songs[1].name, "Waltz");
        EXPECT_EQ (show.playingSong, 0);
        EXPECT_EQ (show.selectedSong, 0);
    }

    // The entries cover an index past the two files, an array, a string, no key at all and a
    // number too large for an integer. The string "0" is not read as index 0, or the third song
    // would be named after the first file.
    TEST (ShowInstall, ASongWhoseFileIsNoIndexStaysWithAFileThatDoesNotExist)
    {
        // Kept, its measuring says it could not be opened, and a save counts
        // its file as missing rather than dropping the song without a word.
        auto opened = openedFrom (R"({"songs": [{"file": 9, "name": "Far"}, {"file": [0]}, {"file": "0", "start": 3},
                                                {"name": "Nameless"}, {"file": 1.5e300}]})");
        // The paths made up for these songs lie in "files" below this folder.
        opened.folder = juce::File ("/w");
        GM::Show show;
        GM::installOpenedShow (show, opened, juce::File ("/x/A.glimmerly"));

        // An unnamed song is numbered by its place in the list, counting from 1, so the second,
        // third and fifth get 2, 3 and 5.
        const char* names[] = { "Far", "Song 2", "Song 3", "Nameless", "Song 5" };
        ASSERT_EQ (show.songs.size(), 5u);
        for (size_t i = 0; i < 5; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (show.songs[i].name, names[i]);
            EXPECT_TRUE (show.songs[i].file.isAChildOf (juce::File ("/w/files"))) << show.songs[i].file.getFullPathName();
            EXPECT_FALSE (show.songs[i].file.exists());
        }
        EXPECT_EQ (show.songs[2].start, 3.0);
        // A save lists equal paths once, so two lost songs sharing one made-up path would become a
        // single file.
        EXPECT_NE (show.songs[0].file, show.songs[1].file);
    }
}
