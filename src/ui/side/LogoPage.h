#pragma once

#include "show/Show.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/YSlider.h"

#include <functional>

namespace GM
{
    /** The side panel's full page "logo": a preview of a slide with the show's logo on
        it, whether it shows on the TV and on the selected slide, its corner,
        size and strength. It only reads the show: each change, and choosing
        and removing the file, go out through the callbacks the control window
        wires. Message thread only. */
    class LogoPage : public juce::Component
    {
    public:
        explicit LogoPage (const Show& show);
        ~LogoPage() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Renders the preview slide and puts the controls in line with the show. */
        void refresh();

        Pill donePill { "DONE" };
        Pill pickPill { "PICK A LOGO - PICTURE OR GIF", Pill::plus };
        Pill onPill { "LOGO ON THE TV" };
        Pill hidePill;
        Pill removePill { "REMOVE LOGO" };
        Chips positionChips;
        YSlider sizeSlider { "SIZE", "%", 3, 50, 12 };
        YSlider strengthSlider { "STRENGTH", "%", 10, 100, 100 };

        std::function<void()> onDone;
        std::function<void()> onPickLogo;
        std::function<void()> onRemoveLogo;
        std::function<void (bool)> onLogoOn;                                  // on the TV or not
        std::function<void (int, bool)> onLogoHidden;                         // slide, hidden on it
        std::function<void (const juce::String&, float, float)> onLogoLook;   // corner, size, strength

        /** Whether the show has a logo with at least one frame. */
        bool logoLoaded() const;

        /** The slide under the preview: the selected one, else the one on air; -1 for none. */
        int previewSlide() const;

        /** The header's subtitle. */
        juce::String subtitle() const;

        /** The text over the preview's dark cover; empty when the logo itself shows. */
        juce::String coverText() const;

        /** The preview box for a page this wide. */
        static juce::Rectangle<float> previewBox (int width);

    private:
        const Show& show;
        juce::Image previewImage;   // the preview slide, drawn by refresh; none without a slide

        /** Hands on the logo's corner, size and strength, one of them changed, then refreshes. */
        void changeLook (const juce::String& corner, float size, float strength);
        static void setLabel (Pill& pill, const juce::String& label);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoPage)
    };
}
