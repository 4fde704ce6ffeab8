/*
 * Pins down the plain records a show is built from: the values a new show, slide, look, chapter
 * and song start with, and what copying or changing them does. The later tests take one behaviour
 * each: word keys, shared pixels, the timing of moving pictures built by makeAnim and stillAnim,
 * and change messages. Each test builds its own records, so none depends on another's state or
 * order. Pictures are compared by their pixel data pointers, which tells sharing from mere
 * equality.
 */
#include "show/Show.h"
#include "platform/Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The values are spelled out as literals, so changing a default in a record fails here until
    // the literal is changed too. openChapter, playingSong and selectedSong start at -1, while
    // onAir and selected start at 0 although the slide list is empty, so an index from a new show
    // is not yet a valid slide.
    TEST (ShowRecords, NewShowHasTheDefaultsOtherPartsRelyOn)
    {
        GM::Show show;
        EXPECT_TRUE (show.slides.empty());
        EXPECT_TRUE (show.chapters.empty());
        EXPECT_TRUE (show.songs.empty());
        EXPECT_TRUE (show.screens.empty());
        EXPECT_EQ (show.onAir, 0);
        EXPECT_EQ (show.selected, 0);
        EXPECT_EQ (show.openChapter, -1);
        EXPECT_EQ (show.playingSong, -1);
        EXPECT_EQ (show.selectedSong, -1);
        EXPECT_EQ (show.tvScreen, 1);
        // Both id counters start above 0, the id a default Chapter or Song carries.
        EXPECT_EQ (show.nextChapterId, 1);
        EXPECT_EQ (show.nextSongId, 1);
        EXPECT_EQ (show.transition, "dissolve");
        EXPECT_DOUBLE_EQ (show.transitionSeconds, 0.6);
        EXPECT_DOUBLE_EQ (show.crossfade, 3.0);
        EXPECT_FLOAT_EQ (show.songVolume, 0.8f);
        EXPECT_EQ (show.loopMode, "list");
        EXPECT_TRUE (show.autoPlay);
        EXPECT_TRUE (show.loopShow);
        EXPECT_TRUE (show.titlesOn);
        // One expectation for five flags: it fails when any one of them is true, without telling
        // which.
        EXPECT_FALSE (show.live || show.blackout || show.previewMode || show.scenes || show.holdOriginal);

        EXPECT_EQ (show.grade.look, "none");
        EXPECT_EQ (show.grade.brightness, 0.0f);
        EXPECT_EQ (show.grade.contrast, 0.0f);
        EXPECT_EQ (show.grade.saturation, 0.0f);
        EXPECT_EQ (show.grade.warmth, 0.0f);
        EXPECT_EQ (show.grade.lut, -1);
        EXPECT_EQ (show.grade.lutAmount, 1.0f);

        EXPECT_TRUE (show.logo.on);
        EXPECT_EQ (show.logo.pos, "tr");
        EXPECT_FLOAT_EQ (show.logo.x, 0.5f);
        EXPECT_FLOAT_EQ (show.logo.y, 0.5f);
        EXPECT_FLOAT_EQ (show.logo.size, 0.12f);
        EXPECT_FLOAT_EQ (show.logo.opacity, 1.0f);
        EXPECT_EQ (show.logo.file, juce::File());
        EXPECT_EQ (show.logo.anim, nullptr);
    }

    TEST (ShowRecords, DefaultSlideAndTitleLook)
    {
        GM::Slide slide;
        EXPECT_DOUBLE_EQ (slide.seconds, 5.0);
        EXPECT_EQ (slide.page, -1);
        EXPECT_EQ (slide.layout, "photo");
        EXPECT_EQ (slide.chapter, -1);
        EXPECT_EQ (slide.titleMode, 0);
        EXPECT_EQ (slide.titleVis, 0);
        EXPECT_TRUE (slide.videoSound);
        EXPECT_FLOAT_EQ (slide.videoVolume, 1.0f);
        EXPECT_FALSE (slide.fill || slide.video || slide.noLogo);

        const GM::TextLook& look = slide.ownTitle;
        EXPECT_FALSE (look.isTemplate);
        EXPECT_EQ (look.style, "title");
        EXPECT_EQ (look.anim, "fade");
        EXPECT_EQ (look.templateId, 1);
        EXPECT_EQ (look.font, "sys");
        // Colours are compared as 0xAARRGGBB numbers, so the alpha counts too: both are fully
        // opaque.
        EXPECT_EQ (look.colour.getARGB(), 0xffffffffu);
        EXPECT_EQ (look.accent.getARGB(), 0xffffd60au);
        EXPECT_FLOAT_EQ (look.size, 1.0f);
        EXPECT_EQ (look.offX, 0.0f);
        EXPECT_EQ (look.offY, 0.0f);
        EXPECT_EQ (look.motion, "repeat");
        EXPECT_EQ (look.words.size(), 0);

        GM::Chapter chapter;
        EXPECT_EQ (chapter.id, 0);
        EXPECT_FALSE (chapter.on || chapter.byPicture);

        GM::Song song;
        EXPECT_EQ (song.id, 0);
        EXPECT_EQ (song.end, 0.0);
        EXPECT_TRUE (song.peaks.empty());
    }

    // Keys that differ only in case reach one entry, so setting a word through the other spelling
    // replaces its text instead of adding a pair.
    TEST (ShowRecords, TitleWordsAreFoundIgnoringCase)
    {
        GM::TextLook look;
        look.words.set ("l1", "Opening night");
        EXPECT_EQ (look.words["L1"], "Opening night");

        look.words.set ("L1", "Second night");   // the same key, not a second one
        EXPECT_EQ (look.words.size(), 1);
        EXPECT_EQ (look.words["l1"], "Second night");
    }

    // juce::Image is a counted handle to its pixels, so copying a slide copies handles and both
    // slides point at the same pixel data; painting into one picture would show in the other. The
    // title, points and title words are values and part ways at the first edit.
    TEST (ShowRecords, CopiedSlideSharesPixelsButNotTexts)
    {
        GM::Slide original;
        original.picture = GM::Test::solidImage (64, 32, juce::Colours::red);
        original.thumb = GM::Test::solidImage (32, 16, juce::Colours::red);
        original.morePictures.push_back (GM::Test::solidImage (8, 8, juce::Colours::blue));
        GM::Platform::Frames frames;
        frames.frames = { original.picture, original.picture };
        frames.delays = { 0.1, 0.1 };
        original.anim = GM::makeAnim (frames);
        original.title = "Before";

        GM::Slide copy = original;
        EXPECT_EQ (copy.picture.getPixelData(), original.picture.getPixelData());
        EXPECT_EQ (copy.thumb.getPixelData(), original.thumb.getPixelData());
        EXPECT_EQ (copy.morePictures[0].getPixelData(), original.morePictures[0].getPixelData());
        EXPECT_EQ (copy.anim.get(), original.anim.get());

        // Edits the copy through three kinds of member: a string, a list of strings and the words
        // inside the nested look.
        copy.title = "After";
        copy.points.add ("One");
        copy.ownTitle.words.set ("l1", "Copy only");
        EXPECT_EQ (original.title, "Before");
        EXPECT_TRUE (original.points.isEmpty());
        EXPECT_EQ (original.ownTitle.words.size(), 0);
    }

    // makeAnim turns each frame's delay into the time at which that frame ends, counted from the
    // start: delays 0.1, 0.2, 0.3 give ends 0.1, 0.3, 0.6 and a total of 0.6. Fewer than two
    // frames give a null result, which callers have to check before use.
    TEST (ShowRecords, MakeAnimSumsDelaysAndRefusesSingleFrames)
    {
        struct Case { int frames; std::vector<double> delays; bool made; std::vector<double> ends; double total; };
        const std::vector<Case> cases {
            { 0, {}, false, {}, 0 },
            { 1, { 0.5 }, false, {}, 0 },
            { 2, { 0.1, 0.1 }, true, { 0.1, 0.2 }, 0.2 },
            { 3, { 0.1, 0.2, 0.3 }, true, { 0.1, 0.3, 0.6 }, 0.6 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.frames);
            GM::Platform::Frames decoded;
            for (int i = 0; i < c.frames; ++i)
                decoded.frames.push_back (GM::Test::solidImage (4, 4, juce::Colour::greyLevel ((float) i / 4.0f)));
            decoded.delays = c.delays;

            auto anim = GM::makeAnim (decoded);
            ASSERT_EQ (anim != nullptr, c.made);
            // A null result has nothing further to compare, and the lines below would dereference
            // it.
            if (! c.made)
                continue;

            ASSERT_EQ (anim->ends.size(), c.ends.size());
            // The ends are running sums of doubles, where 0.1 + 0.2 is not exactly 0.3, hence a
            // tolerance instead of equality.
            for (size_t i = 0; i < c.ends.size(); ++i)
                EXPECT_NEAR (anim->ends[i], c.ends[i], 1e-12);
            EXPECT_NEAR (anim->total, c.total, 1e-12);

            // The frames keep their order and share the decoded pixels instead of copying them.
            ASSERT_EQ (anim->frames.size(), decoded.frames.size());
            for (size_t i = 0; i < decoded.frames.size(); ++i)
                EXPECT_EQ (anim->frames[i].getPixelData(), decoded.frames[i].getPixelData());
        }
    }

    // The single frame ends at 1.0 but the total stays 0. In the makeAnim table the total equals
    // the last end, so a total of 0 is what sets a still apart; code that wraps time by the total
    // has to deal with this zero first.
    TEST (ShowRecords, StillAnimHoldsOneFrameAndMarksItStill)
    {
        auto picture = GM::Test::solidImage (10, 10, juce::Colours::green);
        auto anim = GM::stillAnim (picture);
        ASSERT_NE (anim, nullptr);
        ASSERT_EQ (anim->frames.size(), 1u);
        EXPECT_EQ (anim->frames[0].getPixelData(), picture.getPixelData());
        ASSERT_EQ (anim->ends.size(), 1u);
        EXPECT_DOUBLE_EQ (anim->ends[0], 1.0);
        EXPECT_EQ (anim->total, 0.0);
    }

    // sendChangeMessage only posts a notice, and further calls while one is pending add nothing.
    // The counter is therefore still 0 after two sends and reaches 1, not 2, once the posted
    // messages are delivered.
    TEST (ShowRecords, ChangeMessageIsAsynchronousAndCoalesced)
    {
        // Declared before the show and so destroyed after it: the show cannot be left with a
        // pointer to a dead listener.
        struct Counter : juce::ChangeListener
        {
            int calls = 0;
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        } counter;

        GM::Show show;
        show.addChangeListener (&counter);
        show.sendChangeMessage();
        show.sendChangeMessage();
        EXPECT_EQ (counter.calls, 0);
        GM::Test::deliverPosted();
        EXPECT_EQ (counter.calls, 1);
        show.removeChangeListener (&counter);
    }
}
