#pragma once

#include "ui/widgets/Pill.h"

#include <functional>

namespace GM
{
    /** The full page "gallery" of the side panel: its header and DONE. The
        templates themselves are the panel's gallery layer, laid over the page
        below the header; without one the page says so instead. */
    class GalleryPage : public juce::Component
    {
    public:
        GalleryPage();
        ~GalleryPage() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** What the page says where there is no gallery layer. */
        static const juce::String notice;

        Pill donePill { "DONE" };
        std::function<void()> onDone;

        /** Whether the panel found no gallery layer to lay over the page. */
        bool noLayer() const { return layerMissing; }

        /** Set by the panel once its layers are made. */
        void setNoLayer (bool missing) { layerMissing = missing; }

    private:
        bool layerMissing = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GalleryPage)
    };
}
