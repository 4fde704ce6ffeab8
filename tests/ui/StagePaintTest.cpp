#include "ui/StageSupport.h"
#include "ui/ViewSupport.h"

#include <gtest/gtest.h>

// The stage painted off screen: pixels at the design's coordinates, and
// renders of its main states written to /tmp/renders/stage/ for looking at.

namespace
{
    using GM::Test::addLogo;
    using GM::Test::addSlides;
    using GM::Test::writeRender;

    /** A landscape-like picture: sky and ground gradients and a sun. */
    juce::Image scenery (juce::Colour sky, juce::Colour ground)
    {
        juce::Image image (juce::Image::RGB, 1280, 720, true);
        juce::Graphics g (image);
        g.setGradientFill ({ sky, 0, 0, sky.darker (0.6f), 0, 460, false });
        g.fillRect (0, 0, 1280, 460);
        g.setGradientFill ({ ground, 0, 460, ground.darker (0.8f), 0, 720, false });
        g.fillRect (0, 460, 1280, 260);
        g.setColour (juce::Colour (0xfffff1b0));
        g.fillEllipse (880, 120, 160, 160);
        return image;
    }

    class StagePaintTest : public ::testing::Test
    {
    protected:
        void pictures (int n)
        {
            addSlides (show(), n);
            for (int i = 0; i < n; ++i)
            {
                auto& s = show().slides[(size_t) i];
                s.picture = scenery (juce::Colour::fromHSV (0.55f + 0.07f * (float) i, 0.6f, 0.9f, 1.0f),
                                     juce::Colour::fromHSV (0.25f + 0.05f * (float) i, 0.5f, 0.5f, 1.0f));
                s.thumb = s.picture;
            }
        }

        void blackPictures (int n)
        {
            addSlides (show(), n);
            for (auto& s : show().slides)
                s.picture = GM::Test::solidImage (320, 180, juce::Colours::black);
        }

        void whitePictures (int n)
        {
            addSlides (show(), n);
            for (auto& s : show().slides)
                s.picture = GM::Test::solidImage (320, 180, juce::Colours::white);
        }

        void chapterTitle()
        {
            GM::Chapter chapter;
            chapter.id = 1;
            chapter.name = "Summer by the Sea";
            chapter.on = true;
            chapter.title.style = "lower";
            show().chapters.push_back (chapter);
            for (auto& s : show().slides)
                s.chapter = 1;
        }

        GM::Show& show() { return rig.show; }
        GM::Stage& stage() { return *rig.stage; }

        GM::Test::StageRig rig;
    };

    /** How many pixels of the picture differ from the colour. */
    int otherThan (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    ++count;
        return count;
    }

    bool yellowish (juce::Colour c) { return c.getRed() > 120 && c.getGreen() > 100 && c.getBlue() < 40; }

    TEST_F (StagePaintTest, FrameIsYellowAndTwoWideOnlyForASlideNotOnTheTv)
    {
        blackPictures (3);
        show().live = true;
        stage().refresh();
        auto shot = rig.snapshot();

        // On air: a thin white frame over the picture's edge.
        EXPECT_NEAR (shot.getPixelAt (24, 300).getRed(), 0x40, 3);
        EXPECT_EQ (shot.getPixelAt (25, 300).getRed(), 0);
        EXPECT_NEAR (shot.getPixelAt (400, 64).getGreen(), 0x40, 3);

        // Preview of the slide on the TV: still thin and white.
        show().previewMode = true;
        show().selected = 0;
        stage().refresh();
        shot = rig.snapshot();
        EXPECT_NEAR (shot.getPixelAt (24, 300).getRed(), 0x40, 3);

        // Preview of another slide: yellow, two wide.
        show().selected = 2;
        stage().refresh();
        shot = rig.snapshot();
        EXPECT_TRUE (yellowish (shot.getPixelAt (24, 300)));
        EXPECT_TRUE (yellowish (shot.getPixelAt (25, 300)));
        EXPECT_EQ (shot.getPixelAt (26, 300).getRed(), 0);
        EXPECT_TRUE (yellowish (shot.getPixelAt (400, 65)));
    }

    TEST_F (StagePaintTest, APictureItsTitleAndItsLogoChangeTogether)
    {
        // Slide 0 in "Arrival" with the logo, slide 1 in "The Beach" without it.
        pictures (2);
        GM::Test::addTwoChapters (show(), 1);
        addLogo (show());
        show().slides[1].noLogo = true;
        stage().refresh();
        const auto picture = GM::stageGeometry (810).picture().toNearestInt();
        const auto first = rig.snapshot().getClippedImage (picture);

        // The next slide goes on; its picture has not landed yet (the message
        // loop has not run): the stage still shows the first slide whole.
        show().onAir = 1;
        stage().refresh();
        const auto between = stage().createComponentSnapshot (picture, true, 1.0f);
        EXPECT_EQ (GM::Test::largestDifference (between, first), 0) << "the old picture with its own title and logo";

        // Landed: a new picture, title and logo, as the stage draws slide 1 from the start.
        const auto second = rig.snapshot().getClippedImage (picture);
        EXPECT_GT (GM::Test::largestDifference (second, first), 40);
        GM::Test::StageRig fresh;
        fresh.show.slides = show().slides;
        fresh.show.chapters = show().chapters;
        fresh.show.logo = show().logo;
        fresh.show.onAir = 1;
        fresh.stage->refresh();
        EXPECT_LE (GM::Test::largestDifference (fresh.snapshot().getClippedImage (picture), second), 2);
    }

    TEST_F (StagePaintTest, UpNextKeepsItsCardUntilTheNewOneLands)
    {
        // Slides 0 and 1 in "Arrival", slide 2 in "The Beach": each card has its title.
        pictures (3);
        GM::Test::addTwoChapters (show(), 2);
        const auto geo = GM::stageGeometry (810);
        const juce::Rectangle<int> card (24, (int) (geo.c + 224), 240, 135);

        // While the first card is drawn: a plain card, no END OF SHOW on it.
        stage().refresh();
        const auto drawing = stage().createComponentSnapshot (card.reduced (2), true, 1.0f);
        EXPECT_EQ (otherThan (drawing, GM::card), 0) << "a plain card";
        writeRender (stage().createComponentSnapshot (stage().getLocalBounds(), true, 1.0f), "up-next-drawing");

        const auto first = rig.snapshot().getClippedImage (card);
        EXPECT_GT (otherThan (first, GM::card), 1000) << "the card landed";

        // The next slide changes: until its card lands, the old card stays with its own title.
        show().onAir = 1;
        stage().refresh();
        const auto between = stage().createComponentSnapshot (stage().getLocalBounds(), true, 1.0f).getClippedImage (card);
        EXPECT_EQ (GM::Test::largestDifference (between, first), 0);

        const auto second = rig.snapshot().getClippedImage (card);
        EXPECT_GT (GM::Test::largestDifference (second, first), 40);

        // The last slide on air without a loop: END OF SHOW at once.
        show().onAir = 2;
        show().loopShow = false;
        stage().refresh();
        const auto end = stage().createComponentSnapshot (card.reduced (2), true, 1.0f);
        EXPECT_GT (otherThan (end, GM::card), 50) << "the words on the card";
        EXPECT_LT (otherThan (end, GM::card), end.getWidth() * end.getHeight() / 4);
    }

    TEST_F (StagePaintTest, BlackoutDarkensOnlyTheSlideOnAir)
    {
        whitePictures (3);
        show().blackout = true;
        stage().refresh();
        EXPECT_LT (rig.snapshot().getPixelAt (100, 120).getBrightness(), 0.4f);

        show().previewMode = true;
        show().selected = 1;
        stage().refresh();
        EXPECT_GT (rig.snapshot().getPixelAt (100, 120).getBrightness(), 0.95f) << "another slide is not blacked out";

        show().selected = 0;
        stage().refresh();
        EXPECT_LT (rig.snapshot().getPixelAt (100, 120).getBrightness(), 0.4f);
    }

    TEST_F (StagePaintTest, ProgressBarAndKnob)
    {
        blackPictures (2);
        show().slideElapsed = 2.5;   // half of five seconds
        stage().refresh();
        auto shot = rig.snapshot();
        const int barY = (int) (428.625f + 77);
        EXPECT_TRUE (yellowish (shot.getPixelAt (24 + 762 / 4, barY)));
        EXPECT_FALSE (yellowish (shot.getPixelAt (24 + 762 * 3 / 4, barY)));

        // Preview of another slide: no bar.
        show().previewMode = true;
        show().selected = 1;
        stage().refresh();
        shot = rig.snapshot();
        EXPECT_FALSE (yellowish (shot.getPixelAt (24 + 762 / 4, barY)));

        // The stage's own video: a white bar with its knob.
        show().slides[1].video = true;
        show().slides[1].videoLength = 65;
        stage().refresh();
        stage().setPreviewVideoPos (32.5);
        shot = rig.snapshot();
        EXPECT_GT (shot.getPixelAt (24 + 762 / 4, barY).getBrightness(), 0.95f);
        EXPECT_GT (shot.getPixelAt (24 + 381, barY - 6).getBrightness(), 0.95f) << "the knob at the time";
        EXPECT_LT (shot.getPixelAt (24 + 762 * 3 / 4, barY).getBrightness(), 0.3f);
    }

    TEST_F (StagePaintTest, SelectedTitleIsMarkedWithItsHandle)
    {
        blackPictures (2);
        chapterTitle();
        stage().refresh();
        const auto r = stage().titleArea();
        ASSERT_FALSE (r.isEmpty());
        stage().selectItem ("title");
        const auto shot = rig.snapshot();
        EXPECT_TRUE (yellowish (shot.getPixelAt ((int) r.getCentreX(), (int) r.getY())));
        EXPECT_TRUE (yellowish (shot.getPixelAt ((int) r.getRight() + 8, (int) r.getBottom() + 8))) << "the handle";
    }

    TEST_F (StagePaintTest, RendersOfTheStage)
    {
        // A picture with a title and a logo, the title selected.
        pictures (10);
        chapterTitle();
        show().slides[2].name = "Harbour at dawn";
        show().slides[3].name = "Fishing boats";
        show().slides[3].notes = "Wait for the music to drop before moving on.";
        show().onAir = 2;
        show().slideElapsed = 2.5;
        addLogo (show());
        stage().refresh();
        stage().selectItem ("title");
        stage().mouseMove (GM::Test::mouseAt (stage(), stage().logoArea().getCentre(), {}));
        ASSERT_EQ (stage().hoverItem(), "logo");
        writeRender (rig.snapshot(), "picture-title-logo");

        // Preview mode while live: another slide selected, the TV's picture on the monitor.
        stage().selectItem ({});
        stage().mouseExit (GM::Test::mouseAt (stage(), { 900, 900 }, {}));
        show().live = true;
        show().previewMode = true;
        show().selected = 5;
        stage().setOnAirImage (scenery (juce::Colours::orange, juce::Colours::darkgreen).rescaled (520, 292));
        stage().refresh();
        auto shot = rig.snapshot();
        writeRender (shot, "preview-mode");
        EXPECT_GT (shot.getPixelAt (40, (int) (428.625f + 240)).getRed(), 200) << "the live dot";
        EXPECT_LT (shot.getPixelAt (40, (int) (428.625f + 240)).getGreen(), 90);

        // Blackout of the slide on air.
        show().previewMode = false;
        show().blackout = true;
        stage().refresh();
        writeRender (rig.snapshot(), "blackout");

        // A video on the TV, a third of the way through.
        show().blackout = false;
        auto& video = show().slides[2];
        video.video = true;
        video.videoLength = 65;
        stage().setTvFrame (scenery (juce::Colours::purple, juce::Colours::brown));
        stage().setTvVideoPos (21.7);
        stage().refresh();
        shot = rig.snapshot();
        writeRender (shot, "video-slide");
        {
            // The TV's frame stands in for the picture: stage (500, 450) is frame (800, 648).
            const auto onStage = shot.getPixelAt (500, 450), inFrame = stage().tvFrame().getPixelAt (800, 648);
            EXPECT_NEAR (onStage.getRed(), inFrame.getRed(), 6);
            EXPECT_NEAR (onStage.getGreen(), inFrame.getGreen(), 6);
            EXPECT_NEAR (onStage.getBlue(), inFrame.getBlue(), 6);
        }

        // The words panel over the picture, the title in the lower half: at the top.
        show().slides[2].video = false;
        stage().setTvFrame ({});
        stage().refresh();
        stage().openTitleWords();
        stage().words().editors()[0]->setText ("Day one", false);
        shot = rig.snapshot();
        writeRender (shot, "words-editor");
        EXPECT_TRUE (yellowish (shot.getPixelAt (145 + 260, 81))) << "the panel's yellow outline at the top";
    }

    TEST_F (StagePaintTest, TemplateDragShowsTheDropBox)
    {
        blackPictures (1);
        stage().refresh();
        stage().textDragEnter ("GLIMMERLY-TEMPLATE:5", 400, 300);
        const auto shot = rig.snapshot();
        writeRender (shot, "template-drop");
        EXPECT_TRUE (yellowish (shot.getPixelAt (24 + 381 - 200, 64 + 214))) << "the yellow box in the middle";
        EXPECT_TRUE (yellowish (shot.getPixelAt (26, 300))) << "the four-wide outline";
        EXPECT_FALSE (yellowish (shot.getPixelAt (100, 120)));

        stage().textDragExit ("GLIMMERLY-TEMPLATE:5");
        EXPECT_FALSE (yellowish (rig.snapshot().getPixelAt (26, 300)));
    }

    TEST_F (StagePaintTest, EmptyShowRender)
    {
        stage().refresh();
        const auto shot = rig.snapshot();
        writeRender (shot, "empty-show");

        EXPECT_EQ (shot.getPixelAt (200, 150), GM::card) << "the drop card";
        EXPECT_EQ (shot.getPixelAt (400, 30), GM::black) << "no status line";
        EXPECT_EQ (shot.getPixelAt (100, 700), GM::black) << "no monitor";
    }
}
