#include "AppCoreProbe.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"

#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

// "Save show" over the file a show was opened from, on a controller without
// sound or window. Whatever the file holds that the opened show did not take
// in (a description that reaches no media, a damaged logo, a song or logo
// named by a value that is no index, an entry named nowhere) is never
// dropped: the save says how many, leaves the file as it was, and the chooser
// offers a new name. What a desktop adds to an archive is nobody's, and a
// logo this computer cannot read is kept and saved again.

namespace
{
    namespace T = GM::Test;
    using GM::AppCore;
    using GM::Test::AppCoreProbe;

    struct AppCoreSaveOver : ::testing::Test
    {
        T::TempFolder folder;
        juce::String oldDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        bool hadDataHome = std::getenv ("XDG_DATA_HOME") != nullptr;
        std::unique_ptr<AppCoreProbe> core;
        juce::StringArray said;
        std::vector<AppCore::FileRequest> requests;
        std::deque<juce::File> answers;             // the chooser's next answers; none left cancels

        juce::File media = folder.file ("media");
        juce::File picture = media.getChildFile ("a.png");
        juce::File song = media.getChildFile ("tune.wav");
        juce::File logo = media.getChildFile ("logo.png");

        void SetUp() override
        {
            ::setenv ("XDG_DATA_HOME", folder.file ("data").getFullPathName().toRawUTF8(), 1);
            media.createDirectory();
            ASSERT_TRUE (T::writePicture (picture, T::solidImage (16, 12, juce::Colours::red)));
            ASSERT_TRUE (T::writeSong (song, 0.2));
            ASSERT_TRUE (T::writePicture (logo, T::solidImage (8, 8, juce::Colours::white)));
            fresh();
        }

        void TearDown() override
        {
            core.reset();
            if (hadDataHome)
                ::setenv ("XDG_DATA_HOME", oldDataHome.toRawUTF8(), 1);
            else
                ::unsetenv ("XDG_DATA_HOME");
        }

        /** A new controller, as after a restart of the program. */
        void fresh()
        {
            core = std::make_unique<AppCoreProbe> (false);
            said.clear();
            requests.clear();
            core->onSay = [this] (const juce::String& s) { said.add (s); };
            core->setChooser ([this] (const AppCore::FileRequest& r, AppCore::ChooserDone done)
            {
                requests.push_back (r);
                auto answer = answers.empty() ? juce::File() : answers.front();
                if (! answers.empty())
                    answers.pop_front();
                done (T::picked (answer));
            });
        }

        /** A show file of a picture, a song and a logo as "files/0_a.png",
            "files/1_tune.wav" and "files/2_logo.png", with this description;
            python may change the archive further (z is the open archive). */
        juce::File makeShow (const juce::String& name, const juce::String& json, const juce::String& python = {})
        {
            const auto file = folder.file (name + ".glimmerly");
            T::runPython (file, R"PY(
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.write(sys.argv[2], "files/0_a.png")
    z.write(sys.argv[3], "files/1_tune.wav")
    z.write(sys.argv[4], "files/2_logo.png")
    z.writestr("show.json", sys.argv[5].encode())
)PY" + python, { picture.getFullPathName(), song.getFullPathName(), logo.getFullPathName(), json });
            return file;
        }

        void waitFor (const juce::String& prefix)
        {
            const auto saidIt = [&]
            {
                for (auto& s : said)
                    if (s.startsWith (prefix))
                        return true;
                return false;
            };
            if (! T::pumpUntil (saidIt))
                ADD_FAILURE() << "never said " << prefix << ": " << said.joinIntoString ("|");
        }

        void open (const juce::File& file)
        {
            said.clear();
            core->readShow (file);
            waitFor ("SHOW OPENED");
            // What the opening goes on to do (measuring its songs) has its say
            // before the test saves, however busy the machine.
            T::pumpUntil ([this] { return core->pool().getNumJobs() == 0; });
            T::deliverPosted();
        }

        /** Ctrl+S, with the chooser cancelled should it open. */
        void save()
        {
            said.clear();
            answers.clear();
            core->saveShow();
            T::waitForSave (*core);
        }
    };

    constexpr const char* whole = R"({"slides": [{"file": 0}], "songs": [{"file": 1}], "logo": {"file": 2, "on": true},
                                     "files": ["files/0_a.png", "files/1_tune.wav", "files/2_logo.png"]})";

    TEST_F (AppCoreSaveOver, WhatTheOpenedShowDidNotTakeInIsNeverSavedOver)
    {
        struct Case
        {
            const char* name;
            juce::String json;
            const char* why;            // what the refusal says the file holds
            juce::String python = {};
        };
        const juce::String files = R"("files": ["files/0_a.png", "files/1_tune.wav", "files/2_logo.png"])";
        const juce::String slide = R"("slides": [{"file": 0}])";
        constexpr auto one = "IT HOLDS 1 FILE THE SHOW DOES NOT USE";
        constexpr auto two = "IT HOLDS 2 FILES THE SHOW DOES NOT USE";
        constexpr auto three = "IT HOLDS 3 FILES THE SHOW DOES NOT USE";
        const Case cases[] = {
            { "an empty object", "{}", three },
            { "an empty file list", R"({"slides": [{"file": 0}], "songs": [{"file": 1}], "files": []})", three },
            { "a file list of numbers", R"({"slides": [{"file": 0}], "songs": [{"file": 1}], "files": [0, 1, 2]})", three },
            { "a damaged logo entry", whole, "1 FILE IT HOLDS IS MISSING NOW", R"PY(
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(open(sys.argv[4], "rb").read()[40:60])
data[at] ^= 0xff
open(sys.argv[1], "wb").write(bytes(data))
)PY" },
            { "a song whose file is an array", "{" + slide + R"(, "songs": [{"file": [1]}], )" + files + "}", two },
            { "a song whose file is an object", "{" + slide + R"(, "songs": [{"file": {"i": 1}}], )" + files + "}", two },
            { "a song without a file", "{" + slide + R"(, "songs": [{"name": "Tune"}], )" + files + "}", two },
            { "a song whose file is a text", "{" + slide + R"(, "songs": [{"file": "1"}], )" + files + "}", two },
            { "an old single song as an array", "{" + slide + R"(, "song": [1], )" + files + "}", two },
            { "a logo whose file is an array", "{" + slide + R"(, "songs": [{"file": 1}], "logo": {"file": [2]}, )" + files + "}", one },
            { "a logo without a file", "{" + slide + R"(, "songs": [{"file": 1}], "logo": {"on": true}, )" + files + "}", one },
            { "an entry named nowhere", whole, one, R"PY(
with zipfile.ZipFile(sys.argv[1], "a") as z:
    z.writestr("files/3_extra.png", open(sys.argv[2], "rb").read())
)PY" },
            { "a folder entry that holds data", whole, one, R"PY(
with zipfile.ZipFile(sys.argv[1], "a") as z:
    z.writestr(zipfile.ZipInfo("files/keep/", (2020, 1, 1, 0, 0, 0)), b"x" * 100000)
)PY" },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            fresh();
            const auto file = makeShow ("Show", c.json, c.python);
            const auto before = T::sha256Of (file);

            open (file);
            for (auto& s : core->show.songs)
                EXPECT_NE (s.file, picture) << "a song never takes the picture's place";
            EXPECT_TRUE (core->show.logo.anim == nullptr || core->show.logo.file.getFileName() == "2_logo.png");

            save();
            EXPECT_EQ (said.joinIntoString ("|"), "SAVING SHOW...|NOT SAVED OVER SHOW - " + juce::String (c.why)
                                                  + ". SAVE IT UNDER A NEW NAME");
            EXPECT_EQ (T::sha256Of (file), before) << "the file keeps what it holds";
            EXPECT_EQ (requests.size(), 1u) << "the save chooser opens";
            if (! requests.empty())
                EXPECT_EQ (requests[0].initial, folder.file ("Show 2.glimmerly")) << "at a new name, not the file itself";
            EXPECT_EQ (T::namesIn (folder.folder).joinIntoString ("|"), "Show.glimmerly|data|media") << "no file is left beside it";
        }
    }

    TEST_F (AppCoreSaveOver, WhatIsNoShowsMediaOrDoesNotDecodeHereNeverBlocksASave)
    {
        struct Case
        {
            const char* name;
            juce::String python;
            const char* entries;        // what the file holds after the save, show.json aside
        };
        const Case cases[] = {
            // What the Finder adds when it zips the unpacked show again.
            { "the Finder's leftovers", R"PY(
with zipfile.ZipFile(sys.argv[1], "a") as z:
    z.writestr("__MACOSX/files/._0_a.png", b"\0\5\x16\7" + b"\0" * 200)
    z.writestr("__MACOSX/._show.json", b"\0\5\x16\7" + b"\0" * 200)
    z.writestr("files/.DS_Store", b"\0\0\0\1Bud1" + b"\0" * 500)
    z.writestr(".DS_Store", b"\0\0\0\1Bud1" + b"\0" * 500)
    z.writestr("files/", b"")
)PY", "files/0_a.png|files/1_tune.wav|files/2_logo.png" },
            // An intact logo this computer cannot read is still the operator's logo.
            { "a logo that does not decode here", R"PY(
with zipfile.ZipFile(sys.argv[1]) as z:
    items = [(i, z.read(i.filename)) for i in z.infolist()]
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for i, data in items:
        z.writestr(i, b"no picture at all" if i.filename == "files/2_logo.png" else data)
)PY", "files/0_a.png|files/1_tune.wav|files/2_logo.png" },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            fresh();
            const auto file = makeShow ("Show", whole, c.python);
            juce::StringArray held;
            const auto before = T::pythonZipView (file);
            for (auto& e : *before.getArray())
                held.add (e["name"].toString() + "=" + e["sha"].toString());

            open (file);
            save();
            EXPECT_EQ (said.joinIntoString ("|"), "SAVING SHOW...|SAVED SHOW - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
            EXPECT_TRUE (requests.empty());

            juce::StringArray names;
            const auto after = T::pythonZipView (file);
            for (auto& e : *after.getArray())
            {
                const auto name = e["name"].toString();
                if (name == "show.json")
                    continue;
                names.add (name);
                EXPECT_TRUE (held.contains (name + "=" + e["sha"].toString())) << name << " is saved as it was";
            }
            EXPECT_EQ (names.joinIntoString ("|"), juce::String (c.entries));

            // Opened again, the show is the same and saves over its file as well.
            fresh();
            open (file);
            EXPECT_EQ (core->show.logo.file.getFileName(), "2_logo.png");
            save();
            EXPECT_EQ (said.joinIntoString ("|"), "SAVING SHOW...|SAVED SHOW - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        }
    }

    TEST_F (AppCoreSaveOver, WhatTheShowTookInSavesOverAndWhatTheOperatorRemovedGoes)
    {
        const auto file = makeShow ("Tour", whole);
        open (file);
        ASSERT_EQ (core->show.songs.size(), 1u);
        ASSERT_NE (core->show.logo.anim, nullptr);

        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING TOUR...|SAVED TOUR - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_EQ (T::pythonZipView (file).size(), 4);

        // The operator removes the song and the logo: saving over the file drops them.
        core->show.songs.clear();
        core->show.logo = {};
        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING TOUR...|SAVED TOUR - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        const auto view = T::pythonZipView (file);
        ASSERT_EQ (view.size(), 2);
        EXPECT_EQ (view[0]["name"].toString(), "files/0_a.png");

        // Opened again after a restart, the show saves over its file as before.
        fresh();
        open (file);
        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING TOUR...|SAVED TOUR - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_TRUE (requests.empty());
    }

    TEST_F (AppCoreSaveOver, SaveAsOntoTheShowsOwnFileIsCheckedTooAndANewNameIsOffered)
    {
        const auto file = makeShow ("Gig", R"({"slides": [{"file": 0}], "files": ["files/0_a.png"]})");
        const auto before = T::sha256Of (file);
        open (file);

        // The chooser's answer is the show's own file: the same check applies,
        // and the chooser comes back at a new name (cancelled here).
        said.clear();
        answers = { file };
        core->saveShowAs();
        T::waitForSave (*core);
        ASSERT_EQ (requests.size(), 2u);
        EXPECT_EQ (requests[0].initial, file) << "Save As offers the show's file";
        EXPECT_EQ (requests[1].initial, folder.file ("Gig 2.glimmerly")) << "after the refusal, a new name";
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING GIG...|NOT SAVED OVER GIG - IT HOLDS 2 FILES THE SHOW DOES NOT USE. SAVE IT UNDER A NEW NAME");
        EXPECT_EQ (T::sha256Of (file), before);

        // A name that is taken is passed over.
        ASSERT_TRUE (folder.file ("Gig 2.glimmerly").replaceWithText ("another show"));
        requests.clear();
        save();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].initial, folder.file ("Gig 3.glimmerly"));

        // Return on the offered name saves there; the show belongs to that file.
        requests.clear();
        said.clear();
        answers = { folder.file ("Gig 3.glimmerly") };
        core->saveShow();
        T::waitForSave (*core);
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING GIG...|NOT SAVED OVER GIG - IT HOLDS 2 FILES THE SHOW DOES NOT USE. SAVE IT UNDER A NEW NAME|"
                                              "SAVING GIG 3...|SAVED GIG 3 - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_EQ (core->show.showFile, folder.file ("Gig 3.glimmerly"));
        EXPECT_EQ (T::sha256Of (file), before);
    }

    TEST_F (AppCoreSaveOver, LongMediaNamesPastIndexTenAreKnownWhenMissing)
    {
        // Eleven pictures; the last, at index 10, has a name of 255 bytes, which
        // its entry's name cuts to make room for the index.
        auto& show = core->show;
        for (int i = 0; i < 11; ++i)
        {
            const auto name = i < 10 ? "p" + juce::String (i) + ".png"
                                     : juce::String::repeatedString ("x", 251) + ".png";
            const auto f = media.getChildFile (name);
            ASSERT_TRUE (T::writePicture (f, T::solidImage (4, 4, juce::Colours::green)));
            GM::Slide s;
            s.file = f;
            show.slides.push_back (s);
        }
        const auto file = folder.file ("Long.glimmerly");
        core->writeShowAsync (file, false);
        T::waitForSave (*core);
        ASSERT_EQ (core->show.showFile, file);
        auto before = T::sha256Of (file);

        // The picture is gone from where it was added from: the file holds it.
        ASSERT_TRUE (show.slides[10].file.deleteFile());
        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING LONG...|NOT SAVED OVER LONG - 1 FILE IT HOLDS IS MISSING NOW. SAVE IT UNDER A NEW NAME");
        EXPECT_EQ (T::sha256Of (file), before);

        // The same with the show opened from that file.
        fresh();
        open (file);
        ASSERT_EQ (core->show.slides.size(), 11u);
        ASSERT_TRUE (core->show.slides[10].file.deleteFile());
        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING LONG...|NOT SAVED OVER LONG - 1 FILE IT HOLDS IS MISSING NOW. SAVE IT UNDER A NEW NAME");
        EXPECT_EQ (T::sha256Of (file), before);
    }

    TEST_F (AppCoreSaveOver, AShowOpenedThroughALinkIsSavedWhereTheLinkLeads)
    {
        const auto shows = folder.file ("shows");
        shows.createDirectory();
        const auto real = makeShow ("Real", whole);
        const auto before = T::sha256Of (real);
        ASSERT_TRUE (real.moveFileTo (shows.getChildFile ("Real.glimmerly")));
        const auto link = folder.file ("Desk.glimmerly");
        ASSERT_EQ (::symlink ("shows/Real.glimmerly", link.getFullPathName().toRawUTF8()), 0);

        open (link);
        core->show.slides.push_back (core->show.slides.front());
        save();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING DESK...|SAVED DESK - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_TRUE (link.isSymbolicLink()) << "the link stays a link";
        EXPECT_EQ (link.getNativeLinkedTarget(), "shows/Real.glimmerly");
        const auto json = T::outputOf ({ "unzip", "-p", shows.getChildFile ("Real.glimmerly").getFullPathName(), "show.json" });
        EXPECT_EQ (juce::JSON::parse (json)["slides"].size(), 2) << "the file the link leads to is the new show";
        EXPECT_EQ (T::namesIn (shows).joinIntoString ("|"), "Real.glimmerly");
        EXPECT_NE (T::sha256Of (shows.getChildFile ("Real.glimmerly")), before);
    }
}
