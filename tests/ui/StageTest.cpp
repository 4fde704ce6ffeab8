/*
 * Fills a show, lets a real stage refresh from it, acts on the stage as the mouse or the app
 * would, and then compares the stage's own accessors and the rig's logs with exact values. The
 * tests write to the show directly, and the stage takes the change up at the next refresh(), or at
 * syncTemplate() where just the template layer is concerned. Callbacks are logged in order as
 * short texts in rig.calls, the layer's orders in rig.layer->commands(). Pictures arrive through
 * the message loop, so a test has to run that loop before it looks at their pixels.
 */
#include "show/Logo.h"
#include "show/PictureCache.h"
#include "show/Tables.h"
#include "ui/control/StageText.h"

#include "ui/StageSupport.h"
#include "ui/ViewSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The stage as a component: what a refresh shows, what presses, drags and
// drops report, and what its template layer is told.

namespace
{
    using GM::Test::addLogo;
    using GM::Test::addSlides;

    // GoogleTest builds a new fixture for each test, so every one starts with an empty show, an
    // unused stage and an empty call log.
    class StageTest : public ::testing::Test
    {
    protected:
        /** A show of ten slides, the third on air, in two chapters with text
            titles switched on; the second chapter holds slides 5 to 9. */
        void withChapters()
        {
            addSlides (show(), 10);
            // The slides have to be there already, because the chapter numbers are given out in a
            // loop over them: with ten slides and 5, indices 0 to 4 get chapter 1 and 5 to 9
            // chapter 2.
            GM::Test::addTwoChapters (show(), 5);
        }

        GM::Show& show() { return rig.show; }
        // Dereferences the rig's pointer, so it must not be called once a test has reset
        // rig.stage.
        GM::Stage& stage() { return *rig.stage; }

        GM::Test::StageRig rig;
    };

    /** A picture cache whose decoder notes whether it ever ran on the message
        thread and, off it, waits until the test lets it go on (mayDecode). */
    struct GatedDecoder
    {
        // Shared between the test and whichever thread decodes, hence the atomics: the test opens
        // the gate and reads the counters while a decoding may be waiting.
        struct State
        {
            std::atomic<bool> mayDecode { false }, onMessageThread { false };
            std::atomic<int> decodings { 0 };
        };

        // The decoder captures the shared pointer itself and not this object, so the state stays
        // alive for as long as the cache keeps the decoder, even if a decoding ends after the
        // GatedDecoder is gone.
        std::shared_ptr<GM::PictureCache> cache()
        {
            return std::make_shared<GM::PictureCache> (std::int64_t (64) << 20,
                [s = shared] (const GM::PictureSource&, juce::Point<int>)
                {
                    const bool here = juce::MessageManager::existsAndIsCurrentThread();
                    // Noted before the wait and never set back, so one decoding on the message
                    // thread is enough to fail a test that looks at the flag at its very end.
                    s->onMessageThread = s->onMessageThread || here;
                    // The message thread must not wait here: it is the thread the test runs on and
                    // the one that sets mayDecode, so waiting would hang the test instead of
                    // letting it report the fault.
                    while (! s->mayDecode && ! here)
                        juce::Thread::sleep (1);
                    // Counted after the gate, so a decoding that is still held back does not show
                    // in the number.
                    ++s->decodings;
                    // Full red whatever source or size is asked for. The tests give their
                    // thumbnails blue, so the colour alone tells which of the two a picture was
                    // drawn from.
                    return GM::Test::solidImage (1600, 900, juce::Colours::red, juce::Image::RGB);
                });
        }

        State& state() { return *shared; }

        /** A file for the cache to name; the decoder never reads it. */
        GM::Test::TempFolder folder;
        // The members are initialised in the order they are declared: the folder first, then the
        // file's path in it, then `made`, which writes the file. Moving one above another it uses
        // would break this.
        juce::File file = folder.file ("red.jpg");
        bool made = file.replaceWithText ("stand-in");

        std::shared_ptr<State> shared = std::make_shared<State>();
    };

    TEST_F (StageTest, ThePictureIsMadeAtItsSizeOnScreenAndLooksAsTheDoubleSizeOneScaledDown)
    {
        // Stage width and display scale, then the pixels expected. The picture is 48 narrower than
        // the stage and 16:9, times the scale, with the height rounded up: 810 gives 762 by
        // 428.625, so 429; at scale 2 it is 1524 by 857.25, so 858; 1010 gives 962 by 541.125, so
        // 542.
        struct Case { int width; float scale; int w, h; };
        for (const auto& c : { Case { 810, 1.0f, 762, 429 }, Case { 810, 2.0f, 1524, 858 }, Case { 1010, 1.0f, 962, 542 } })
        {
            SCOPED_TRACE (juce::String (c.width) + " wide at scale " + juce::String (c.scale));
            GM::Test::StageRig local;
            addSlides (local.show, 3);
            local.stage->setSize (c.width, 822);
            local.stage->refresh();
            auto snapshot = [&] (float scale) { return local.stage->createComponentSnapshot (local.stage->getLocalBounds(), true, scale); };
            // Painting is how the stage learns the display's scale. The image is thrown away; the
            // call makes the stage prepare a picture of the wrong size, so that the next paint has
            // to ask for another one.
            snapshot (c.scale > 1 ? 1.0f : 2.0f);   // sized for another display first
            ASSERT_TRUE (local.picturesLanded());

            // Until the picture sized for this display lands, paint scales the double-size one.
            const auto scaled = snapshot (c.scale);
            // The paint just before asked for the new size, and it lands only when the message
            // loop runs, so the size can be checked only after this wait.
            ASSERT_TRUE (local.picturesLanded());
            EXPECT_EQ (local.stage->sizedPicture().getWidth(), c.w);
            EXPECT_EQ (local.stage->sizedPicture().getHeight(), c.h);

            const auto sized = snapshot (c.scale);
            // The two ways of scaling round differently, so a small difference is allowed instead
            // of asking for equal pixels.
            EXPECT_LE (GM::Test::largestDifference (sized, scaled), 2);
        }
    }

    TEST_F (StageTest, APictureTheCacheDoesNotHoldIsDecodedOffTheMessageThreadWhileItsThumbnailShows)
    {
        // The shown slide's picture comes from a file through a cache whose decoder
        // notes the thread it runs on and, off the message thread, waits until the
        // test lets it go on.
        GatedDecoder decoder;
        const auto& file = decoder.file;
        ASSERT_TRUE (file.existsAsFile());
        const auto cache = decoder.cache();
        auto& mayDecode = decoder.state().mayDecode;
        auto& onMessageThread = decoder.state().onMessageThread;
        auto& decodings = decoder.state().decodings;

        addSlides (show(), 2);
        auto& slide = show().slides[0];
        // With no picture in memory the stage has to go through the source, and so through the
        // gated decoder.
        slide.picture = {};
        slide.source = cache->sourceFor (file);
        // Created without clearing, so its pixels are undefined until the next line fills them.
        slide.thumb = juce::Image (juce::Image::RGB, 160, 90, false);
        slide.thumb.clear (slide.thumb.getBounds(), juce::Colours::blue);
        show().onAir = show().selected = 0;

        // Asks the stage again on every call, because the shown picture is replaced when the full
        // one lands; an image kept from earlier would stay blue.
        const auto centre = [&] { return stage().shownPicture().getPixelAt (stage().shownPicture().getWidth() / 2, stage().shownPicture().getHeight() / 2); };

        stage().refresh();
        // Waits for any picture at all. picturesLanded() would not do here, as the full picture
        // counts as pending and cannot come while the gate is shut.
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return stage().shownPicture().isValid(); }));
        EXPECT_EQ (centre(), juce::Colours::blue) << "the thumbnail stands in while the picture is decoded";

        mayDecode = true;
        ASSERT_TRUE (rig.picturesLanded());
        EXPECT_EQ (decodings.load(), 1);
        EXPECT_FALSE (onMessageThread.load());
        EXPECT_EQ (centre(), juce::Colours::red) << "drawn from the full picture once it came";

        // Held by the cache now: shown again, it is drawn from it at once.
        show().selected = 1;
        stage().refresh();
        ASSERT_TRUE (rig.picturesLanded());
        show().selected = 0;
        stage().refresh();
        ASSERT_TRUE (rig.picturesLanded());
        EXPECT_EQ (centre(), juce::Colours::red);
        EXPECT_EQ (decodings.load(), 1);
    }

    TEST_F (StageTest, APictureTheCacheHoldsSmallerThanNowAskedIsDecodedAgainOffTheMessageThread)
    {
        GatedDecoder decoder;
        const auto cache = decoder.cache();
        addSlides (show(), 2);
        auto& slide = show().slides[0];
        slide.picture = {};
        slide.source = cache->sourceFor (decoder.file);
        slide.thumb = juce::Image (juce::Image::RGB, 160, 90, false);
        slide.thumb.clear (slide.thumb.getBounds(), juce::Colours::blue);
        show().onAir = show().selected = 0;

        // Decoded for a smaller TV, elsewhere; the TV has grown since.
        decoder.state().mayDecode = true;
        // Fetched on a thread of its own, since a fetch here would decode on the message thread
        // and set the flag that is expected to be false below. The join makes sure the cache is
        // filled before the test goes on, and it returns only because the gate was opened first.
        std::thread ([&] { (void) cache->fetch (*slide.source); }).join();
        ASSERT_TRUE (cache->holds (*slide.source));
        // The held picture is 1600 x 900, less than the 3840 x 2160 now to be covered, so having
        // it in the cache is no longer enough.
        cache->setCover ({ 3840, 2160 });
        // Shut again before the refresh, so that the second decoding waits and the time in between
        // can be looked at.
        decoder.state().mayDecode = false;

        stage().refresh();
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return stage().shownPicture().isValid(); }));
        EXPECT_FALSE (decoder.state().onMessageThread.load()) << "refreshing the stage decoded nothing";
        const auto centre = [&] { return stage().shownPicture().getPixelAt (stage().shownPicture().getWidth() / 2, stage().shownPicture().getHeight() / 2); };
        EXPECT_EQ (centre(), juce::Colours::blue) << "the thumbnail stands in meanwhile";

        decoder.state().mayDecode = true;
        // Waits for the colour itself, as a valid picture, the blue one, is already there.
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return centre() == juce::Colours::red; }));
        // One decoding for the fetch on the test's own thread and one for the larger size.
        EXPECT_EQ (decoder.state().decodings.load(), 2);
        EXPECT_FALSE (decoder.state().onMessageThread.load());
    }

    TEST_F (StageTest, TheUpNextCardOfASlideWithWordsIsDrawnFromItsThumbnailUntilItsPictureIsFetchedOffTheMessageThread)
    {
        // The next slide has words and a picture from a file, through a cache
        // whose decoder notes the thread it runs on and, off the message
        // thread, waits until the test lets it go on.
        GatedDecoder decoder;
        const auto& file = decoder.file;
        ASSERT_TRUE (file.existsAsFile());
        const auto cache = decoder.cache();
        auto& mayDecode = decoder.state().mayDecode;
        auto& onMessageThread = decoder.state().onMessageThread;
        auto& decodings = decoder.state().decodings;

        addSlides (show(), 2);
        auto& next = show().slides[1];
        next.layout = "photoTitle";
        next.title = "GALA NIGHT";
        next.picture = {};
        next.source = cache->sourceFor (file);
        next.thumb = GM::Test::solidImage (320, 180, juce::Colours::blue, juce::Image::RGB);
        show().onAir = show().selected = 0;

        // Reads the card anew each time, as it is drawn again when the full picture arrives and
        // when the grade changes.
        const auto cardAt = [&] (int x, int y) { return stage().nextPicture().getPixelAt (x, y); };

        stage().refresh();
        // No message loop has run since the refresh, so this card was made within refresh()
        // itself, from what was in memory.
        ASSERT_TRUE (stage().nextPicture().isValid()) << "the card is there at once";
        EXPECT_EQ (cardAt (40, 40), juce::Colours::blue) << "the thumbnail stands in while the picture is fetched";
        const auto whiteIn = [] (const juce::Image& image, juce::Rectangle<int> r)
        {
            int count = 0;
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    count += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
            return count;
        };
        EXPECT_GT (whiteIn (stage().nextPicture(), { 30, 200, 400, 45 }), 20) << "with its words";

        mayDecode = true;
        ASSERT_TRUE (rig.picturesLanded());
        EXPECT_EQ (cardAt (40, 40), juce::Colours::red) << "drawn from the full picture once it came";
        EXPECT_EQ (decodings.load(), 1);
        GM::Test::writeRender (stage().nextPicture(), "up_next_words");

        // A change of grade draws the card again from the pictures already fetched.
        show().grade.brightness = -50;
        // The grade is applied while drawing and not while decoding: the colour changes, yet the
        // count of decodings stays at 1.
        stage().refresh();
        ASSERT_TRUE (rig.picturesLanded());
        EXPECT_NE (cardAt (40, 40), juce::Colours::red) << "graded";
        EXPECT_EQ (decodings.load(), 1);
        // Checked last so that it covers every refresh above, the one with the grade included.
        EXPECT_FALSE (onMessageThread.load()) << "the card's picture was decoded on the message thread";
    }

    TEST_F (StageTest, EmptyShowShowsOnlyTheDropCard)
    {
        stage().refresh();
        EXPECT_TRUE (stage().showIsEmpty());
        EXPECT_TRUE (stage().addPill().isVisible());
        // The list's type is spelled out because the elements point to different component
        // classes, from which no common type could be deduced.
        for (auto* c : std::initializer_list<const juce::Component*> { &stage().backPill(), &stage().playPill(), &stage().nextPill(),
                                                                  &stage().fitChips(), &stage().previewPill(), &stage().putOnPill() })
            EXPECT_FALSE (c->isVisible());
        EXPECT_FALSE (stage().shownPicture().isValid());
        EXPECT_FALSE (stage().nextPicture().isValid());

        // Nothing can be pressed or dropped on it.
        rig.press ({ 300, 200 });
        rig.press ({ 300, 200 }, juce::ModifierKeys::rightButtonModifier);
        // The stage still takes an interest in the drag with an empty show; it is the drop that
        // does nothing.
        EXPECT_TRUE (stage().isInterestedInTextDrag ("GLIMMERLY-TEMPLATE:4"));
        stage().textDropped ("GLIMMERLY-TEMPLATE:4", 300, 200);
        EXPECT_TRUE (rig.calls.isEmpty()) << rig.calls.joinIntoString (", ").toStdString();
    }

    TEST_F (StageTest, RefreshShowsPillsChipsAndPictures)
    {
        addSlides (show(), 3);
        stage().refresh();

        EXPECT_FALSE (stage().addPill().isVisible());
        EXPECT_TRUE (stage().fitChips().isVisible());
        EXPECT_FALSE (stage().putOnPill().isVisible());
        EXPECT_EQ (stage().fitChips().selected, "fit");
        EXPECT_EQ (stage().previewPill().getButtonText(), "PREVIEW MODE");
        EXPECT_EQ (stage().playPill().icon, GM::Pill::pause) << "auto-play is on";
        ASSERT_TRUE (rig.picturesLanded());
        // Twice the 762 pixels the picture takes up on the stage. Pills and chips are set within
        // refresh(), so they could be checked above without waiting, but the pictures could not.
        EXPECT_EQ (stage().shownPicture().getWidth(), 1524);
        EXPECT_EQ (stage().shownPicture().getHeight(), 856);
        EXPECT_EQ (stage().nextPicture().getWidth(), 520);
        EXPECT_EQ (stage().nextPicture().getHeight(), 292);
        EXPECT_EQ (stage().backPill().getBounds(), juce::Rectangle<int> (254, 529, 180, 66));

        // Chips only for a photo layout, or for any video.
        show().slides[0].layout = "quote";
        // Fill is set while the chips are hidden, so when the slide becomes a video they have to
        // come back showing the slide's own setting and not the "fit" they showed before.
        show().slides[0].fill = true;
        stage().refresh();
        EXPECT_FALSE (stage().fitChips().isVisible());
        show().slides[0].video = true;
        stage().refresh();
        EXPECT_TRUE (stage().fitChips().isVisible());
        EXPECT_EQ (stage().fitChips().selected, "fill");

        show().previewMode = true;
        show().autoPlay = false;
        stage().refresh();
        EXPECT_TRUE (stage().putOnPill().isVisible());
        EXPECT_TRUE (stage().previewPill().on);
        EXPECT_EQ (stage().previewPill().getButtonText(), "PREVIEW MODE ON");

        // No valid slide to show: no picture and no chips, the pills stay.
        show().onAir = 7;
        show().selected = 9;
        stage().refresh();
        EXPECT_FALSE (stage().shownPicture().isValid());
        EXPECT_FALSE (stage().fitChips().isVisible());
        EXPECT_TRUE (stage().playPill().isVisible());
    }

    TEST_F (StageTest, PlayPillFollowsTheStageVideo)
    {
        addSlides (show(), 2);
        show().slides[1].video = true;
        show().slides[1].videoLength = 65;
        show().previewMode = true;
        show().selected = 1;
        stage().refresh();
        // Auto-play is still on, so this also shows that the stage's own video takes precedence
        // over the show's state for the icon.
        EXPECT_EQ (stage().playPill().icon, GM::Pill::play) << "the stage's video does not play yet";

        stage().setPreviewPlaying (true);
        stage().refresh();
        EXPECT_EQ (stage().playPill().icon, GM::Pill::pause);

        // Another shown slide forgets the stage video, and the icon follows at once.
        show().selected = 0;
        stage().refresh();
        // Slide 0 is the one on air, so moving the selection there leaves the video slide, and the
        // playing flag set above must not survive that.
        EXPECT_FALSE (stage().previewPlaying());
        EXPECT_EQ (stage().playPill().icon, GM::Pill::pause) << "back to the show's auto-play";
        show().autoPlay = false;
        stage().refresh();
        EXPECT_EQ (stage().playPill().icon, GM::Pill::play);
    }

    TEST_F (StageTest, AnotherShownSlideClearsThePerSlideState)
    {
        addSlides (show(), 3);
        addLogo (show());
        stage().refresh();
        stage().selectItem ("title");
        // The hover is set by a real mouse move over the logo, which is why the logo has to be
        // added and measured by a refresh first.
        stage().mouseMove (GM::Test::mouseAt (stage(), stage().logoArea().getCentre(), {}));
        EXPECT_EQ (stage().hoverItem(), "logo");
        stage().setPreviewFrame (GM::Test::solidImage (10, 10, juce::Colours::red));
        stage().setPreviewVideoPos (4);
        stage().refresh();
        EXPECT_EQ (stage().selection(), "title") << "the same slide keeps it";

        // With preview mode off the slide on air is the one shown, so changing onAir is enough to
        // change the stage's slide.
        show().onAir = 1;
        stage().refresh();
        EXPECT_EQ (stage().selection(), "");
        EXPECT_EQ (stage().hoverItem(), "");
        EXPECT_FALSE (stage().previewFrame().isValid());
        EXPECT_EQ (stage().previewVideoPos(), 0);
        EXPECT_EQ (stage().lastShownSlide(), 1);
    }

    TEST_F (StageTest, HoverMarksAnItemAndShowsTheEditingHint)
    {
        withChapters();
        show().onAir = 2;
        show().slides[2].seconds = 5;
        show().slideElapsed = 2.5;
        stage().refresh();
        // The counter starts at one, so index 2 reads as 3, and the time is what is left: 5
        // seconds less 2.5 elapsed.
        EXPECT_EQ (stage().counterText(), "3 / 10     NEXT IN 2.5 s");

        const auto title = stage().titleArea().getCentre();
        stage().mouseMove (GM::Test::mouseAt (stage(), title, {}));
        EXPECT_EQ (stage().hoverItem(), "title");
        EXPECT_EQ (stage().counterText(), "DRAG = MOVE   |   CORNER = SIZE   |   DOUBLE-CLICK = TYPE");

        // Still inside the picture but off the title, so the hover has to end without the mouse
        // leaving the stage.
        stage().mouseMove (GM::Test::mouseAt (stage(), { 700, 100 }, {}));
        EXPECT_EQ (stage().hoverItem(), "");
        stage().mouseMove (GM::Test::mouseAt (stage(), title, {}));
        stage().mouseExit (GM::Test::mouseAt (stage(), { 900, 900 }, {}));
        EXPECT_EQ (stage().hoverItem(), "");
        EXPECT_EQ (stage().counterText(), "3 / 10     NEXT IN 2.5 s");

        // Selected, the hint stays after the mouse has left.
        rig.press (title);
        // Pressed and released at the same point, so the title is selected but not moved, and its
        // centre stays valid.
        rig.release (title);
        stage().mouseExit (GM::Test::mouseAt (stage(), { 900, 900 }, {}));
        EXPECT_EQ (stage().counterText(), GM::stageEditHint);
    }

    TEST_F (StageTest, RightClickOpensTheMenuWithoutSelecting)
    {
        withChapters();
        stage().refresh();
        const auto title = stage().titleArea();
        ASSERT_FALSE (title.isEmpty()) << "a text title is measured from its pixels";

        rig.press (title.getCentre(), juce::ModifierKeys::rightButtonModifier);
        rig.release (title.getCentre());
        EXPECT_EQ (rig.calls, juce::StringArray ({ "menu title" }));
        EXPECT_EQ (stage().selection(), "");

        // A Ctrl-click is no menu click: it selects like any press.
        rig.calls.clear();
        // Selecting a chapter's title also logs a message, so the test looks for the missing menu
        // entry and not for an empty log.
        rig.press (title.getCentre(), juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        EXPECT_EQ (stage().selection(), "title");
        EXPECT_FALSE (rig.calls.contains ("menu title"));

        // On the bare picture the menu is the picture's; outside the picture a plain press.
        rig.calls.clear();
        rig.press ({ 700, 450 }, juce::ModifierKeys::rightButtonModifier);
        // The picture ends at 64 + 428.625 = 492.625, so y = 700 is below it and this press adds
        // nothing. The one entry, with an empty item name, comes from the press before.
        rig.press ({ 400, 700 }, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (rig.calls, juce::StringArray ({ "menu " }));
    }

    TEST_F (StageTest, ChapterTitleSaysItChangesTheWholeChapter)
    {
        withChapters();
        show().onAir = 6;
        stage().refresh();
        const auto centre = stage().titleArea().getCentre();

        // Two full clicks: the first press selects the title and says the message, the second
        // finds it selected already. Each release reports an edit, though nothing was dragged.
        rig.press (centre);
        rig.release (centre);
        rig.press (centre);
        rig.release (centre);

        EXPECT_EQ (rig.calls, juce::StringArray ({ "say CHAPTER 2 TITLE - CHANGES SHOW ON EVERY PICTURE OF THE CHAPTER",
                                                   "edited true", "edited true" }))
            << "a plain click takes no snapshot; the second press says nothing";

        show().scenes = true;
        // Deselected first, because the message comes only when a press newly selects the title.
        stage().selectItem ({});
        rig.calls.clear();
        rig.press (centre);
        EXPECT_EQ (rig.calls[0], "say SCENE 2 TITLE - CHANGES SHOW ON EVERY PICTURE OF THE SCENE");

        // A slide's own title says nothing.
        show().slides[6].titleMode = 1;
        show().slides[6].titleVis = 1;
        show().slides[6].ownTitle.words.set ("l1", "Own");
        stage().selectItem ({});
        stage().refresh();
        rig.calls.clear();
        // The area is asked for again after the refresh, as the slide's own title has replaced the
        // chapter's and may lie elsewhere.
        rig.press (stage().titleArea().getCentre());
        EXPECT_TRUE (rig.calls.isEmpty());
    }

    TEST_F (StageTest, TitleDragTakesOneSnapshotOnItsFirstMovement)
    {
        withChapters();
        stage().refresh();
        const auto start = stage().titleArea();
        const auto centre = start.getCentre();

        rig.press (centre);
        EXPECT_EQ (stage().dragKind(), 1);
        EXPECT_FALSE (rig.calls.contains ("remember"));
        // Drops the message the first press logged, so that the list below holds only what the
        // drag and the release cause.
        rig.calls.clear();

        rig.drag (centre + juce::Point<float> (76.2f, 0));
        // Offsets are parts of the picture's size, counted from the press and not from the last
        // movement: 76.2 / 762 = 0.1 and -42.8625 / 428.625 = -0.1. If movements were added up,
        // the repeated 76.2 would give 0.2.
        rig.drag (centre + juce::Point<float> (76.2f, -42.8625f));
        rig.release (centre);

        EXPECT_EQ (rig.calls, juce::StringArray ({ "remember", "edited true" }));
        // A reference into the show, which the drags change through the rig's editor, so it also
        // shows the result of the second drag below. It holds as long as no chapter is added.
        const auto& look = show().chapters[0].title;
        EXPECT_NEAR (look.offX, 0.1f, 1e-5);
        EXPECT_NEAR (look.offY, -0.1f, 1e-5);
        EXPECT_GT (stage().titleArea().getX(), start.getX() + 50) << "measured again where it now lies";

        // Far away: the offsets stop at 0.9.
        rig.press (stage().titleArea().getCentre());
        rig.drag (stage().titleArea().getCentre() + juce::Point<float> (5000, 5000));
        EXPECT_FLOAT_EQ (look.offX, 0.9f);
        EXPECT_FLOAT_EQ (look.offY, 0.9f);
    }

    TEST_F (StageTest, TitleSizeHandleScalesTheTitle)
    {
        withChapters();
        stage().refresh();
        const auto r = stage().titleArea();

        rig.press (r.getCentre());   // select
        rig.release (r.getCentre());
        rig.calls.clear();

        rig.press (r.getBottomRight());
        EXPECT_EQ (stage().dragKind(), 2);
        // Half the title's width to the right makes it one and a half times as wide, so the size
        // goes from 1 to 1.5.
        rig.drag (r.getBottomRight() + juce::Point<float> (r.getWidth() / 2, 0));
        rig.release (r.getBottomRight());

        EXPECT_NEAR (show().chapters[0].title.size, 1.5f, 1e-4);
        EXPECT_EQ (rig.calls, juce::StringArray ({ "remember", "edited true" }));
        EXPECT_GT (stage().titleArea().getWidth(), r.getWidth() * 1.3f);
    }

    TEST_F (StageTest, LogoDragTakesNoSnapshotAndStaysOnThePicture)
    {
        addSlides (show(), 2);
        addLogo (show());
        stage().refresh();
        const auto logo = stage().logoArea();
        ASSERT_FALSE (logo.isEmpty());

        // The logo's margin: 3 outside its rectangle still takes it.
        rig.press (logo.getTopLeft() - juce::Point<float> (3, 3));
        EXPECT_EQ (stage().selection(), "logo");
        // Far to the left and far down, so x stops at 0 and y at 1. Dragging also turns the logo's
        // place into "free".
        rig.drag (logo.getTopLeft() + juce::Point<float> (-5000, 5000));
        rig.release ({});

        EXPECT_EQ (show().logo.pos, "free");
        EXPECT_FLOAT_EQ (show().logo.x, 0);
        EXPECT_FLOAT_EQ (show().logo.y, 1);
        EXPECT_EQ (rig.calls, juce::StringArray ({ "edited true" })) << "the logo is not in the undo state";
        // The place is that of the logo's centre: x = 0 puts it on the picture's left edge at 24,
        // with half of the logo beyond it.
        EXPECT_FLOAT_EQ (stage().logoArea().getCentreX(), 24);

        // Hidden on the slide, or in blackout: nothing to hit.
        show().slides[0].noLogo = true;
        stage().refresh();
        EXPECT_TRUE (stage().logoArea().isEmpty());
    }

    TEST_F (StageTest, BlackoutLeavesNothingToHit)
    {
        withChapters();
        addLogo (show());
        show().blackout = true;
        stage().refresh();
        EXPECT_TRUE (stage().titleArea().isEmpty());
        EXPECT_TRUE (stage().logoArea().isEmpty());
        // The middle of the picture: 24 + 762 / 2 = 405 across and about 64 + 428.625 / 2 = 278
        // down.
        rig.press ({ 405, 278 });
        EXPECT_EQ (stage().selection(), "");
    }

    TEST_F (StageTest, VideoBarScrubsTheShownVideo)
    {
        addSlides (show(), 2);
        show().slides[0].video = true;
        show().slides[0].videoLength = 100;
        stage().refresh();
        // The bar's middle, 13 below the picture's lower edge at 492.625.
        const float barY = 428.625f + 77;

        // The bar is as wide as the picture, 762 from x = 24, so a quarter along it is 25 of the
        // video's 100 seconds. The drags past either end stop at 100 and 0, and the release
        // reports nothing.
        rig.press ({ 24 + 762 * 0.25f, barY });
        rig.drag ({ 24 + 762 * 0.5f, barY });
        rig.drag ({ 5000, barY });
        rig.drag ({ -50, barY });
        rig.release ({});
        EXPECT_EQ (rig.calls, juce::StringArray ({ "seek 25.00", "seek 50.00", "seek 100.00", "seek 0.00" }));

        // Not a video: the band is not a bar.
        rig.calls.clear();
        show().onAir = 1;
        stage().refresh();
        rig.press ({ 300, barY });
        EXPECT_TRUE (rig.calls.isEmpty());
    }

    TEST_F (StageTest, TemplateDropsReachTheCallback)
    {
        addSlides (show(), 1);
        stage().refresh();

        // The number after the prefix has to be above zero, and the prefix is matched with its
        // case.
        EXPECT_FALSE (stage().isInterestedInTextDrag ("GLIMMERLY-TEMPLATE:0"));
        EXPECT_FALSE (stage().isInterestedInTextDrag ("glimmerly-template:5"));
        stage().textDragEnter ("GLIMMERLY-TEMPLATE:12", 10, 700);
        EXPECT_TRUE (stage().textDragOver());
        stage().textDropped ("GLIMMERLY-TEMPLATE:12", 10, 700);   // anywhere on the stage
        stage().textDropped ("GLIMMERLY-TEMPLATE:-3", 10, 700);
        stage().textDropped ("GLIMMERLY-TEMPLATE:abc", 10, 700);
        // A drop ends the drag state by itself; no textDragExit comes before it here.
        EXPECT_FALSE (stage().textDragOver());
        EXPECT_EQ (rig.calls, juce::StringArray ({ "dropped 12" }));
    }

    TEST_F (StageTest, TemplateLayerPlaysMovesAndClears)
    {
        withChapters();
        auto& look = show().chapters[0].title;
        look.isTemplate = true;
        look.templateId = 1;
        stage().refresh();

        auto commands = rig.layer->commands();
        ASSERT_EQ (commands.size(), 1);
        EXPECT_TRUE (commands[0].startsWith ("play 1 {")) << commands[0];
        EXPECT_TRUE (commands[0].contains ("CHAPTER 1")) << "a chapter title plays its label and name";
        EXPECT_TRUE (rig.layer->isVisible());

        // The same keys: no call at all.
        stage().refresh();
        // refresh() syncs the layer too, so this makes two syncs with nothing changed, and neither
        // may restart the animation.
        stage().syncTemplate();
        EXPECT_EQ (rig.layer->commands().size(), 1);

        // Offsets or size: move only.
        look.offX = 0.25f;
        stage().syncTemplate();
        // The numbers are size, x offset and y offset. A move leaves the animation running, where
        // a play would start it over.
        EXPECT_EQ (rig.layer->commands()[1], "move 1.00 0.25 0.00");

        // Words or motion: play from the start.
        look.words.set ("A", "Hello");
        stage().syncTemplate();
        EXPECT_TRUE (rig.layer->commands()[2].startsWith ("play 1 ")) << rig.layer->commands()[2];
        EXPECT_TRUE (rig.layer->commands()[2].contains ("Hello"));
        look.motion = "still";
        stage().syncTemplate();
        EXPECT_TRUE (rig.layer->commands()[3].contains ("still"));
        EXPECT_EQ (rig.layer->commands().size(), 4);

        // Hidden by the screen picker: hidden and cleared, and played again afterwards.
        stage().setLayerHidden (true);
        stage().syncTemplate();
        EXPECT_EQ (rig.layer->commands()[4], "clear");
        EXPECT_FALSE (rig.layer->isVisible());
        stage().syncTemplate();
        EXPECT_EQ (rig.layer->commands().size(), 5) << "a clear layer is not cleared again";
        stage().setLayerHidden (false);
        stage().syncTemplate();
        // Nothing in the title changed while the layer was hidden, so clearing must also forget
        // the last key; otherwise this sync would take the title for one that is already playing.
        EXPECT_TRUE (rig.layer->commands()[5].startsWith ("play 1 "));

        // Titles off: cleared.
        show().titlesOn = false;
        stage().refresh();
        EXPECT_EQ (rig.layer->commands()[6], "clear");
        EXPECT_FALSE (rig.layer->isVisible());
        EXPECT_EQ (stage().layerKey(), "");
    }

    TEST_F (StageTest, TemplateTitleIsMeasuredByTheLayer)
    {
        withChapters();
        auto& look = show().chapters[0].title;
        look.isTemplate = true;
        look.templateId = 2;
        stage().refresh();

        // Until the layer answers, a default box stands in, given as parts of the picture: left
        // 0.25, top 0.3, width 0.5 and height 0.4, placed from the picture's corner at 24, 64.
        EXPECT_EQ (stage().titleArea(), juce::Rectangle<float> (24 + 762 * 0.25f, 64 + 428.625f * 0.3f, 762 * 0.5f, 428.625f * 0.4f));
        ASSERT_TRUE (rig.layer->answer != nullptr);

        // A box without width could not be hit or dragged, so the earlier one is kept.
        rig.layer->answer ({ 0, 0, 0, 0.5f });   // unusable: ignored
        EXPECT_EQ (stage().templateArea(), juce::Rectangle<float> (0.25f, 0.3f, 0.5f, 0.4f));

        rig.layer->answer ({ 0.1f, 0.6f, 0.5f, 0.2f });
        EXPECT_EQ (stage().templateArea(), juce::Rectangle<float> (0.1f, 0.6f, 0.5f, 0.2f));
        // The answer moves the title's area by itself, with no refresh: 24 + 0.1 * 762 = 100.2.
        EXPECT_NEAR (stage().titleArea().getX(), 24 + 76.2f, 1e-3);

        // An answer after the stage is gone does nothing.
        auto late = rig.layer->answer;
        rig.stage.reset();
        late ({ 0.2f, 0.2f, 0.2f, 0.2f });
    }

    TEST_F (StageTest, WorksWithoutALayer)
    {
        GM::Show show;
        addSlides (show, 2);
        GM::Chapter chapter;
        chapter.id = 1;
        chapter.on = true;
        chapter.title.isTemplate = true;
        show.chapters.push_back (chapter);
        show.slides[0].chapter = 1;

        // Built by hand because the rig always passes in a layer. The show is declared before the
        // stage, so it outlives the stage that refers to it.
        GM::Stage stage (show, nullptr);
        stage.setSize (810, 822);
        stage.refresh();
        stage.syncTemplate();
        stage.measure();
        EXPECT_FALSE (stage.titleArea().isEmpty()) << "the last known box stands in";
        EXPECT_EQ (stage.layerKey(), "");
    }

    TEST_F (StageTest, DoubleClickOpensTheRightWords)
    {
        addSlides (show(), 2);
        show().slides[0].layout = "quote";
        stage().refresh();
        rig.doubleClick ({ 400, 300 });
        EXPECT_EQ (stage().wordsMode(), 2);
        EXPECT_EQ (stage().words().labels(), juce::StringArray ({ "QUOTE", "WHO SAID IT" }));

        // A photo without a title: nothing; with a title shown: the title's words.
        stage().words().onDone();
        show().onAir = 1;
        stage().refresh();
        rig.calls.clear();
        rig.doubleClick ({ 400, 300 });
        EXPECT_EQ (stage().wordsMode(), 0);
        EXPECT_TRUE (rig.calls.isEmpty());

        show().slides[1].titleMode = 1;
        show().slides[1].titleVis = 1;
        show().slides[1].ownTitle.words.set ("l1", "Hi");
        stage().refresh();
        rig.doubleClick ({ 700, 100 });
        EXPECT_EQ (stage().wordsMode(), 1);
        // Both fields of a text title are offered, though just the first one, l1, has a word set.
        EXPECT_EQ (stage().words().labels(), juce::StringArray ({ "TOP LINE", "SECOND LINE" }));
    }
}
