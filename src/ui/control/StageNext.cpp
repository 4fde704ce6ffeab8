#include "ui/control/Stage.h"

#include "show/Grading.h"
#include "show/SlideDrawing.h"
#include "ui/control/StageText.h"

// The monitor card's picture of the next slide, 520 x 292, graded with the
// show's grade. A slide of pictures alone is drawn on the helper thread. A
// slide with words is drawn here, as text is drawn on the message thread only,
// but its pictures are fetched (decoded when the picture cache does not hold
// them) and reduced on the helper: until they land, the card is drawn from
// the slide's thumbnails, so the message thread never waits for a decode.

namespace GM
{
    namespace
    {
        constexpr int cardWidth = 520, cardHeight = 292;

        /** The slide drawn from these pictures of its own, its first picture first. */
        Slide withPictures (const Slide& slide, const std::vector<juce::Image>& pictures)
        {
            Slide copy = slide;
            copy.anim = nullptr;
            copy.source = nullptr;
            copy.picture = pictures.empty() ? juce::Image() : pictures.front();
            copy.moreSources.clear();
            for (size_t i = 0; i < copy.morePictures.size(); ++i)
                copy.morePictures[i] = i + 1 < pictures.size() ? pictures[i + 1] : juce::Image();
            return copy;
        }

        /** The slide's small copies that need no decoding: its thumbnails, or its own pictures. */
        std::vector<juce::Image> thumbnailsOf (const Slide& slide)
        {
            std::vector<juce::Image> pictures { slide.thumb.isValid() ? slide.thumb : slide.picture };
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
                pictures.push_back (moreThumb (slide, i));
            return pictures;
        }
    }

    juce::Image Stage::drawWordsCard (const Slide& slide, const std::vector<juce::Image>& pictures, const Grade& grade)
    {
        auto card = wordsCards.get (withPictures (slide, pictures), cardWidth, cardHeight, grade);
        wordsCards.sweep();
        return card;
    }

    void Stage::renderNext()
    {
        const int n = stageNextSlide (show);

        Asked asked;
        if (validSlide (show, n))
        {
            asked.slide = show.slides[(size_t) n];
            asked.grade = show.grade;
        }

        if (asked.same (nextAsked))
        {
            nextSlide.stillFor (asked.slide ? n : -1);
            return;
        }

        nextAsked = asked;

        if (! asked.slide)
        {
            nextJob.supersede();
            wordsAsked.clear();
            nextSlide.none();
            nextImage = {};
            return;
        }

        const auto& slide = *asked.slide;
        const auto& grade = *asked.grade;

        if (drawsOnlyPictures (slide))
        {
            // The card is graded from a copy of its pictures just large enough for it,
            // kept in the cache, so a change of grade never regrades the proxy.
            const auto job = nextJob.ask ([cache = nextCache, slide, grade]
            {
                auto card = cache->get (slide, cardWidth, cardHeight, grade);
                cache->sweep();
                return NewestJob::Pictures { card };
            });
            nextSlide.asked (job, n);
            return;
        }

        // Another slide comes next: its thumbnails stand in at once, and no
        // older card lands over them.
        if (nextSlide.shown() != n || nextImage.isNull())
        {
            nextJob.supersede();
            wordsAsked.clear();
            nextImage = drawWordsCard (slide, thumbnailsOf (slide), grade);
            nextSlide.drawn (n);
        }

        const auto job = nextJob.ask ([cache = nextCache, slide]
        {
            auto pictures = cache->coverCopies (slide, cardWidth, cardHeight);
            cache->sweep();
            return pictures;
        });
        wordsAsked[job] = { slide, grade };
        nextSlide.asked (job, n);
    }

    void Stage::nextLanded (NewestJob::Pictures p, std::uint64_t job)
    {
        // The pictures of a card with words: the card is drawn from them here.
        if (const auto words = wordsAsked.find (job); words != wordsAsked.end())
            nextImage = drawWordsCard (words->second.slide, p, words->second.grade);
        else
            nextImage = p.empty() ? juce::Image() : p.front();

        wordsAsked.erase (wordsAsked.begin(), wordsAsked.upper_bound (job));
        nextSlide.landed (job);
        repaint();
    }
}
