// The running order of a 500-slide show with a colour look: what one change
// message costs it (refresh and paint), what the first refresh after a change
// of grade costs, and what an import that adds slides one at a time costs.
// Beside each figure, the same work done the plain way: every thumbnail drawn
// again from the show's graded proxy on every refresh. Milliseconds, medians.

#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "ui/control/PictureList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    constexpr int slideCount = 500;
    constexpr double frame = 16.0;

    juce::Image photo (int k)
    {
        const auto a = juce::Colour::fromHSV ((float) (k % 17) / 17.0f, 0.7f, 0.9f, 1.0f);
        const auto b = juce::Colour::fromHSV ((float) ((k + 7) % 17) / 17.0f, 0.8f, 0.3f, 1.0f);
        juce::Image image (juce::Image::RGB, 640, 360, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, 640, 360, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillEllipse ((float) (k % 9) * 50, 80, 200, 200);
        return image;
    }

    double timed (const std::function<void()>& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    double median (const std::function<void()>& work, int rounds)
    {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
            times.push_back (timed (work));
        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    void fill (GM::Show& show, int count)
    {
        show.slides.clear();
        show.chapters.clear();
        for (int c = 0; c < 10; ++c)
        {
            GM::Chapter chapter;
            chapter.id = c + 1;
            chapter.name = "Chapter " + juce::String (c + 1);
            show.chapters.push_back (chapter);
        }
        for (int i = 0; i < count; ++i)
        {
            GM::Slide slide;
            slide.name = "IMG_" + juce::String (1000 + i);
            slide.picture = photo (i);
            slide.chapter = 1 + i * 10 / count;
            show.slides.push_back (slide);
        }
        show.grade.look = "golden";
        show.grade.brightness = 10;
    }

    /** The plain way: every slide's thumbnail drawn again from its graded proxy. */
    void plainThumbnails (GM::Show& show, std::vector<juce::Image>& thumbs)
    {
        thumbs.clear();
        for (int i = 0; i < (int) show.slides.size(); ++i)
        {
            juce::Image thumb (juce::Image::ARGB, 256, 144, true);
            juce::Graphics g (thumb);
            GM::drawSlide (g, show, i, thumb.getBounds().toFloat(), false, true, 0);
            thumbs.push_back (thumb);
        }
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    juce::Image screen (juce::Image::ARGB, 390, 822, true);

    // Ours.
    double first = 0, change = 0, regrade = 0, import = 0;
    {
        GM::Show show;
        fill (show, slideCount);
        GM::PictureList list (show);
        list.setSize (390, 822);
        auto refreshAndPaint = [&]
        {
            list.refresh();
            juce::Graphics g (screen);
            list.paintEntireComponent (g, true);
        };

        first = timed (refreshAndPaint);
        int step = 0;
        change = median ([&] { show.selected = ++step % slideCount; show.slides[(size_t) (step % slideCount)].seconds += 1; refreshAndPaint(); }, 40);
        show.grade.brightness = 25;
        regrade = timed (refreshAndPaint);

        // An import of 100 files into the show, one refresh per arriving file.
        import = timed ([&]
        {
            for (int i = 0; i < 100; ++i)
            {
                GM::Slide slide;
                slide.picture = photo (slideCount + i);
                slide.chapter = 10;
                show.slides.push_back (slide);
                refreshAndPaint();
            }
        });
    }

    // The plain way on the same show.
    double plainFirst = 0, plainChange = 0, plainRegrade = 0, plainImport = 0;
    {
        GM::Show show;
        fill (show, slideCount);
        GM::PictureList list (show);    // the plain thumbnails made, then the list painted
        list.setSize (390, 822);
        std::vector<juce::Image> thumbs;
        auto refreshAndPaint = [&]
        {
            list.refresh();
            plainThumbnails (show, thumbs);
            juce::Graphics g (screen);
            list.paintEntireComponent (g, true);
        };
        // The list's own refresh is cheap after its first; the plain thumbnails are the cost.
        list.refresh();

        plainFirst = timed (refreshAndPaint);
        int step = 0;
        plainChange = median ([&] { show.selected = ++step % slideCount; show.slides[(size_t) (step % slideCount)].seconds += 1; refreshAndPaint(); }, 5);
        show.grade.brightness = 25;
        plainRegrade = timed (refreshAndPaint);

        plainImport = timed ([&]
        {
            for (int i = 0; i < 20; ++i)
            {
                GM::Slide slide;
                slide.picture = photo (slideCount + i);
                slide.chapter = 10;
                show.slides.push_back (slide);
                refreshAndPaint();
            }
        }) * 100.0 / 20.0;    // 20 files timed, scaled to 100
    }

    std::printf ("Running order, %d slides of 640 x 360 in 10 chapters, look \"golden\"\n", slideCount);
    std::printf ("                                                   ours      plain\n");
    std::printf ("  refresh + paint after one change message     %9.2f  %9.2f ms  (goal under %.0f ms)\n", change, plainChange, frame);
    std::printf ("  first refresh + paint after a change of grade%9.2f  %9.2f ms\n", regrade, plainRegrade);
    std::printf ("  first refresh + paint of the show            %9.2f  %9.2f ms\n", first, plainFirst);
    std::printf ("  import of 100 files, one refresh per file    %9.2f  %9.2f ms  (plain: 20 files timed, scaled)\n", import, plainImport);

    GM::Fonts::get().release();
    return 0;
}
