#pragma once

#include "platform/Platform.h"

namespace GM::Test
{
    /** A template layer that writes down every call ("play 12 {...} repeat",
        "move 1 0.1 0", "clear", "measure") and keeps the last measuring callback
        so that a test can answer it as the page would. */
    class FakeTemplateLayer final : public GM::Platform::TemplateLayer
    {
    public:
        void play (int id, const juce::String& words, float, float size, float offX, float offY,
                   const juce::String& motion, float) override
        {
            calls.add ("play " + juce::String (id) + " " + words + " " + motion + " "
                       + num (size) + " " + num (offX) + " " + num (offY));
        }

        void move (float size, float offX, float offY) override
        {
            calls.add ("move " + num (size) + " " + num (offX) + " " + num (offY));
        }

        void still (int id, const juce::String&, float, float, float, float) override { calls.add ("still " + juce::String (id)); }

        void measure (std::function<void (juce::Rectangle<float>)> callback) override
        {
            calls.add ("measure");
            answer = std::move (callback);
        }

        void fade() override { calls.add ("fade"); }
        void tvMode() override { calls.add ("tvMode"); }
        void clear() override { calls.add ("clear"); }
        void gallery (const juce::String&) override { calls.add ("gallery"); }

        /** The calls other than "measure", which the stage makes on every measure. */
        juce::StringArray commands() const
        {
            juce::StringArray result;
            for (const auto& c : calls)
                if (c != "measure")
                    result.add (c);
            return result;
        }

        static juce::String num (float v) { return juce::String (v, 2); }

        juce::StringArray calls;
        std::function<void (juce::Rectangle<float>)> answer;
    };
}
