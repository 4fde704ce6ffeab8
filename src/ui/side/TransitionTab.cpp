/*
 * Shows the choice of transition, its length and three stills of the change from the slide on air
 * to the next. refresh() copies the show's values into the controls and, for the active tab,
 * renders the stills; paint() only scales the stored pictures and adds text and frames. The order
 * in stages is the order of the stills and must agree with the percentages paint() writes under
 * them.
 */
#include "ui/side/TransitionTab.h"

#include "show/Palette.h"
#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "show/Tables.h"
#include "show/Transitions.h"
#include "ui/side/TabRules.h"

// The TRANSITION tab. The previews use the real next slide so the operator
// judges the effect on their own pictures, not on a sample.

namespace GM
{
    namespace
    {
        // A 16:9 size, like the frames in paint(), so the stills are scaled without distortion.
        constexpr int previewWidth = 384;
        constexpr int previewHeight = 216;
        constexpr float stages[] = { 0.25f, 0.5f, 0.75f };

        juce::Image slidePicture (const Show& show, int index)
        {
            juce::Image picture (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (picture);
            drawSlide (g, show, index, picture.getBounds().toFloat(), false, true, 0);
            return picture;
        }
    }

    TransitionTab::TransitionTab (const Show& s) : show (s)
    {
        // The tab covers the whole panel, so it lets clicks on its own area through to what lies
        // beneath, while its children still receive theirs.
        setInterceptsMouseClicks (false, true);

        chips.chipHeight = 44;
        chips.fontSize = 13.5f;

        // Ids and labels are parallel lists, so each pass must add one entry to both.
        for (const auto& row : transitions())
        {
            chips.ids.add (row.id);
            chips.labels.add (row.label);
        }

        addAndMakeVisible (chips);
        addAndMakeVisible (lengthSlider);
    }

    void TransitionTab::refresh (bool active)
    {
        chips.selected = show.transition;
        chips.repaint();
        lengthSlider.value = show.transitionSeconds;
        lengthSlider.repaint();

        // Rendering takes two slide pictures and three transition frames, so a hidden tab skips it
        // and keeps its old stills until it is refreshed as active.
        if (active)
            buildPreviews();
    }

    void TransitionTab::resized()
    {
        const int w = getWidth();
        // The chips wrap to the width given, so the bottom of the last one is the height they
        // need. The slider goes 70 px below, which leaves room for the description paint() puts 16
        // px under the chips.
        const auto rects = chips.rects (w - 40);
        const int chipsHeight = rects.empty() ? 0 : (int) rects.back().getBottom();
        chips.setBounds (20, 128, w - 40, chipsHeight);
        lengthSlider.setBounds (20, 128 + chipsHeight + 70, w - 40, 44);
    }

    void TransitionTab::buildPreviews()
    {
        // Cleared before the test for a next slide, so stills of an earlier pair cannot remain
        // when there is none.
        stills.clear();
        const int next = nextSlideAfter (show);

        if (next < 0)
            return;

        // Both slides are drawn once and shared by the three stages; only the progress p changes.
        const auto from = slidePicture (show, show.onAir);
        const auto to = slidePicture (show, next);

        for (const float p : stages)
        {
            juce::Image still (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (still);
            drawTransition (g, from, to, show.transition, p, still.getBounds().toFloat());
            stills.push_back (still);
        }
    }

    void TransitionTab::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const auto left = juce::Justification::centredLeft;
        const auto grey = juce::Colour (0x99ffffff);

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        g.drawText ("HOW ONE SLIDE CHANGES TO THE NEXT", juce::Rectangle<int> (20, 78, w - 40, 22), left, true);

        g.setColour (grey);
        g.setFont (f (14, SemiBold, 0));
        g.drawText ("Same effects as QUARRYTONE. Used for every change.", juce::Rectangle<int> (20, 100, w - 40, 22),
                    left, true);

        for (const auto& row : transitions())
        {
            // An id that matches no table row leaves the description line empty.
            if (row.id == show.transition)
            {
                g.setColour (white);
                g.setFont (f (16, SemiBold, 0));
                g.drawText (row.description, juce::Rectangle<int> (20, chips.getBottom() + 16, w - 40, 26),
                            left, true);
                break;
            }
        }

        const int next = nextSlideAfter (show);

        if (next < 0)
            return;

        const int top = lengthSlider.getBottom() + 34;

        g.setColour (yellow);
        g.setFont (f (13.5f, Bold, 0.8f));
        g.drawText ("PREVIEW - SLIDE " + juce::String (show.onAir + 1) + " TO " + juce::String (next + 1),
                    juce::Rectangle<int> (20, top, w - 40, 22), left, true);

        // The 60 px are two margins of 20 and two gaps of 10. A width of 430 gives 370 / 3 = 123
        // wide and 1107 / 16 = 69 high.
        const int pw = (w - 60) / 3;
        const int ph = pw * 9 / 16;

        for (int i = 0; i < 3; ++i)
        {
            const juce::Rectangle<int> r (20 + i * (pw + 10), top + 32, pw, ph);

            // paint() can run before any stills have been built; the frame and percentage are
            // drawn all the same.
            if (i < (int) stills.size())
            {
                g.setOpacity (1.0f);    // pictures take the current colour's alpha
                g.drawImage (stills[(size_t) i], r.toFloat());
            }

            g.setColour (juce::Colour (0x40ffffff));
            g.drawRect (r, 1);

            g.setColour (grey);
            g.setFont (f (12, ExtraBold, 0.4f));
            g.drawText (juce::String (25 * (i + 1)) + "%", juce::Rectangle<int> (r.getX(), r.getBottom() + 4, pw, 18),
                        juce::Justification::centred, true);
        }
    }
}
