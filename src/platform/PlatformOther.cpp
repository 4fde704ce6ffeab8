#include "platform/Platform.h"

// The Linux implementation of the platform services. Until each service has
// its library behind it, layers show nothing, no video opens and the loaders
// find nothing; callers already allow for all three.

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

        /** A surface that shows no player. */
        class EmptyVideoScreen final : public VideoScreen
        {
        public:
            void show (VideoPlayer*, bool) override {}
            void follow() override {}
            bool ready() const override { return true; }
        };
    }

    std::unique_ptr<TemplateLayer> makeTemplateLayer() { return std::make_unique<EmptyTemplateLayer>(); }

    std::unique_ptr<VideoPlayer> makeVideoPlayer (const juce::File&) { return {}; }

    std::unique_ptr<VideoScreen> makeVideoScreen (juce::Component&) { return std::make_unique<EmptyVideoScreen>(); }

    std::vector<Loaded> loadPictures (const juce::File&, bool) { return {}; }

    Frames loadFrames (const juce::File&) { return {}; }

    VideoInfo openVideo (const juce::File&) { return {}; }

    void makeTvWindow (juce::Component&) {}

    std::vector<Screen> listScreens() { return {}; }
}
