/*
 * Draws the logo page and turns its controls into requests. The corner, size, strength, on and
 * hide controls work out the wanted value from the show as it stands, pass it to a callback and
 * then call refresh, which reads the show again. The owner therefore has to apply a change before
 * its callback returns for the page to display it. refresh renders the slide into an image once,
 * and paint puts that image in the preview box and lays the logo, or a cover with a text, over it.
 */
#include "ui/side/LogoPage.h"
#include "show/UnicodeText.h"

#include "show/Palette.h"
#include "show/Fonts.h"
#include "show/Logo.h"
#include "show/SlideDrawing.h"
#include "showfile/ShowFileNames.h"
#include "ui/side/ColourRules.h"
#include "ui/side/PageHeader.h"

namespace GM
{
    LogoPage::LogoPage (const Show& s) : show (s)
    {
        donePill.on = true;
        pickPill.textHeight = 14;

        positionChips.ids = { "tl", "tr", "bl", "br", "c" };
        positionChips.labels = { "TOP LEFT", "TOP RIGHT", "BOTTOM LEFT", "BOTTOM RIGHT", "MIDDLE" };
        positionChips.chipHeight = 38;
        positionChips.fontSize = 12.5f;
        positionChips.pad = 24;

        donePill.onClick = [this] { if (onDone) onDone(); };
        pickPill.onClick = [this] { if (onPickLogo) onPickLogo(); };
        removePill.onClick = [this] { if (onRemoveLogo) onRemoveLogo(); };

        onPill.onClick = [this]
        {
            if (onLogoOn)
                onLogoOn (! show.logo.on);
            // Reads show.logo.on again, so the pill ends up showing what the owner made of the
            // request, not what was clicked.
            refresh();
        };

        // Acts on the selected slide only, even while the preview has fallen back to the slide on
        // air. Without a valid selection the click does nothing.
        hidePill.onClick = [this]
        {
            if (show.selected < 0 || show.selected >= (int) show.slides.size())
                return;
            if (onLogoHidden)
                onLogoHidden (show.selected, ! show.slides[(size_t) show.selected].noLogo);
            refresh();
        };

        // The callback carries all three values, so each handler fills in the two it does not
        // change from the show. The sliders count in percent and the show in fractions: a slider
        // value of 12 goes out as 0.12.
        positionChips.onChange = [this] (const juce::String& id) { changeLook (id, show.logo.size, show.logo.opacity); };
        sizeSlider.onChange = [this] (double v) { changeLook (show.logo.pos, (float) (v / 100), show.logo.opacity); };
        strengthSlider.onChange = [this] (double v) { changeLook (show.logo.pos, show.logo.size, (float) (v / 100)); };

        for (auto* child : std::initializer_list<juce::Component*> { &donePill, &pickPill, &onPill, &hidePill, &removePill,
                                                                     &positionChips, &sizeSlider, &strengthSlider })
            addAndMakeVisible (child);
    }

    LogoPage::~LogoPage() = default;

    void LogoPage::changeLook (const juce::String& corner, float size, float strength)
    {
        if (onLogoLook)
            onLogoLook (corner, size, strength);
        refresh();
    }

    // The null test has to come first. Other methods rely on this check before they reach into
    // show.logo.anim.
    bool LogoPage::logoLoaded() const
    {
        return show.logo.anim != nullptr && ! show.logo.anim->frames.empty();
    }

    int LogoPage::previewSlide() const
    {
        // Both indices are held against the slide count, so a stale one is passed over: with 5
        // slides, selected 7 and onAir 2 give 2.
        const int n = (int) show.slides.size();
        if (show.selected >= 0 && show.selected < n)
            return show.selected;
        if (show.onAir >= 0 && show.onAir < n)
            return show.onAir;
        return -1;
    }

    juce::String LogoPage::subtitle() const
    {
        if (! logoLoaded())
            return "ON EVERY PICTURE ON THE TV - NEVER COLOURED";

        auto text = upperCase (cleanFileName (show.logo.file));
        // A GIF with a single frame, or with a total of zero, is not announced as moving.
        if (show.logo.anim->frames.size() > 1 && show.logo.anim->total > 0)
            text << "  |  MOVING GIF";
        return text;
    }

    juce::String LogoPage::coverText() const
    {
        if (! logoLoaded())
            return {};

        const int slide = previewSlide();
        // Having no slide counts as hidden, and the test for it comes first so that -1 is never
        // used as an index.
        const bool hidden = slide < 0 || show.slides[(size_t) slide].noLogo;
        if (show.logo.on && ! hidden)
            return {};

        // The show-wide switch wins: when the logo is off and also hidden on the slide, the text
        // is LOGO OFF.
        return show.logo.on ? "LOGO HIDDEN ON THIS SLIDE" : "LOGO OFF";
    }

    juce::Rectangle<float> LogoPage::previewBox (int width)
    {
        // Keeps 20 pixels free on both sides and a 16:9 shape: a page 400 wide gives a box 360 by
        // 202.5, ending at 292.5.
        const float pw = (float) (width - 40);
        return { 20, 90, pw, pw * 9 / 16 };
    }

    void LogoPage::setLabel (Pill& pill, const juce::String& label)
    {
        // refresh comes through here on each pass, so an unchanged label costs no repaint.
        if (pill.getButtonText() != label)
        {
            pill.setButtonText (label);
            pill.repaint();
        }
    }

    void LogoPage::refresh()
    {
        const int slide = previewSlide();
        if (slide >= 0)
        {
            // 768 x 432 has the same 16:9 shape as previewBox, so paint can scale the image
            // without distorting it.
            previewImage = juce::Image (juce::Image::ARGB, 768, 432, true);
            juce::Graphics g (previewImage);
            drawSlide (g, show, slide, previewImage.getBounds().toFloat(), false, true, 0);
        }
        else
        {
            previewImage = {};
        }

        const bool loaded = logoLoaded();
        // These controls need a logo to act on. paint also looks at the visibility of
        // positionChips to decide on the WHERE caption.
        for (auto* child : std::initializer_list<juce::Component*> { &onPill, &hidePill, &removePill, &positionChips,
                                                                     &sizeSlider, &strengthSlider })
            child->setVisible (loaded);

        onPill.on = show.logo.on;
        setLabel (onPill, show.logo.on ? "LOGO ON THE TV" : "LOGO OFF");

        // The selection itself is used here, not previewSlide, to match what a click on hidePill
        // changes. The label counts from 1, so index 0 reads SLIDE 1.
        const int selected = show.selected;
        if (selected >= 0 && selected < (int) show.slides.size())
        {
            const bool hides = show.slides[(size_t) selected].noLogo;
            hidePill.on = hides;
            setLabel (hidePill, (hides ? "HIDDEN ON SLIDE " : "HIDE ON SLIDE ") + juce::String (selected + 1));
        }
        else
        {
            hidePill.on = false;
            setLabel (hidePill, "HIDE ON THIS SLIDE");
        }

        // A logo moved freely on the stage sits in no corner: no chip is lit.
        positionChips.selected = show.logo.pos;

        sizeSlider.value = percentOf (show.logo.size);
        strengthSlider.value = percentOf (show.logo.opacity);

        setLabel (pickPill, loaded ? "CHANGE THE LOGO" : "PICK A LOGO - PICTURE OR GIF");

        // The layout is redone by hand, because JUCE calls resized only when the page's size
        // changes.
        resized();
        repaint();
        onPill.repaint();
        hidePill.repaint();
        sizeSlider.repaint();
        strengthSlider.repaint();
        positionChips.repaint();
    }

    void LogoPage::resized()
    {
        const int w = getWidth();
        const int pw = w - 40;
        // e is the bottom edge of the preview without its fraction, and p the width of two pills
        // side by side with 10 between them. At a width of 400, e is 292 and p is 175, so the
        // second pill starts at 205.
        const int e = (int) (90 + previewBox (w).getHeight());
        const int p = (w - 50) / 2;

        donePill.setBounds (w - 140, 18, 120, 42);
        pickPill.setBounds (20, e + 18, pw, 46);
        onPill.setBounds (20, e + 76, p, 42);
        hidePill.setBounds (p + 30, e + 76, p, 42);

        // The height of the chips comes from their own layout at this width, so the sliders and
        // the remove pill are placed from the chips' bottom edge and move down with it.
        const auto chips = positionChips.rects (pw);
        const int hc = chips.empty() ? 0 : (int) chips.back().getBottom();
        positionChips.setBounds (20, e + 162, pw, hc);

        const int cb = positionChips.getBottom();
        sizeSlider.setBounds (20, cb + 18, pw, 44);
        strengthSlider.setBounds (20, cb + 70, pw, 44);
        removePill.setBounds (20, cb + 130, pw, 40);
    }

    void LogoPage::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        g.fillAll (panel);
        pageHeader (g, "LOGO", subtitle(), w);

        const auto box = previewBox (w);
        g.setColour (card2);
        g.fillRect (box);

        if (previewImage.isValid())
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (previewImage, box);
        }

        // The missing logo is handled first, because coverText is empty in that case too and would
        // lead on to drawing the logo.
        if (! logoLoaded())
        {
            g.setColour (juce::Colour (0x99ffffff));
            g.setFont (f (16, SemiBold, 0));
            g.drawText ("NO LOGO YET", box, juce::Justification::centred, false);
        }
        else if (const auto cover = coverText(); cover.isNotEmpty())
        {
            g.setColour (juce::Colour (0x8c000000));
            g.fillRect (box);
            g.setColour (white);
            g.setFont (f (17, ExtraBold, 0.5f));
            g.drawText (cover, box, juce::Justification::centred, false);
        }
        else
        {
            drawLogoWith (g, show.logo, box, 0);
        }

        g.setColour (juce::Colour (0x40ffffff));
        g.drawRect (box, 1);

        // The caption stands in the gap between the pills, which end at e + 118, and the chips,
        // which start at e + 162.
        if (positionChips.isVisible())
        {
            g.setColour (yellow);
            g.setFont (f (13.5f, Bold, 0.8f));
            g.drawText ("WHERE", juce::Rectangle<int> (20, positionChips.getY() - 26, w - 40, 22),
                        juce::Justification::centredLeft, false);
        }
    }
}
