/*
 * Fills, lays out and paints the tab from a show it holds by const reference, so nothing here
 * changes the show. refresh() decides which widgets are seen and copies the slide's values into
 * them, while paint() reads the show again for the heading and the slide's name. Both go by
 * show.selected, and the pixel positions in resized() and paint() share one column, so they have
 * to move together.
 */
#include "ui/side/ScriptTab.h"

#include "show/DrawnText.h"
#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/side/EditorStyle.h"
#include "ui/side/TabRules.h"

// The SCRIPT tab: the selected slide's time and notes, a video's sound, and
// the switches for the show's auto play and looping.

namespace GM
{
    namespace
    {
        // Repaints only when the state differs, so frequent refreshes cost nothing for a pill that
        // stays as it was.
        void light (Pill& pill, bool on)
        {
            if (pill.on != on)
            {
                pill.on = on;
                pill.repaint();
            }
        }
    }

    ScriptTab::ScriptTab (const Show& s) : show (s)
    {
        // The tab covers the whole panel and lies above its tab row, so clicks on bare parts have
        // to fall through while the child widgets still get theirs.
        setInterceptsMouseClicks (false, true);
        styleTabEditor (notesEditor, 19, true);
        autoPlayPill.on = true;
        loopPill.on = true;

        for (auto* child : std::initializer_list<juce::Component*> { &timeSlider, &sameTimePill, &autoPlayPill,
                                                                      &loopPill, &videoSoundPill, &notesEditor })
            addChildComponent (child);
    }

    void ScriptTab::resized()
    {
        const int w = getWidth();
        const int h = getHeight();
        // Two equal columns with 20 at each side and 10 between: a width of 480 gives 215 each, at
        // 20 to 235 and 245 to 460.
        const int half = (w - 50) / 2;

        timeSlider.setBounds (20, 140, w - 40, 44);
        sameTimePill.setBounds (20, 196, 220, 42);
        videoSoundPill.setBounds (250, 196, w - 270, 42);
        autoPlayPill.setBounds (20, 252, half, 46);
        loopPill.setBounds (half + 30, 252, half, 46);
        // Ends 20 above the bottom, and never gets lower than 120: a height of 822 gives 446,
        // anything up to 496 gives 120.
        notesEditor.setBounds (20, 356, w - 40, std::max (h, 496) - 376);
    }

    void ScriptTab::refresh (bool shown, bool valid)
    {
        setVisible (shown);

        for (auto* widget : std::initializer_list<juce::Component*> { &timeSlider, &sameTimePill, &autoPlayPill,
                                                                       &loopPill, &notesEditor })
            widget->setVisible (shown);

        // `valid` is tested before the index, because the selection may point at no slide.
        videoSoundPill.setVisible (shown && valid && show.slides[(size_t) show.selected].video);

        if (valid)
        {
            const auto& slide = show.slides[(size_t) show.selected];

            light (videoSoundPill, slide.videoSound);
            const juce::String label (slide.videoSound ? "VIDEO SOUND ON" : "VIDEO SOUND OFF");

            if (videoSoundPill.getButtonText() != label)
            {
                videoSoundPill.setButtonText (label);
                videoSoundPill.repaint();
            }

            // The value stays as the slide has it, even above the maximum.
            timeSlider.max = timeMaximum (slide);
            timeSlider.value = slide.seconds;
            timeSlider.repaint();

            // Typing goes on while the show refreshes: never take text from under the cursor.
            if (! notesEditor.hasKeyboardFocus (true) && notesEditor.showText() != slide.notes)
                notesEditor.setShowText (slide.notes);
        }

        // These two belong to the show, not to a slide, so they are set even without a valid
        // selection.
        light (autoPlayPill, show.autoPlay);
        light (loopPill, show.loopShow);
    }

    void ScriptTab::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const bool valid = show.selected >= 0 && show.selected < (int) show.slides.size();
        // A blank slide stands in when nothing is selected, so the name below can be read without
        // another check.
        const auto slide = valid ? show.slides[(size_t) show.selected] : Slide();

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        // The selection counts from 0, so index 2 of 5 slides reads SLIDE 3 OF 5.
        g.drawText ("SLIDE " + juce::String ((juce::int64) show.selected + 1) + " OF " + juce::String ((int) show.slides.size()),
                    juce::Rectangle<int> (20, 78, w - 40, 22), juce::Justification::centredLeft, true);

        g.setColour (white);
        g.setFont (f (22, Bold, 0));
        g.drawText (drawnText (slide.name), juce::Rectangle<int> (20, 100, w - 40, 30), juce::Justification::centredLeft, true);

        g.setColour (yellow);
        g.setFont (f (13.5f, Bold, 0.8f));
        g.drawText ("NOTES - ONLY YOU SEE THESE, NEVER THE TV", juce::Rectangle<int> (20, 322, w - 40, 24),
                    juce::Justification::centredLeft, true);
    }
}
