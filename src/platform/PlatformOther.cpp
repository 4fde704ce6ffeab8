#include "platform/Platform.h"

// The Linux implementation of the template layer. Until it has its library
// behind it, layers show nothing; callers already allow for that. The video
// player, loading, the video surface and screens live in the files beside
// this one.

namespace GM::Platform
{
    namespace
    {
        /** A template layer that shows nothing and lets every click through. */
        class EmptyTemplateLayer final : public TemplateLayer
        {
        public:
            EmptyTemplateLayer() { setInterceptsMouseClicks (false, false); }

            void play (int, const juce::String&, float, float, float, float, const juce::String&, float) override {}
            void move (float, float, float) override {}
            void still (int, const juce::String&, float, float, float, float) override {}
            void measure (std::function<void (juce::Rectangle<float>)>) override {}
            void fade() override {}
            void tvMode() override {}
            void clear() override {}
            void gallery (const juce::String&) override {}
        };
    }

    std::unique_ptr<TemplateLayer> makeTemplateLayer() { return std::make_unique<EmptyTemplateLayer>(); }
}
