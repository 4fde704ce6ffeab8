#include "ui/control/PictureList.h"

#include "show/Grading.h"
#include "show/SizedPicture.h"
#include "show/SlideDrawing.h"
#include "ui/control/ListCards.h"

#include <algorithm>

// The running order's thumbnails, made on the helper thread with the show's
// grade, and their copies at the size a card draws them on this display.

namespace GM
{
    using namespace ListCards;

    void PictureList::askThumbs (std::vector<Slide> slides)
    {
        // A paint while the same thumbnails are being made asks for nothing more.
        if (! thumbsAsked.empty() && thumbJob.busy())
        {
            const auto& last = thumbsAsked.rbegin()->second;
            const bool same = sameGrade (last.grade, show.grade) && juce::approximatelyEqual (last.scale, paintScale)
                           && last.slides.size() == slides.size()
                           && std::equal (slides.begin(), slides.end(), last.slides.begin(),
                                          [] (const Slide& a, const Slide& b) { return drawsAlike (a, b); });
            if (same)
                return;
        }

        // The thumbnails, then their copies drawn as paint would draw them, for paint to copy.
        const Grade grade = show.grade;
        // Text is drawn on this thread only: a batch with a slide of words is made here.
        const auto here = ! std::all_of (slides.begin(), slides.end(), [] (const Slide& s) { return drawsOnlyPictures (s); });
        const auto ticket = thumbJob.ask ([cache = gradingCache, slides, grade, scale = paintScale]
        {
            NewestJob::Pictures thumbs;
            for (const auto& slide : slides)
                thumbs.push_back (cache->get (slide, thumbWidth, thumbHeight, grade));
            cache->sweep();
            for (size_t i = 0; i < slides.size(); ++i)
            {
                const auto pixels = pixelsOf (thumbArea, scale);
                juce::Image sized (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
                juce::Graphics g (sized);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawThumb (g, thumbs[i], thumbArea.withZeroOrigin());
                thumbs.push_back (sized);
            }
            return thumbs;
        }, here);
        thumbsAsked[ticket] = { std::move (slides), grade, paintScale };
    }

    void PictureList::thumbsLanded (NewestJob::Pictures thumbs, std::uint64_t ticket)
    {
        const auto asked = thumbsAsked.find (ticket);
        if (asked != thumbsAsked.end())
        {
            const size_t n = asked->second.slides.size();
            for (size_t i = 0; i < n && n + i < thumbs.size(); ++i)
            {
                thumbCache.put (asked->second.slides[i], thumbWidth, thumbHeight, asked->second.grade, thumbs[i]);
                sizedThumbs[thumbs[i].getPixelData()] = { thumbs[i], thumbs[n + i] };
            }
        }

        thumbsAsked.erase (thumbsAsked.begin(), thumbsAsked.upper_bound (ticket));
        repaint();
    }
}
