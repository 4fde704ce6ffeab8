/*
 * Lays out and paints the strip of command pills and keeps it matched to the show. refresh() sets
 * the labels and lit states, lays the pills out and then compares a text of the painted state with
 * the last one, so that the bar repaints only when something it draws has changed. The bar paints
 * its own texts beneath the pills and the live dot over them.
 */
#include "ui/control/TopBar.h"
#include "show/UnicodeText.h"

#include "show/Palette.h"
#include "show/Version.h"
#include "show/Fonts.h"

namespace GM
{
    TopBar::TopBar (const Show& s) : show (s)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        for (auto* pill : { &addPicturesPill, &openPill, &savePill, &logoPill, &templatesPill,
                            &screenPill, &titlesPill, &blackoutPill, &livePill })
            addAndMakeVisible (pill);
    }

    juce::String TopBar::screenLabel (const Show& s, const juce::Font& font, float pillWidth)
    {
        juce::String label ("TV: ");

        // Turns away -1 as well as an index past the end, such as one left from a screen that is
        // gone.
        if (! juce::isPositiveAndBelow (s.tvScreen, (int) s.screens.size()))
            return label + "PICK A SCREEN";

        label << "SCREEN " << (s.tvScreen + 1);

        const auto longer = label + "  " + upperCase (s.screens[(size_t) s.tvScreen].name);

        // In a pill 300 wide the long label must measure less than 230; otherwise the number alone
        // is shown.
        if (font.getStringWidthFloat (longer) + 70 < pillWidth)
            return longer;

        return label;
    }

    juce::String TopBar::showLine (const Show& s)
    {
        return s.showName.isNotEmpty() ? "SHOW: " + upperCase (s.showName)
                                       : juce::String ("NEW SHOW - NOT SAVED YET");
    }

    void TopBar::setLabel (Pill& pill, const juce::String& text)
    {
        // refresh() can thus be called often without repainting pills whose text stays the same.
        if (pill.getButtonText() != text)
        {
            pill.setButtonText (text);
            pill.repaint();
        }
    }

    void TopBar::refresh()
    {
        // The pill's current width decides between the short and the long label, so it is worked
        // out again at each refresh.
        setLabel (screenPill, screenLabel (show, f (screenPill.textHeight, screenPill.weight, 0.4f),
                                           (float) screenPill.getWidth()));

        // Lit only when there is a logo with at least one frame and it is switched on. Set before
        // paintedState() below, which reads it.
        logoPill.on = show.logo.anim != nullptr && ! show.logo.anim->frames.empty() && show.logo.on;

        setLabel (livePill, show.live ? "ON AIR" : "GO LIVE");
        livePill.on = show.live;
        blackoutPill.on = show.blackout;

        setLabel (titlesPill, show.titlesOn ? "TITLES ON" : "TITLES OFF");
        titlesPill.on = show.titlesOn;

        resized();

        if (auto state = paintedState(); state != painted)
        {
            painted = std::move (state);
            repaint();
        }
    }

    juce::String TopBar::paintedState() const
    {
        juce::String state;
        // The live flag belongs here because the bar itself draws the red dot. Whatever else
        // paint() comes to read from the show must be added, or a change of it would not cause a
        // repaint.
        state << showLine (show) << "|" << (int) show.showName.isNotEmpty() << (int) show.live << (int) show.blackout
              << (int) show.titlesOn << (int) logoPill.on;
        return state;
    }

    void TopBar::resized()
    {
        const int w = getWidth();
        const int y = (getHeight() - 46) / 2;
        // The screen pill takes up the spare width, up to 400 pixels at a bar width of 1896. In a
        // wider bar it keeps that size and moves right: at 2200 it starts at 1322 and ends at
        // 1722, 12 before the titles pill. At 1600 it is 104 wide.
        const int m = std::min (w, 1896);

        addPicturesPill.setBounds (340, y, 196, 46);
        openPill.setBounds (546, y, 112, 46);
        savePill.setBounds (668, y, 92, 46);
        logoPill.setBounds (770, y, 92, 46);
        templatesPill.setBounds (872, y, 136, 46);
        screenPill.setBounds (w - m + 1018, y, m - 1496, 46);
        // The last three pills are placed from the right edge, the others before the screen pill
        // from the left.
        titlesPill.setBounds (w - 466, y, 132, 46);
        blackoutPill.setBounds (w - 322, y, 130, 46);
        livePill.setBounds (w - 180, y, 160, 46);
    }

    void TopBar::paint (juce::Graphics& g)
    {
        g.fillAll (black);
        g.setColour (hair);
        // The hairline is the bar's bottom row of pixels.
        g.fillRect (0, getHeight() - 1, getWidth(), 1);

        const auto grey = white.withAlpha ((juce::uint8) 0x99);

        const auto nameFont = f (28, Black, 1.2f);
        // The name is measured because the brand and version are placed after it: a name 150 wide
        // puts the brand at x 186.
        const int nameW = (int) nameFont.getStringWidthFloat (appName);
        g.setColour (white);
        g.setFont (nameFont);
        g.drawText (appName, juce::Rectangle<int> (24, 6, nameW + 6, 44), juce::Justification::centredLeft, true);

        g.setColour (grey);
        g.setFont (f (16, SemiBold, 0.3f));
        g.drawText (appBrand, juce::Rectangle<int> (nameW + 36, 6, 80, 44), juce::Justification::centredLeft, true);

        g.setFont (f (11, Bold, 0.5f));
        g.drawText ("V" + version, juce::Rectangle<int> (nameW + 108, 6, 60, 44), juce::Justification::centredLeft, true);

        g.setColour (show.showName.isNotEmpty() ? yellow : grey);
        g.setFont (f (13, ExtraBold, 0.6f));
        g.drawText (showLine (show), juce::Rectangle<int> (24, 46, 300, 22), juce::Justification::centredLeft, true);
    }

    void TopBar::paintOverChildren (juce::Graphics& g)
    {
        // Drawn after the children, as the pill would otherwise cover the dot.
        if (! show.live)
            return;

        // Over the live pill, left of its centred label.
        g.setColour (red);
        // Taking 6, half the dot's height, from the pill's middle centres it: in a pill 46 high it
        // starts 17 below the top.
        g.fillEllipse ((float) livePill.getX() + 18, (float) livePill.getY() + (float) livePill.getHeight() / 2 - 6, 12, 12);
    }
}
