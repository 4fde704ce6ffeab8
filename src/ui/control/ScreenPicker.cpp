/*
 * Draws a card with one row per screen over a darkened window and lets the user move a choice
 * between the rows before confirming it. The card's rectangle is worked out from the component's
 * size and the number of screens whenever it is needed, so painting, hit testing and pill
 * placement agree without a stored layout. A click on a row changes only chosenScreen; the confirm
 * pill hands it to onChosen and then reports through onDone. Call refresh() after setChosen or a
 * change in the screen list, or the label and pills stay behind.
 */
#include "ui/control/ScreenPicker.h"

#include "show/Palette.h"
#include "show/Fonts.h"

namespace GM
{
    // Keeps a reference, so the show must outlive the picker. The confirm pill gets its label in
    // refresh(), not here.
    ScreenPicker::ScreenPicker (const Show& s) : show (s)
    {
        cancelPill.textHeight = 16;
        confirmPill.textHeight = 16;
        confirmPill.on = true;

        cancelPill.onClick = [this]
        {
            if (onDone)
                onDone (false);
        };

        confirmPill.onClick = [this]
        {
            // The choice goes out before onDone, so whoever reacts to the end already finds it
            // handed on.
            if (onChosen)
                onChosen (chosenScreen);

            if (onDone)
                onDone (true);
        };

        addAndMakeVisible (cancelPill);
        addAndMakeVisible (confirmPill);
    }

    juce::Rectangle<float> ScreenPicker::cardFor (float width, float height, int screens)
    {
        // Each screen takes 96: an 84 high row and a gap of 12. Two screens give a card 422 high,
        // and the last row ends 48 above the pills for any number of screens from one up.
        const float ch = 96.0f * (float) screens + 230;
        return { (width - 700) / 2, (height - ch) / 2, 700, ch };
    }

    juce::Rectangle<float> ScreenPicker::rowIn (juce::Rectangle<float> c, int i)
    {
        return { c.getX() + 30, c.getY() + 110 + 96.0f * (float) i, 640, 84 };
    }

    juce::Rectangle<float> ScreenPicker::card() const
    {
        return cardFor ((float) getWidth(), (float) getHeight(), (int) show.screens.size());
    }

    juce::String ScreenPicker::confirmLabel (const Show& s, int chosen)
    {
        // The choice is not checked against the list: confirming writes it as it is.
        return s.screens.empty() ? juce::String ("OK") : "PLAY ON SCREEN " + juce::String (chosen + 1);
    }

    juce::String ScreenPicker::nameLine (const ScreenInfo& screen, int i)
    {
        return "SCREEN " + juce::String (i + 1) + "   " + screen.name;
    }

    juce::String ScreenPicker::detailLine (const ScreenInfo& screen)
    {
        juce::String line;
        line << screen.width << " x " << screen.height;

        if (screen.width >= 3840)
            line << "   4K";

        line << (screen.isMain ? "   |   THIS COMPUTER - CONTROL WINDOW" : "   |   SLIDESHOW FULL SCREEN");
        return line;
    }

    float ScreenPicker::outlineHeight (const ScreenInfo& screen)
    {
        // Keeps a width of zero from dividing by zero. A 1920 x 1080 screen gives 86 * 1080 / 1920
        // = 48.375.
        const float w = screen.width < 2 ? 1.0f : (float) screen.width;
        return 86.0f * (float) screen.height / w;
    }

    void ScreenPicker::refresh()
    {
        const auto label = confirmLabel (show, chosenScreen);

        if (confirmPill.getButtonText() != label)
        {
            confirmPill.setButtonText (label);
            confirmPill.repaint();
        }

        // Called directly because a change in the number of screens moves the card's bottom edge,
        // and the pills with it, without the component changing size.
        resized();
        repaint();
    }

    void ScreenPicker::resized()
    {
        const auto c = card();
        // Cut to whole pixels for the pills: a picker 1001 wide has its card's right edge at
        // 850.5, used here as 850. The confirm pill ends 30 inside that edge, with 14 between the
        // two pills.
        const int right = (int) c.getRight();
        const int bottom = (int) c.getBottom();
        confirmPill.setBounds (right - 290, bottom - 84, 260, 54);
        cancelPill.setBounds (right - 454, bottom - 84, 150, 54);
    }

    // The pills are child components and take their own clicks, so this sees only the backdrop and
    // the card. A release on the card but between rows does nothing.
    void ScreenPicker::mouseUp (const juce::MouseEvent& e)
    {
        const auto p = e.position;
        const auto c = card();

        for (int i = 0; i < (int) show.screens.size(); ++i)
        {
            if (rowIn (c, i).contains (p))
            {
                chosenScreen = i;
                refresh();
            }
        }

        // Rows lie inside the card, so one release cannot both choose a screen and cancel.
        if (! c.contains (p) && onDone)
            onDone (false);
    }

    void ScreenPicker::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xb8000000));

        const auto c = card();
        g.setColour (juce::Colour (0xff161618));
        g.fillRoundedRectangle (c, 22);
        g.setColour (hair);
        g.drawRoundedRectangle (c, 22, 1);

        g.setColour (white);
        g.setFont (f (24, Black, 0.8f));
        g.drawText ("WHERE DOES THE SLIDESHOW PLAY?", juce::Rectangle<float> (c.getX() + 30, c.getY() + 18, 670, 70),
                    juce::Justification::centredLeft, true);

        g.setColour (white.withAlpha ((juce::uint8) 0x99));
        g.setFont (f (15, SemiBold, 0));
        g.drawText ("The control window stays on this computer. The slideshow fills the screen you pick.",
                    juce::Rectangle<float> (c.getX() + 30, c.getY() + 74, 670, 24), juce::Justification::centredLeft, true);

        for (int i = 0; i < (int) show.screens.size(); ++i)
            paintRow (g, show.screens[(size_t) i], i, rowIn (c, i));
    }

    void ScreenPicker::paintRow (juce::Graphics& g, const ScreenInfo& screen, int i, juce::Rectangle<float> row)
    {
        const bool sel = i == chosenScreen;
        const auto ink = sel ? juce::Colour (0xff000000) : white;

        // The palette's card colour needs its namespace, since the member function card() hides it
        // here.
        g.setColour (sel ? white : GM::card);
        g.fillRoundedRectangle (row, 14);

        const float gh = outlineHeight (screen);
        // 42 is half the row's height, which centres the outline whatever its own height.
        const juce::Rectangle<float> outline (row.getX() + 20, row.getY() + 42 - gh / 2, 86, gh);
        g.setColour (ink);
        g.drawRoundedRectangle (outline, 4, 3);

        g.setFont (f (15, Black, 0));
        g.drawText (juce::String (i + 1), outline, juce::Justification::centred, false);

        g.setFont (f (19, Bold, 0));
        g.drawText (nameLine (screen, i), juce::Rectangle<float> (row.getX() + 130, row.getY() + 14, 510, 30),
                    juce::Justification::centredLeft, true);

        g.setColour (ink.withAlpha ((juce::uint8) (sel ? 0xa6 : 0x99)));
        g.setFont (f (14.5f, SemiBold, 0.3f));
        g.drawText (detailLine (screen), juce::Rectangle<float> (row.getX() + 130, row.getY() + 46, 510, 24),
                    juce::Justification::centredLeft, true);
    }
}
