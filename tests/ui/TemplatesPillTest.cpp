#include "show/Palette.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"
#include "ViewSupport.h"

#include <gtest/gtest.h>

// The TEMPLATES pill on the top bar is lit while the side panel shows the
// template gallery, and goes dark on the screen however the gallery closes.
// The window is painted as a display paints it: from a picture of the window
// in which only the areas asked to be repainted are drawn again, so a pill
// whose state changed without a repaint shows its old state.

namespace
{
    using namespace GM::Test;

    struct Scene
    {
        Scene()
        {
            // Slide 0 alone, then chapter 7 with slides 1 and 2.
            show.slides.resize (3);
            for (auto& s : show.slides)
                s.picture = s.thumb = solidImage (320, 180, juce::Colours::darkgrey);
            show.slides[1].chapter = show.slides[2].chapter = 7;
            GM::Chapter seven;
            seven.id = 7;
            seven.name = "Seven";
            show.chapters = { seven };
            show.nextChapterId = 8;
            show.selected = 0;
            show.onAir = 0;

            holder.setSize (GM::ControlWindow::designWidth, GM::ControlWindow::designHeight);
            holder.addAndMakeVisible (window);
            holder.setVisible (true);
            window.setBufferedToImage (true);
            window.changeListenerCallback (nullptr);
        }

        /** Delivers the show's pending change message, as the message loop would. */
        void settle() { show.dispatchPendingMessages(); }

        /** What the display shows now. */
        juce::Image painted() { return holder.createComponentSnapshot (holder.getLocalBounds(), true, 1.0f); }

        /** Whether the pill is drawn lit: filled white above its label. */
        bool pillLit()
        {
            const auto pill = window.getLocalArea (&window.topBar, window.topBar.templatesPill.getBounds());
            return allPixels (painted(), { pill.getCentreX() - 10, pill.getY() + 4, 20, 3 }, GM::white);
        }

        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
        juce::Component holder;
    };

    struct TemplatesPillTest : PaintedView {};

    TEST_F (TemplatesPillTest, GoesDarkOnTheScreenWhicheverWayTheGalleryCloses)
    {
        struct Case
        {
            const char* way;
            std::function<void (Scene&)> close;
        };

        const std::vector<Case> cases = {
            { "a click on a chapter's header", [] (Scene& t) { t.window.pictureList.onChapter (7); } },
            { "a chapter's menu", [] (Scene& t) { t.window.chapterMenuItems (7); } },
            { "the title panel's chapter button", [] (Scene& t) { t.window.side.titlePanel().onOpenChapter (7); } },
            { "a new chapter", [] (Scene& t) { t.window.pictureList.chapterPill.onClick(); } },
            { "Down onto a chapter's header",
              [] (Scene& t) { t.window.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); } },
            { "Up onto a chapter's header",
              [] (Scene& t) { t.show.selected = 1; t.window.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
            { "Escape", [] (Scene& t) { t.window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
            { "DONE", [] (Scene& t) { t.window.side.galleryPage().onDone(); } },
        };

        for (const auto& c : cases)
        {
            Scene t;
            EXPECT_FALSE (t.pillLit()) << c.way;

            t.window.side.openPage ("gallery");
            t.settle();
            ASSERT_TRUE (t.pillLit()) << c.way;

            c.close (t);
            t.settle();
            EXPECT_TRUE (t.window.side.page().isEmpty()) << c.way;
            EXPECT_FALSE (t.pillLit()) << c.way;
        }
    }

    TEST_F (TemplatesPillTest, ARefreshWithTheGalleryOpenLightsIt)
    {
        // The controller opens the gallery by setting the page and refreshing.
        Scene t;
        t.window.side.setPage ("gallery");
        t.show.sendChangeMessage();
        t.settle();
        EXPECT_TRUE (t.pillLit());
    }
}
