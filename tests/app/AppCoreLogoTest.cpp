/*
 * Runs the whole path of a picked file: the controller asks the chooser, the fixture answers with
 * a file, the pool decodes it, and the result is handed back on the message thread to the logo or
 * a slide. The fixture stands in for the chooser and can answer at once or later, and can wait for
 * the decoding or leave it queued. Tests that hold the pool busy must release it before they call
 * settle(). Most results are recognised by the plain colours and odd sizes of the pictures made at
 * the start, and by the messages and undo steps left behind.
 */
#include "LiveSupport.h"
#include "platform/MediaTools.h"
#include "SuiteMedia.h"

// The logo and a slide's pictures picked from files through the chooser seam,
// with real pictures made at test time: still and moving logos of several
// formats, a slide's main picture and its extra pictures replaced, and what a
// file that does not load leaves behind.

namespace
{
    using GM::Test::LiveFixture;

    /** The pictures, made once for the whole suite. */
    struct LogoMedia
    {
        GM::Test::TempFolder temp;
        bool made = false;

        // The commands are chained with &&, so one failing tool makes the whole step return false,
        // and the PDF is then not written either.
        bool make()
        {
            GM::Test::PdfPage page;
            // The blue fill covers the full 612 by 792 page, so any point of a rendered page can
            // be used to recognise it.
            page.content = GM::Test::pdfFill ("0 0 1", 0, 0, 612, 792);

            // logo.png is red in its left 20 columns and clear in the other 20, which lets one
            // file test both colour and transparency. broken.png and folder.png carry an accepted
            // extension on purpose, so the name alone cannot reject them.
            return GM::Test::runIn (temp.folder,
                                    "convert -size 40x20 xc:none -fill red -draw 'rectangle 0,0 19,19' PNG32:logo.png"
                                    " && convert -size 40x20 xc:lime PNG24:rgb.png && heif-enc -q 90 rgb.png -o logo.heic"
                                    " && convert -delay 10 -size 30x30 xc:red xc:lime xc:blue -loop 0 moving.gif"
                                    " && convert -size 30x30 xc:blue one.gif"
                                    " && convert -size 1000x333 xc:yellow wide.png"
                                    " && echo 'not a picture' > broken.png && mkdir folder.png")
                && GM::Test::writePdf (temp.file ("deck.pdf"), { page, page });
        }
    };

    class AppCoreLogo : public GM::Test::SuiteMedia<LogoMedia, LiveFixture>
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp() keeps the test body from running, so a missing conversion
            // tool shows up here and not as a string of odd picture errors.
            ASSERT_TRUE (media->made);

            // The chooser answers at once with the file the test names.
            core.setChooser ([this] (const GM::AppCore::FileRequest& request, GM::AppCore::ChooserDone done)
            {
                requests.push_back (request);
                // The stored answer copies the file as it was at the time of the request, so
                // changing answer afterwards does not affect it. The test closes the chooser by
                // calling pending().
                if (answerLater)
                    pending = [this, done, files = GM::Test::picked (answer)] { done (files); settle(); };
                else
                {
                    done (GM::Test::picked (answer));
                    // Must be skipped while a test holds the pool busy, because settle() would
                    // then wait for a job that only the test itself can finish.
                    if (waitForPictures)
                        settle();
                }
            });
        }

        /** Waits until the pictures decoded on the pool have been handed back. */
        void settle()
        {
            // An empty pool only proves that decoding has ended. The hand-back may still sit in
            // the message queue, so a second message is posted behind it and waited for.
            ASSERT_TRUE (GM::Test::pumpUntil ([this] { return core.pool().getNumJobs() == 0; }));
            bool reached = false;   // posted after the hand-back, so it runs after it
            juce::MessageManager::callAsync ([&reached] { reached = true; });
            ASSERT_TRUE (GM::Test::pumpUntil ([&reached] { return reached; }));
        }

        juce::File file (const juce::String& name) const { return media->temp.file (name); }

        // An empty name answers with an empty juce::File, which is how a cancelled chooser looks
        // to the controller.
        void pickLogo (const juce::String& name)
        {
            answer = name.isEmpty() ? juce::File() : file (name);
            core.pickLogo();
        }

        // Slot 0 is the slide's main picture. Slots from 1 up are its extras, so slot n is stored
        // at index n - 1 of morePictures and moreFiles.
        void pickSlot (int slot, const juce::String& name)
        {
            answer = name.isEmpty() ? juce::File() : file (name);
            core.pickSlot (slot);
        }

        std::vector<GM::AppCore::FileRequest> requests;
        juce::File answer;
        bool answerLater = false;
        bool waitForPictures = true;
        // Filled only while answerLater is on, and holds just the latest request.
        std::function<void()> pending;
    };

    TEST_F (AppCoreLogo, TheChoosersAskForOneExistingFileOfTheirKinds)
    {
        slides (1);
        pickLogo ("");
        pickSlot (0, "");
        ASSERT_EQ (requests.size(), 2u);

        EXPECT_EQ (requests[0].title, "Pick a logo (a picture or a moving GIF)");
        // The two lists differ: the one for slides also takes *.heif and *.bmp, which the one for
        // logos leaves out.
        EXPECT_EQ (requests[0].pattern, "*.png;*.gif;*.jpg;*.jpeg;*.heic;*.webp;*.tif;*.tiff;*.pdf");
        EXPECT_EQ (requests[1].title, "Pick a picture for this slide");
        EXPECT_EQ (requests[1].pattern, "*.png;*.jpg;*.jpeg;*.heic;*.heif;*.tif;*.tiff;*.webp;*.gif;*.bmp;*.pdf");

        for (const auto& r : requests)
        {
            EXPECT_EQ (r.flags, 5);
            EXPECT_EQ (r.initial, juce::File());
        }

        // Cancelled: nothing said, nothing changed.
        EXPECT_TRUE (said.isEmpty());
        EXPECT_EQ (core.show.logo.anim, nullptr);
        EXPECT_FALSE (core.history().canUndo());
    }

    TEST_F (AppCoreLogo, ALogoOfAnyAcceptedKindGoesOnEveryPictureAndKeepsItsPlace)
    {
        // The number of frames decides between the two messages, not the file type: one.gif is a
        // GIF but counts as a still logo.
        struct Case { const char* name; size_t frames; const char* message; const char* colour; };
        const std::vector<Case> cases {
            { "logo.png",   1, "LOGO ON EVERY PICTURE",        "red" },
            { "logo.heic",  1, "LOGO ON EVERY PICTURE",        "green" },
            { "moving.gif", 3, "MOVING LOGO ON EVERY PICTURE", "red" },
            { "one.gif",    1, "LOGO ON EVERY PICTURE",        "blue" },
            { "deck.pdf",   1, "LOGO ON EVERY PICTURE",        "blue" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            said.clear();
            // The logo starts switched off, and its place, size and opacity differ from the values
            // removeLogo() puts back. This way a pick that fails to switch it on, or that resets
            // its place, is noticed.
            core.show.logo.on = false;
            core.show.logo.pos = "free";
            core.show.logo.x = 0.25f;
            core.show.logo.size = 0.3f;
            core.show.logo.opacity = 0.5f;

            pickLogo (c.name);

            EXPECT_EQ (said, juce::StringArray (c.message));
            EXPECT_EQ (core.show.logo.file, file (c.name));
            EXPECT_TRUE (core.show.logo.on);
            EXPECT_EQ (core.show.logo.pos, "free");
            EXPECT_EQ (core.show.logo.x, 0.25f);
            EXPECT_EQ (core.show.logo.size, 0.3f);
            EXPECT_EQ (core.show.logo.opacity, 0.5f);
            ASSERT_NE (core.show.logo.anim, nullptr);
            ASSERT_EQ (core.show.logo.anim->frames.size(), c.frames);
            // A still logo has no running time, so total is above zero only for the three-frame
            // GIF.
            EXPECT_EQ (core.show.logo.anim->total > 0, c.frames > 1);
            // The point (2, 2) lies inside the red square of logo.png. For the GIF it is read from
            // the first of the red, lime and blue frames.
            EXPECT_EQ (GM::Test::colourAt (core.show.logo.anim->frames[0], 2, 2), c.colour);
            EXPECT_FALSE (core.history().canUndo()) << "the logo is not undone";
        }
    }

    TEST_F (AppCoreLogo, ALogoKeepsItsTransparency)
    {
        pickLogo ("logo.png");
        ASSERT_NE (core.show.logo.anim, nullptr);
        const auto& frame = core.show.logo.anim->frames[0];
        EXPECT_EQ (GM::Test::colourAt (frame, 5, 5), "red");
        // Column 30 is in the clear half of the 40 wide picture. A logo flattened onto a
        // background would show a colour here.
        EXPECT_EQ (GM::Test::colourAt (frame, 30, 5), "clear");
    }

    TEST_F (AppCoreLogo, ALogoThatDoesNotOpenLeavesTheOldOne)
    {
        pickLogo ("moving.gif");
        const auto before = core.show.logo.anim;
        said.clear();

        pickLogo ("broken.png");
        EXPECT_EQ (said, juce::StringArray ("THAT LOGO COULD NOT BE OPENED"));
        // This compares pointers, so the old animation must be the very same object and not one
        // loaded again.
        EXPECT_EQ (core.show.logo.anim, before);
        EXPECT_EQ (core.show.logo.file, file ("moving.gif"));

        // A folder or a missing file: not even a message.
        said.clear();
        // Both are turned away before any decoding is tried. The message is kept for a file that
        // exists but cannot be read as a picture.
        pickLogo ("folder.png");
        pickLogo ("missing.png");
        EXPECT_TRUE (said.isEmpty());
        EXPECT_EQ (core.show.logo.anim, before);
    }

    TEST_F (AppCoreLogo, PicturesAreDecodedOnThePoolAndHandedBack)
    {
        slides (2);
        core.show.selected = 1;
        const auto oldPicture = GM::fullPicture (core.show.slides[1]);

        // The pool is busy (a save): the choosers' callbacks return before anything is decoded.
        GM::Test::BusyPoolJob save (core.pool());
        // Without a job known to be running, the picks could be decoded right away and the checks
        // for "nothing yet" would prove nothing.
        ASSERT_TRUE (save.started());

        waitForPictures = false;
        pickLogo ("moving.gif");
        pickSlot (0, "wide.png");
        EXPECT_EQ (core.show.logo.anim, nullptr);
        EXPECT_TRUE (GM::fullPicture (core.show.slides[1]) == oldPicture);
        EXPECT_TRUE (said.isEmpty());

        // The release has to come first, since settle() waits until the pool has no jobs left,
        // this one included.
        save.release();
        settle();
        // Only the logo announces itself. A slide's picture that loads well changes the slide
        // without a message.
        EXPECT_EQ (said, juce::StringArray ("MOVING LOGO ON EVERY PICTURE"));
        ASSERT_NE (core.show.logo.anim, nullptr);
        EXPECT_EQ (core.show.logo.anim->frames.size(), 3u);
        EXPECT_EQ (core.show.slides[1].file, file ("wide.png"));
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (core.show.slides[1]), 2, 2), "yellow");
    }

    // Every field is first moved away from its default, so a value that removeLogo() forgets
    // cannot pass by chance. Like picking a logo, removing it leaves no undo step.
    TEST_F (AppCoreLogo, RemovingTheLogoPutsEveryValueBack)
    {
        pickLogo ("logo.png");
        core.show.logo.on = false;
        core.show.logo.pos = "free";
        core.show.logo.x = 0.1f;
        core.show.logo.y = 0.9f;
        core.show.logo.size = 0.4f;
        core.show.logo.opacity = 0.2f;
        said.clear();

        core.removeLogo();
        EXPECT_EQ (core.show.logo.file, juce::File());
        EXPECT_EQ (core.show.logo.anim, nullptr);
        EXPECT_TRUE (core.show.logo.on);
        EXPECT_EQ (core.show.logo.pos, "tr");
        EXPECT_EQ (core.show.logo.x, 0.5f);
        EXPECT_EQ (core.show.logo.y, 0.5f);
        EXPECT_EQ (core.show.logo.size, 0.12f);
        EXPECT_EQ (core.show.logo.opacity, 1.0f);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_FALSE (core.history().canUndo());
    }

    TEST_F (AppCoreLogo, AnExtraSlotBeyondTheExtrasFillsTheGapWithEmptyEntries)
    {
        slides (2);
        core.show.selected = 1;

        // Slot 2 means index 1, but the slide has no extras yet. Index 0 is therefore filled with
        // an invalid image and an empty file, which keeps both lists the same length and the
        // picture in the slot it was picked for.
        pickSlot (2, "wide.png");
        const auto& slide = core.show.slides[1];
        ASSERT_EQ (slide.morePictures.size(), 2u);
        ASSERT_EQ (slide.moreFiles.size(), 2u);
        EXPECT_FALSE (slide.morePictures[0].isValid());
        EXPECT_EQ (slide.moreFiles[0], juce::File());
        EXPECT_EQ (GM::morePicture (slide, 1).getWidth(), 1000);
        EXPECT_TRUE (GM::moreThumb (slide, 1).isValid());
        EXPECT_EQ (slide.moreFiles[1], file ("wide.png"));
        EXPECT_EQ (slide.file, juce::File()) << "the main picture stays";
        EXPECT_EQ (slide.picture.getWidth(), 16);
        // Filling the gap and setting the picture count as one edit, so a single undo takes back
        // both.
        EXPECT_EQ (core.history().undoCount(), 1u);
        EXPECT_TRUE (said.isEmpty());

        // Slot 1 now replaces only the first extra.
        pickSlot (1, "logo.heic");
        ASSERT_EQ (slide.morePictures.size(), 2u);
        EXPECT_EQ (slide.moreFiles[0], file ("logo.heic"));
        // The width tells the files apart: 40 for logo.heic and 1000 for wide.png.
        EXPECT_EQ (GM::morePicture (slide, 0).getWidth(), 40);
        EXPECT_EQ (slide.moreFiles[1], file ("wide.png"));
        EXPECT_TRUE (core.show.slides[0].morePictures.empty());
    }

    // A new main picture resets what described the old source, namely the file, page, animation
    // and video flag. What the operator set for the slide, such as seconds, layout, title and
    // fill, has to stay.
    TEST_F (AppCoreLogo, TheMainSlotMakesTheSlideAStillPictureWithItsThumbnail)
    {
        slides (3);
        auto& slide = core.show.slides[1];
        slide.video = true;
        slide.videoLength = 4;
        slide.seconds = 9;
        slide.layout = "two";
        slide.title = "Kept";
        slide.fill = true;
        slide.page = 3;
        // Gives the slide an animation to lose, since a null one would pass the check below
        // without being cleared.
        slide.anim = GM::stillAnim (slide.picture);
        const auto oldPicture = slide.picture;
        core.show.selected = 1;

        pickSlot (0, "wide.png");
        EXPECT_EQ (GM::fullPicture (slide).getWidth(), 1000);
        EXPECT_EQ (slide.thumb.getWidth(), 320);
        // The thumbnail is 320 wide and keeps the shape of the picture: 333 * 320 / 1000 is
        // 106.56, rounded to 107.
        EXPECT_EQ (slide.thumb.getHeight(), 107);
        EXPECT_EQ (slide.file, file ("wide.png"));
        EXPECT_EQ (slide.page, -1);
        EXPECT_EQ (slide.anim, nullptr);
        EXPECT_FALSE (slide.video);
        EXPECT_EQ (slide.name, "1");
        EXPECT_EQ (slide.seconds, 9);
        EXPECT_EQ (slide.layout, "two");
        EXPECT_EQ (slide.title, "Kept");
        EXPECT_TRUE (slide.fill);

        // A PDF gives its first page; a moving GIF its first frame, still.
        pickSlot (0, "deck.pdf");
        // Pages count from 1, and -1 stands for a file without pages. The GIF picked next must
        // therefore bring the value back to -1.
        EXPECT_EQ (slide.page, 1);
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (slide), 10, 10), "blue");
        pickSlot (0, "moving.gif");
        EXPECT_EQ (slide.anim, nullptr);
        EXPECT_EQ (slide.page, -1);
        EXPECT_EQ (GM::Test::colourAt (GM::fullPicture (slide), 10, 10), "red");

        // Each of the three picks took its own snapshot, so three undos lead back through the GIF,
        // the PDF and the wide picture to the slide as it was, video flag included.
        EXPECT_EQ (core.history().undoCount(), 3u);
        core.undo();
        core.undo();
        core.undo();
        EXPECT_TRUE (GM::fullPicture (core.show.slides[1]) == oldPicture);
        EXPECT_TRUE (core.show.slides[1].video);
    }

    TEST_F (AppCoreLogo, AFileThatDoesNotLoadTakesNoSnapshotAndChangesNothing)
    {
        slides (2);
        core.show.selected = 0;
        const auto oldPicture = GM::fullPicture (core.show.slides[0]);

        pickSlot (0, "broken.png");
        EXPECT_EQ (said, juce::StringArray ("THAT FILE COULD NOT BE OPENED"));
        // The snapshot may be taken only once the picture has loaded. Taken earlier, a broken file
        // would leave an undo step that undoes nothing.
        EXPECT_FALSE (core.history().canUndo());
        EXPECT_TRUE (GM::fullPicture (core.show.slides[0]) == oldPicture);

        // Cancelled, a folder, a missing file: silence.
        said.clear();
        for (auto name : { "", "folder.png", "missing.png" })
            pickSlot (0, name);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_FALSE (core.history().canUndo());
    }

    TEST_F (AppCoreLogo, ThePictureGoesToTheSlideSelectedWhenTheChooserCloses)
    {
        slides (3);
        answerLater = true;

        core.show.selected = 0;
        pickSlot (0, "wide.png");
        // The chooser is still open at this point, so moving the selection from 0 to 2 also moves
        // the target. The slide is settled when pending() runs.
        core.show.selected = 2;
        pending();
        EXPECT_EQ (core.show.slides[2].file, file ("wide.png"));
        EXPECT_EQ (core.show.slides[0].file, juce::File());

        // No valid selection by then: nothing at all.
        pickSlot (0, "logo.heic");
        // Slide 7 does not exist among three. The undo count stays at 1, the step left by the
        // first pick.
        core.show.selected = 7;
        pending();
        EXPECT_EQ (core.history().undoCount(), 1u);
        EXPECT_TRUE (said.isEmpty());
    }

    // Two moments matter. The chooser's answer fixes which slide the picture is for, and the
    // loaded picture later has to find that slide again by identity, not by its old index or by
    // the current selection.
    TEST_F (AppCoreLogo, APictureLoadingBehindOtherWorkGoesToTheSlideChosenForItWhereverItMoved)
    {
        slides (4);
        for (int i = 0; i < 4; ++i)
            core.show.slides[(size_t) i].name = "Slide " + juce::String (i + 1);

        // The pool is busy (an import or a save): the picture loads only later.
        waitForPictures = false;
        GM::Test::BusyPoolJob import (core.pool());
        ASSERT_TRUE (import.started());

        core.show.selected = 1;
        pickSlot (0, "wide.png");               // for "Slide 2"
        core.show.selected = 3;                 // the operator goes on meanwhile
        // "Slide 2" goes from index 1 to 2 and "Slide 3" drops to index 1. A picture that kept to
        // the old index would land on "Slide 3".
        core.moveSlide (1, 2);                  // and "Slide 2" moves one down

        import.release();
        settle();
        ASSERT_EQ (core.show.slides[2].name, "Slide 2");
        EXPECT_EQ (core.show.slides[2].file, file ("wide.png")) << "the slide chosen for it, at its new place";
        EXPECT_EQ (core.show.slides[3].file, juce::File()) << "not the slide selected when it landed";
        EXPECT_EQ (core.show.selected, 3);

        // The slide went meanwhile: the picture goes nowhere, and nothing else changes.
        GM::Test::BusyPoolJob save (core.pool());
        ASSERT_TRUE (save.started());
        core.show.selected = 0;
        pickSlot (0, "logo.heic");
        // Read after the pick but before the removal. The removal adds one step, and the picture
        // that arrives afterwards must add none.
        const auto undos = core.history().undoCount();
        core.removeSlide (0);
        ASSERT_EQ (core.history().undoCount(), undos + 1);
        save.release();
        settle();
        EXPECT_EQ (core.history().undoCount(), undos + 1) << "no snapshot for a picture that went nowhere";
        for (const auto& slide : core.show.slides)
            EXPECT_NE (slide.file, file ("logo.heic")) << slide.name;
    }

    TEST_F (AppCoreLogo, APictureLoadingOverAnUndoOrRedoFollowsItsSlideOrGoesWithIt)
    {
        // What the operator does while the picture loads behind other work,
        // and the slide that then gets it (none when it went).
        using Core = GM::Test::AppCoreProbe;
        using Steps = std::function<void (Core&)>;
        // Undo and redo put slides back into the list, so a slide may be gone for a moment and
        // then return. The waiting picture must still recognise it, and must give up only if the
        // slide is absent when the picture arrives.
        struct Case
        {
            const char* what;
            Steps before;           // done before the pick
            // An index into the list as it stands after the steps in before have run.
            int pickedFor;
            Steps meanwhile;
            // The name of the slide that gets the picture, or nullptr if no slide should.
            const char* lands;
        };
        // In the redo case, removing and undoing first leaves four slides and a redo step. The
        // pick is for index 2, "Slide 3"; the redo then takes "Slide 1" away, and the picture has
        // to follow "Slide 3" to index 1. In the last case the slide itself is removed and brought
        // back, and still gets its picture.
        const Case cases[] = {
            { "undo of a removal in front of it", {}, 1,
              [] (Core& c) { c.removeSlide (0); c.undo(); }, "Slide 2" },
            { "redo of a removal in front of it", [] (Core& c) { c.removeSlide (0); c.undo(); }, 2,
              [] (Core& c) { c.redo(); }, "Slide 3" },
            { "undo of its own move", {}, 0,
              [] (Core& c) { c.moveSlide (0, 3); c.undo(); }, "Slide 1" },
            { "undo of a move, then redo", {}, 3,
              [] (Core& c) { c.moveSlide (3, 0); c.undo(); c.redo(); }, "Slide 4" },
            { "undo of the duplicate it was picked for",
              [] (Core& c) { c.show.selected = 1; c.duplicate(); c.show.slides[2].name = "Copy"; }, 2,
              [] (Core& c) { c.undo(); }, nullptr },
            { "undo of the removal of its slide", {}, 1,
              [] (Core& c) { c.removeSlide (1); c.undo(); }, "Slide 2" },
        };

        waitForPictures = false;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            slides (4);
            for (int i = 0; i < 4; ++i)
                core.show.slides[(size_t) i].name = "Slide " + juce::String (i + 1);
            // A case written with {} holds an empty std::function, and calling that would throw.
            if (c.before)
                c.before (core);

            GM::Test::BusyPoolJob import (core.pool());
            ASSERT_TRUE (import.started());
            core.show.selected = c.pickedFor;
            const auto pickedName = core.show.slides[(size_t) c.pickedFor].name;
            pickSlot (0, "wide.png");
            c.meanwhile (core);
            // Counted after the operator's steps, because those move the undo count themselves.
            // Only the landing picture is measured.
            const auto undos = core.history().undoCount();
            import.release();
            settle();

            // Comparing two truth values checks both directions for each slide: the expected one
            // must have the file, and every other one must not.
            for (const auto& slide : core.show.slides)
                EXPECT_EQ (slide.file == file ("wide.png"), c.lands != nullptr && slide.name == c.lands)
                    << slide.name << " (picked for " << pickedName << ")";
            EXPECT_EQ (core.history().undoCount(), undos + (c.lands != nullptr ? 1u : 0u));
        }
    }

    TEST_F (AppCoreLogo, ANewPictureForTheVideoOnTheTvTakesTheVideoOff)
    {
        slides (2);
        makeVideo (1, 8, 5);
        core.show.onAir = 1;
        core.show.selected = 1;
        goLiveHere();
        auto screen = std::make_unique<GM::Test::ScriptedScreen>();
        // The window takes ownership of the screen two lines below, so a reference is kept here to
        // look at it afterwards.
        auto& shown = *screen;
        core.tvWindow()->screen = std::move (screen);
        playerOnAir (false);
        // The surface is given the video by hand, so the null check further down proves that the
        // pick cleared it.
        shown.player = core.tvVideo();
        core.tvWindow()->output.videoStarted();

        pickSlot (0, "wide.png");
        // The selected slide is also the one on air, so its video no longer belongs to it. The
        // player, its slide number and the surface must all be cleared, or the old video would go
        // on covering the new picture.
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_EQ (core.tvVideoSlide(), -1);
        EXPECT_EQ (shown.player, nullptr) << "the video surface shows nothing over the picture";
        EXPECT_FALSE (core.tvWindow()->output.isVideoShowing());
        EXPECT_TRUE (said.isEmpty());

        // The TV shows the new picture once the edit's short wait is over.
        step (0.3);
        EXPECT_EQ (GM::Test::colourAt (core.tvWindow()->output.composite(), 260, 146), "yellow");
    }

    TEST_F (AppCoreLogo, AnotherSlidesPictureLeavesTheTvVideoPlaying)
    {
        slides (2);
        makeVideo (1, 8, 5);
        core.show.onAir = 1;
        core.show.selected = 0;
        goLiveHere();
        playerOnAir (false);
        // Kept to compare the address later: the same player must still be in place, not a new one
        // opened for the same slide.
        const auto* before = core.tvVideo();

        // The edit goes to the selected slide 0 while slide 1 is on air, so the video's slide is
        // not the one that changed.
        pickSlot (0, "wide.png");
        EXPECT_EQ (core.tvVideo(), before);
        EXPECT_EQ (core.tvVideoSlide(), 1);
    }
}
