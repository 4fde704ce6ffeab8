/*
 * Makes small real pictures, videos, a PDF and songs with command-line tools, hands their paths to
 * the controller and checks the slides, songs, indexes and status lines that come out. The results
 * arrive through the message loop after the call has returned, so a test starts an import and then
 * pumps: importDone() waits for a closing status line, songsMeasured() for the songs' peaks. The
 * two finish independently, and a test that needs both waits for both. The media are shared by the
 * tests, so whatever a test deletes or damages it first puts in a folder of its own.
 */
#include "AppCoreProbe.h"
#include "showfile/SongMeasure.h"
#include "ui/control/ControlWindow.h"

#include "SuiteMedia.h"
#include "TestSupport.h"
#include "platform/MediaMaker.h"
#include "platform/MediaTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Importing through the controller, as a drop or a chooser does, with real
// media made at test time: a show folder with chapters of pictures, a moving
// picture, a PDF and videos, a music folder with its cover, a link loop and a
// damaged file; loose files into the open chapter; songs with their lengths,
// peaks and saved parts; and the indexes that must follow their slides.

namespace
{
    using GM::Test::pumpMessages;
    using GM::Test::pumpUntil;

    // Tells the line that closes an import from those on the way: "ADDING 6 FILES..." and "5 SONGS
    // ADDED TO THE PLAYLIST" give false, "1 FILE COULD NOT BE OPENED" gives true. Lines with a
    // changing count or name are recognised by a part of their text.
    bool finalMessage (const juce::String& text)
    {
        return text == "PICTURES ADDED" || text.contains ("COULD NOT BE OPENED") || text.contains ("ONLY THE FIRST");
    }

    /** The media, made once for the whole suite. */
    struct Media
    {
        GM::Test::TempFolder temp;
        juce::File show, loose;
        bool made = false;

        // Makes the folder first, so a command can name one that does not exist yet, and passes on
        // whether the command worked.
        bool sh (const juce::String& folder, const juce::String& command)
        {
            temp.file (folder).createDirectory();
            return GM::Test::runIn (temp.file (folder), command);
        }

        bool make()
        {
            show = temp.file ("Show");
            loose = temp.file ("Loose");
            const auto songInput = GM::Test::sineInput (44100, 3);
            GM::Test::PdfPage page;
            std::vector<GM::Test::PdfPage> pages (3, page);
            // The filled width grows with the page, 100, 200 and 300, so no two pages have the
            // same content.
            for (size_t i = 0; i < pages.size(); ++i)
                pages[i].content = GM::Test::pdfFill ("1 0 0", 0, 0, 100 * (double) (i + 1), 100);

            // The PDF and ffmpeg helpers get full paths and do not go through sh(), so their
            // folders must exist beforehand; "10 Hills" is filled by them alone.
            for (auto folder : { "Show/Opening", "Show/2 City", "Show/10 Hills", "Show/Credits", "Show/Music", "Loose" })
                temp.file (folder).createDirectory();
            // The steps are joined by &&, so the first one that fails skips the rest and the
            // answer is false. The awkward entries sit in Credits: a hidden picture, a text file
            // named .jpg, and a link back to Show that would lead round the same folders again if
            // it were followed.
            return sh ("Show", "convert -size 40x20 xc:red poster.png")
                && sh ("Show/Opening", "convert -size 40x20 xc:red a.png")
                && sh ("Show/Opening", "convert -size 40x20 xc:red -fill blue -draw 'rectangle 0,0 19,19' -quality 95 turned.jpg"
                                       " && exiftool -q -n -overwrite_original -Orientation=6 turned.jpg")
                && sh ("Show/2 City", "convert -size 40x20 xc:lime PNG24:rgb.png && heif-enc -q 90 rgb.png -o phone.heic && rm rgb.png")
                && sh ("Show/2 City", "convert -delay 240 -size 40x20 xc:red xc:lime xc:blue -loop 0 moving.gif")
                && GM::Test::writePdf (temp.file ("Show/10 Hills/deck.pdf"), pages)
                && GM::Test::makeWithFfmpeg ("-f lavfi -i color=c=blue:s=64x48:d=2:r=25",
                                             { { "-c:v libx264 -pix_fmt yuv420p", temp.file ("Show/10 Hills/clip.mp4") },
                                               { "-t 0.3 -c:v mpeg4", temp.file ("Show/10 Hills/short.mov") } }).isEmpty()
                && sh ("Show/Credits", "convert -size 40x20 xc:white end.jpg && convert -size 40x20 xc:black .hidden.jpg"
                                       " && echo 'not a picture' > broken.jpg")
                && ::symlink (show.getFullPathName().toRawUTF8(), temp.file ("Show/Credits/loop").getFullPathName().toRawUTF8()) == 0
                && sh ("Show/Music", "convert -size 40x20 xc:yellow cover.jpg")
                && GM::Test::makeWithFfmpeg (songInput, { { "-t 1", temp.file ("Show/Music/1 a.wav") },
                                                          { "-t 2", temp.file ("Show/Music/2 b.flac") },
                                                          { "-t 1 -c:a libvorbis", temp.file ("Show/Music/3 c.ogg") },
                                                          { "-t 1 -c:a libmp3lame", temp.file ("Show/Music/4 d.mp3") },
                                                          { "-t 1 -c:a aac", temp.file ("Show/Music/10 e.m4a") } }).isEmpty()
                && sh ("Loose", "convert -size 30x10 xc:red img10.jpg && convert -size 30x10 xc:blue img2.jpg"
                                " && echo x > bad1.jpg && echo x > bad2.png && echo x > bad3.txt && echo x > .DS_Store");
        }
    };

    class AppCoreImport : public GM::Test::SuiteMedia<Media>
    {
    protected:
        void SetUp() override
        {
            // A missing tool shows up here, in each test, instead of as puzzling differences in
            // the slides.
            ASSERT_TRUE (media->made);
            core.onSay = [this] (const juce::String& text) { said.add (text); };
        }

        juce::File file (const juce::String& path) const { return media->temp.file (path); }

        // The empty text returned before anything was said is no final message, so a wait on it
        // goes on.
        juce::String last() const { return said.isEmpty() ? juce::String() : said[said.size() - 1]; }

        // Only the latest line is looked at. A closing line left from an earlier import would end
        // the wait at once, so said has to be empty or cleared before a second import in the same
        // test.
        bool importDone (int ms = 60000)
        {
            return pumpUntil ([this] { return finalMessage (last()); }, ms);
        }

        // A full set of 1400 peaks marks a song as done, and that includes a file that could not
        // be read. The count is checked as well, because all_of is true for an empty playlist.
        bool songsMeasured (size_t count)
        {
            return pumpUntil ([this, count]
            {
                return core.show.songs.size() == count
                       && std::all_of (core.show.songs.begin(), core.show.songs.end(),
                                       [] (const GM::Song& s) { return s.peaks.size() == 1400; });
            });
        }

        // Writes each slide as chapter:name in running order. A slide whose id matches no chapter
        // gets "-", while a chapter without a name leaves the part before the colon empty, as in
        // ":s0".
        juce::String slidesText() const
        {
            juce::StringArray parts;
            for (const auto& s : core.show.slides)
            {
                juce::String chapter = "-";
                for (const auto& c : core.show.chapters)
                    if (c.id == s.chapter)
                        chapter = c.name;
                parts.add (chapter + ":" + s.name);
            }
            return parts.joinIntoString (",");
        }

        GM::Test::AppCoreProbe core { false };
        juce::StringArray said;
    };

    TEST_F (AppCoreImport, AShowFolderBecomesChaptersInShowOrderWithItsSongsInThePlaylist)
    {
        core.addFiles ({ media->show.getFullPathName() });
        ASSERT_TRUE (importDone());
        ASSERT_TRUE (songsMeasured (5));

        juce::StringArray chapters;
        for (const auto& c : core.show.chapters)
            chapters.add (c.name);
        // The poster lies directly in the dropped folder, so that folder becomes a chapter under
        // its own name. Opening goes first and Credits last, with 2 before 10 between them. Music
        // holds only songs and their cover, and makes no chapter.
        EXPECT_EQ (chapters.joinIntoString (","), "Opening,Show,2 City,10 Hills,Credits");

        // Ten files give eleven slides: the broken one drops out, and the PDF makes three slides
        // instead of one.
        EXPECT_EQ (slidesText(), "Opening:a,Opening:turned,Show:poster,2 City:moving,2 City:phone,"
                                 "10 Hills:clip,10 Hills:deck - page 1,10 Hills:deck - page 2,10 Hills:deck - page 3,"
                                 "10 Hills:short,Credits:end");
        EXPECT_EQ (said.joinIntoString ("|"), "5 SONGS ADDED TO THE PLAYLIST|"
                                              "5 CHAPTERS MADE FROM THE FOLDERS - ADDING 10 FILES...|"
                                              "1 FILE COULD NOT BE OPENED");

        // The reference points into the show's list and holds only while no slide is added or
        // removed. An unknown name is recorded as a failure and answered with the first slide, so
        // the list must not be empty.
        auto slide = [this] (const juce::String& name) -> const GM::Slide&
        {
            for (const auto& s : core.show.slides)
                if (s.name == name)
                    return s;
            ADD_FAILURE() << "no slide " << name;
            return core.show.slides.front();
        };

        for (const auto& s : core.show.slides)
        {
            EXPECT_TRUE (GM::fullPicture (s).isValid()) << s.name;
            EXPECT_EQ (s.thumb.getWidth(), 320) << s.name;
            // The height keeps the picture's proportions at a width of 320: 40 x 20 gives 160, the
            // turned 20 x 40 gives 640. The lower bound of 1 is for pictures so wide that the
            // height would round to nothing.
            EXPECT_EQ (s.thumb.getHeight(), std::max (1, (int) std::lround (GM::fullPicture (s).getHeight() * 320.0 / GM::fullPicture (s).getWidth())))
                << s.name;
        }

        // The turned JPEG stands upright, its blue square now at the top.
        const auto& turned = slide ("turned");
        // The file stores 40 x 20 with blue on the left, and orientation 6 asks for a quarter turn
        // clockwise, which brings the left side to the top. The points at 5 and 35 lie well inside
        // the two halves, away from colours blurred by JPEG.
        EXPECT_EQ (GM::fullPicture (turned).getWidth(), 20);
        EXPECT_EQ (GM::fullPicture (turned).getHeight(), 40);
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (turned), 10, 5), "blue");
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (turned), 10, 35), "red");

        // Three frames of 2.4 s: 7.2 s a pass, shown for 8 s, opaque frames.
        const auto& moving = slide ("moving");
        // Stops the test here, since the next lines follow the pointer.
        ASSERT_NE (moving.anim, nullptr);
        EXPECT_EQ (moving.anim->ends.size(), 3u);
        EXPECT_NEAR (moving.anim->total, 7.2, 0.01);
        EXPECT_EQ (moving.seconds, 8);
        const auto frames = GM::movingFrames (moving);
        ASSERT_NE (frames, nullptr);
        EXPECT_EQ (frames->frames.size(), 3u);
        for (const auto& frame : frames->frames)
            EXPECT_EQ (frame.getFormat(), juce::Image::RGB);
        EXPECT_EQ (GM::Test::colourAt (GM::firstFrame (moving), 5, 5), "red");
        EXPECT_EQ (slide ("phone").anim, nullptr);
        EXPECT_EQ (slide ("phone").seconds, 5);
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (slide ("phone")), 5, 5), "green");

        // Pages count from 1, in the name as in the field; -1 marks a slide that is no PDF page,
        // like the poster below.
        for (int p = 1; p <= 3; ++p)
        {
            const auto& page = slide ("deck - page " + juce::String (p));
            EXPECT_EQ (page.page, p);
            EXPECT_EQ (page.anim, nullptr);
            EXPECT_EQ (page.file.getFileName(), "deck.pdf");
        }
        EXPECT_EQ (slide ("poster").page, -1);

        const auto& clip = slide ("clip");
        EXPECT_TRUE (clip.video);
        EXPECT_NEAR (clip.videoLength, 2.0, 0.1);
        EXPECT_EQ (clip.seconds, clip.videoLength);
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (clip), 10, 10), "blue");
        // The file was cut to 0.3 s. Its slide still gets 0.5 s, the shortest time on screen,
        // whereas the 2 s clip is shown for exactly its own length.
        const auto& shortClip = slide ("short");
        EXPECT_TRUE (shortClip.video);
        EXPECT_LT (shortClip.videoLength, 0.5);
        EXPECT_EQ (shortClip.seconds, 0.5);

        // The songs: natural order, measured, whole parts; the cover stayed out.
        juce::StringArray songs;
        for (const auto& s : core.show.songs)
        {
            songs.add (s.name);
            // The playlist mixes lossless and lossy formats. Lossy encoders may add or drop a
            // little at the ends, so the general check is loose and the WAV and FLAC songs are
            // held to closer limits below.
            EXPECT_GT (s.length, 0.9) << s.name;
            EXPECT_EQ (s.start, 0) << s.name;
            EXPECT_EQ (s.end, s.length) << s.name;
            EXPECT_EQ (s.playFor, s.length) << s.name;
            EXPECT_FLOAT_EQ (*std::max_element (s.peaks.begin(), s.peaks.end()), 1.0f) << s.name;
            // The tone is even throughout, so the middle of the 1400 peaks must be loud too. A low
            // value would mean that the peaks cover only part of the song.
            EXPECT_GT (s.peaks[700], 0.5f) << s.name;
        }
        EXPECT_EQ (songs.joinIntoString (","), "1 a,2 b,3 c,4 d,10 e");
        EXPECT_NEAR (core.show.songs[1].length, 2.0, 0.01);
        EXPECT_NEAR (core.show.songs[0].length, 1.0, 0.001);
        EXPECT_EQ (core.show.playingSong, 0);
        EXPECT_EQ (core.show.selectedSong, 0);
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 0);
    }

    TEST_F (AppCoreImport, LooseFilesJoinTheOpenChapterInNaturalOrderAndFailuresAreCounted)
    {
        // Each chapter goes after the last one, with -1 standing for an empty list, so the three
        // end up in the order they were made.
        for (int i = 0; i < 3; ++i)
            core.show.addChapterAfter (core.show.chapters.empty() ? -1 : core.show.chapters.back().id);
        core.show.openChapter = core.show.chapters[2].id;
        GM::Slide first;
        first.name = "first";
        first.chapter = core.show.chapters[0].id;
        core.show.slides.push_back (first);

        juce::StringArray paths;
        // The names are given out of order and 10 before 2, so the order of the slides can't come
        // from the drop. Of the six, two become slides and three are counted as failures;
        // .DS_Store is in the announced six but is passed over without being counted as failed.
        for (auto name : { "img10.jpg", "bad1.jpg", ".DS_Store", "img2.jpg", "bad2.png", "bad3.txt" })
            paths.add (file ("Loose/" + juce::String (name)).getFullPathName());
        core.addFiles (paths);
        ASSERT_TRUE (importDone());

        EXPECT_EQ (said.joinIntoString ("|"), "ADDING 6 FILES...  INTO CHAPTER 3|3 FILES COULD NOT BE OPENED");
        ASSERT_EQ (core.show.slides.size(), 3u);
        EXPECT_EQ (core.show.slides[1].name, "img2");
        EXPECT_EQ (core.show.slides[2].name, "img10");
        EXPECT_EQ (core.show.slides[2].chapter, core.show.chapters[2].id);
        EXPECT_EQ (core.show.chapters.size(), 3u);
    }

    TEST_F (AppCoreImport, ArrivingSlidesLeaveEveryIndexOnItsSlide)
    {
        for (int i = 0; i < 3; ++i)
            core.show.addChapterAfter (core.show.chapters.empty() ? -1 : core.show.chapters.back().id);
        for (int i = 0; i < 3; ++i)
        {
            GM::Slide s;
            s.name = "s" + juce::String (i);
            s.chapter = core.show.chapters[(size_t) i].id;
            core.show.slides.push_back (s);
        }
        core.show.openChapter = core.show.chapters[0].id;
        // The open chapter is the first, so the new slide lands at index 1, behind s0, and
        // everything from 1 on must move up by one: on air 2 to 3, picked 1 and 2 to 2 and 3. The
        // preview's slide stands exactly at the insertion point and must move as well.
        core.show.onAir = 2;
        core.show.selected = 2;
        core.show.picked = { 1, 2 };
        core.putTvVideo (nullptr, 2, false);   // the players' slides, without players
        core.putPreviewVideo (nullptr, 1);

        core.addFiles ({ file ("Loose/img2.jpg").getFullPathName() });
        ASSERT_TRUE (importDone());

        EXPECT_EQ (slidesText(), ":s0,:img2,:s1,:s2");
        EXPECT_EQ (core.show.onAir, 3);
        EXPECT_EQ (core.show.selected, 3);
        EXPECT_EQ (core.show.picked, (std::vector<int> { 2, 3 }));
        EXPECT_EQ (core.tvVideoSlide(), 3);
        EXPECT_EQ (core.previewVideoSlide(), 2);
    }

    TEST_F (AppCoreImport, TheFirstSlideOfAnEmptyShowGoesStraightOnTheOpenTv)
    {
        core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
        // Leftover values that fit no slide: an index past the end, no selection and twelve
        // seconds already run. The first arrival must set all three to 0, or the new slide would
        // start partway through its time.
        core.show.onAir = 5;
        core.show.selected = -1;
        core.show.slideElapsed = 12;
        core.addFiles ({ file ("Loose/img2.jpg").getFullPathName(), file ("Loose/img10.jpg").getFullPathName() });
        ASSERT_TRUE (importDone());

        ASSERT_EQ (core.show.slides.size(), 2u);
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 0);
        EXPECT_EQ (core.show.slideElapsed, 0);
        EXPECT_EQ (core.tvWindow()->output.shownSlide(), 0);
        core.closeTv();
    }

    TEST_F (AppCoreImport, APictureGoneFromDiskIsToldWhenItsSlideGoesOnTheTv)
    {
        // Import keeps only thumbnails: the picture is read from its file when shown.
        GM::Test::TempFolder own;
        // The status line is made from the file's name in capitals, so "Gone" becomes "GONE". Both
        // pictures are copies, which leaves the shared media whole for the other tests.
        const auto gone = own.file ("Gone.jpg");
        ASSERT_TRUE (file ("Loose/img2.jpg").copyFileTo (gone));
        ASSERT_TRUE (file ("Loose/img10.jpg").copyFileTo (own.file ("Kept.jpg")));
        core.addFiles ({ gone.getFullPathName(), own.file ("Kept.jpg").getFullPathName() });
        ASSERT_TRUE (importDone());
        ASSERT_EQ (core.show.slides.size(), 2u);
        ASSERT_TRUE (core.show.slides[0].thumb.isValid());

        ASSERT_TRUE (gone.deleteFile());
        core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
        core.tvWindow()->setSize (320, 180);
        // Going to the other slide first makes the return to slide 0 a real change, which has to
        // read the deleted file.
        core.goTo (1);
        core.goTo (0);
        // The failure is told through the message loop, not by goTo() itself. On a list of
        // strings, contains() looks for the whole line, not a part of one.
        EXPECT_TRUE (pumpUntil ([this] { return said.contains ("GONE COULD NOT BE OPENED"); }));
        EXPECT_EQ (core.show.slides.size(), 2u) << "the slide stays, its file with it";
        EXPECT_EQ (core.show.slides[0].file, gone);
        core.closeTv();
    }

    TEST_F (AppCoreImport, DropsWithNothingToShowMakeNoChapterAndSayNothingOfPictures)
    {
        GM::Test::TempFolder empty;
        // create() makes the missing notes folder too, so the drop is a folder with a subfolder
        // and a single file that is neither picture nor song.
        empty.file ("notes/readme.txt").create();
        core.addFiles ({});
        core.addFiles ({ empty.folder.getFullPathName() });
        // There is no line to wait for when nothing should happen. The condition never holds, so
        // the loop simply runs for the full 300 ms and gives a wrong message time to arrive.
        pumpUntil ([] { return false; }, 300);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_TRUE (core.show.chapters.empty());

        // Songs alone go to the playlist and nowhere else.
        core.addFiles ({ file ("Show/Music/2 b.flac").getFullPathName(), file ("Show/Music/1 a.wav").getFullPathName() });
        ASSERT_TRUE (songsMeasured (2));
        EXPECT_EQ (said.joinIntoString ("|"), "2 SONGS ADDED TO THE PLAYLIST");
        EXPECT_EQ (core.show.songs[0].name, "1 a");
        EXPECT_TRUE (core.show.chapters.empty());
        EXPECT_TRUE (core.show.slides.empty());
    }

    TEST_F (AppCoreImport, ChoosersGoThroughTheSeamAndACancelDoesNothing)
    {
        juce::String title, patterns;
        int flags = 0;
        GM::AppCore::ChooserDone answer;
        // Stands in for the file dialog: it notes the request and keeps the callback, and the test
        // then answers as a user would. The same callback is called several times, first with an
        // empty list for a cancel.
        core.setChooser ([&] (const GM::AppCore::FileRequest& r, GM::AppCore::ChooserDone done)
        {
            title = r.title;
            patterns = r.pattern;
            flags = r.flags;
            answer = std::move (done);
        });

        core.addPictures();
        EXPECT_EQ (title, "Add pictures and videos");
        EXPECT_EQ (patterns, "*.png;*.jpg;*.jpeg;*.heic;*.heif;*.tif;*.tiff;*.webp;*.gif;*.bmp;*.pdf;*.mov;*.mp4;*.m4v;*.3gp");
        EXPECT_EQ (flags, 29);
        ASSERT_TRUE (answer);
        answer ({});
        pumpUntil ([] { return false; }, 200);
        EXPECT_TRUE (said.isEmpty());
        answer ({ file ("Loose/img2.jpg") });
        ASSERT_TRUE (importDone());
        // The show has no chapters and the file came without a folder, so its slide belongs to
        // none, shown as "-".
        EXPECT_EQ (slidesText(), "-:img2");

        core.addSongs();
        EXPECT_EQ (title, "Add songs - pick many songs or a whole folder");
        EXPECT_EQ (patterns, "*.mp3;*.m4a;*.aac;*.wav;*.aif;*.aiff;*.flac;*.ogg;*.caf");
        EXPECT_EQ (flags, 29);
        said.clear();
        answer ({});
        // Loose holds pictures and unreadable files but no song. Because the whole of said is
        // compared, the cancel just before is proved silent as well.
        answer ({ file ("Loose") });
        pumpUntil ([this] { return ! said.isEmpty(); });
        EXPECT_EQ (said.joinIntoString ("|"), "NO SONGS IN THERE");
        said.clear();
        // Folders are searched for songs, and the loose picture and the cover are left out without
        // a word: the message counts five.
        answer ({ file ("Show/Music"), file ("Loose/img2.jpg") });
        ASSERT_TRUE (songsMeasured (5));
        EXPECT_EQ (said.joinIntoString ("|"), "5 SONGS ADDED TO THE PLAYLIST");
    }

    TEST_F (AppCoreImport, AddingSongsOpensThePlaylistOnlyWhenNoPageIsOpen)
    {
        GM::ControlWindow window (core.show, core);
        // The controller keeps a plain pointer to a window that lives only in this test, so it is
        // set back to null at the end, before the window goes.
        core.controlWindow = &window;
        int pageChanges = 0;
        window.side.onPageChanged = [&] { ++pageChanges; };

        window.side.setPage ("logo");
        core.addAudioFiles ({ file ("Show/Music/1 a.wav") });
        EXPECT_EQ (window.side.page(), "logo");
        EXPECT_EQ (pageChanges, 0);

        window.side.setPage ({});
        // With no song selected, adding one selects the song that is playing. The value 2 differs
        // from both real indexes, 0 and 1, so it can only have come from playingSong.
        core.show.playingSong = 2;
        core.show.selectedSong = -1;
        core.addAudioFiles ({ file ("Show/Music/4 d.mp3") });
        EXPECT_EQ (window.side.page(), "music");
        EXPECT_EQ (pageChanges, 1);
        EXPECT_EQ (core.show.playingSong, 2);
        EXPECT_EQ (core.show.selectedSong, 2);
        ASSERT_TRUE (songsMeasured (2));
        // The two songs came in separate calls, and their ids must still differ, because measured
        // results find their song by id.
        EXPECT_NE (core.show.songs[0].id, core.show.songs[1].id);
        core.controlWindow = nullptr;
    }

    TEST_F (AppCoreImport, MeasuredSongsFitTheirSavedPartsAndUnreadableOnesSaySo)
    {
        GM::Test::TempFolder temp;
        temp.file ("Sunset.mp3").replaceWithText ("no song in here");
        const juce::File two = file ("Show/Music/2 b.flac");
        // One file stands in the list three times under different ids, so results matched by file
        // instead of id would mix up the parts.
        for (auto f : { two, two, temp.file ("Sunset.mp3"), two })
        {
            GM::Song song;
            song.id = core.show.nextSongId++;
            song.name = f.getFileNameWithoutExtension();
            song.file = f;
            core.show.songs.push_back (song);
        }
        // A song removed before its measure arrives is passed over.
        const int goneId = core.show.songs[3].id;
        std::vector<std::pair<int, juce::File>> pairs;
        for (const auto& s : core.show.songs)
            pairs.emplace_back (s.id, s.file);
        // The saved values are start, end and playing time. A start of 250 lies beyond the 2 s
        // song and is pulled back to 0.1 s before its end; the end of 0 becomes the full length,
        // which leaves 0.1 s to play. In the second, 0.5 to 1.5 with no playing time gives 1.0.
        core.readSongs (pairs, { { core.show.songs[0].id, { 250, 0, 0 } },
                                 { core.show.songs[1].id, { 0.5, 1.5, 0 } },
                                 { core.show.songs[2].id, { 1, 2, 3 } } });
        // This happens before the message loop runs again, so the fourth song's result finds no
        // song with its id and must not touch another one.
        core.show.songs.pop_back();

        ASSERT_TRUE (songsMeasured (3));
        const auto& past = core.show.songs[0];
        EXPECT_NEAR (past.start, past.length - 0.1, 1e-9);
        EXPECT_NEAR (past.end, past.length, 1e-9);
        EXPECT_NEAR (past.playFor, 0.1, 1e-9);
        const auto& part = core.show.songs[1];
        EXPECT_EQ (part.start, 0.5);
        EXPECT_EQ (part.end, 1.5);
        EXPECT_EQ (part.playFor, 1.0);
        // An unreadable file counts as measured with length 0, and its saved part shrinks to
        // nothing with it: end 2 and playing time 3 both become 0.
        const auto& broken = core.show.songs[2];
        EXPECT_EQ (broken.length, 0);
        EXPECT_EQ (broken.end, 0);
        EXPECT_EQ (broken.playFor, 0);
        EXPECT_EQ (said.joinIntoString ("|"), "SUNSET COULD NOT BE OPENED");
        EXPECT_TRUE (std::none_of (core.show.songs.begin(), core.show.songs.end(),
                                   [goneId] (const GM::Song& s) { return s.id == goneId; }));
    }
}
