#pragma once

#include "show/NewestJob.h"
#include "show/Show.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/YSlider.h"

#include <functional>
#include <utility>
#include <vector>

namespace GM
{
    /** The side panel's COLOUR tab: the show's look or LUT picked from cards
        that show the slide on air under each, the LUT's intensity and four
        adjustments. It covers the side panel, in the panel's coordinates; its
        widgets take the mouse, and the panel hands it the clicks on the rest
        (click). The cards are graded on helper threads, one per grid. A
        refresh never calls a callback. Message thread only. */
    class ColourTab : public juce::Component
    {
    public:
        explicit ColourTab (const Show& show);

        /** Shows the tab (`shown`), puts its widgets in line with the show and,
            shown, asks for the cards of the grid on show. */
        void refresh (bool shown);

        /** A click on the panel while this tab is open: a look or LUT card. */
        void click (const juce::MouseEvent&);

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Whether cards are still being graded. */
        bool cardsPending() const { return lookCardJob.busy() || lutCardJob.busy(); }

        const std::vector<juce::Image>& lookCards() const { return lookImages; }            // one per colour look
        const std::vector<juce::Image>& lookCardsSized() const { return lookImagesSized; }  // at their cells' pixels on screen
        const std::vector<juce::Image>& lutCards() const { return lutImages; }              // NO LUT first, then one per LUT id
        const std::vector<juce::Image>& lutCardsSized() const { return lutImagesSized; }    // at their cells' pixels on screen

        /** Puts other sized look cards in place, as a landing of the graded cards does. */
        void setLookCardsSized (std::vector<juce::Image> cards) { lookImagesSized = std::move (cards); }

        const juce::String& grid() const { return shownGrid; }      // "looks" or "luts"

        /** Chooses the grid ("looks" or "luts") without telling anyone; the next refresh shows it. */
        void setGrid (const juce::String& id) { shownGrid = id; }

        int lutCollection() const { return shownCollection; }
        const std::vector<int>& lutIds() const { return lutIdsShown; }    // the LUTs of the shown collection

        Chips colourChips;
        Chips lutChips;
        YSlider intensitySlider { "INTENSITY", "%", 0, 100, 100 };
        YSlider brightnessSlider { "BRIGHTNESS", "", -100, 100, 0 };
        YSlider contrastSlider { "CONTRAST", "", -100, 100, 0 };
        YSlider saturationSlider { "SATURATION", "", -100, 100, 0 };
        YSlider warmthSlider { "WARMTH", "", -100, 100, 0 };
        Pill holdPill { "HOLD = ORIGINAL" };
        Pill resetColourPill { "RESET COLOUR" };

        std::function<void (const Grade&)> onGrade; // a card click asks for this grade
        std::function<void()> onChosen;             // a chip changed the grid or collection shown

    private:
        /** What one grid's cards were last asked for: the thumbnail of the slide
            on air, one grade per card, the card size. */
        struct CardsAsked
        {
            juce::Image thumb;
            std::vector<Grade> grades;
            int w = 0, h = 0;
            float scale = 1;                        // the display scale of the sized copies

            bool same (const CardsAsked&) const;
        };

        void buildCards();
        void askCards (NewestJob& job, CardsAsked& last, CardsAsked asked);
        void cardsLanded (std::vector<juce::Image>& cards, std::vector<juce::Image>& sized, NewestJob::Pictures pictures, bool luts);

        const Show& show;
        juce::String shownGrid { "looks" };
        int shownCollection = 3;
        std::vector<int> lutIdsShown;
        std::vector<juce::Image> lookImages, lookImagesSized;   // sized: drawn 1:1
        std::vector<juce::Image> lutImages, lutImagesSized;
        CardsAsked lookCardsAsked, lutCardsAsked;
        float paintScale = 0;                       // the display scale of the last paint; 0 before the first
        // Last, so that they stop before anything their results land in goes.
        NewestJob lookCardJob { [this] (NewestJob::Pictures p, std::uint64_t) { cardsLanded (lookImages, lookImagesSized, std::move (p), false); } };
        NewestJob lutCardJob { [this] (NewestJob::Pictures p, std::uint64_t) { cardsLanded (lutImages, lutImagesSized, std::move (p), true); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourTab)
    };
}
