#pragma once

#include "platform/Platform.h"
#include "platform/TemplatePage.h"
#include "platform/TemplateScene.h"

#include <memory>
#include <optional>

// The template layer around a title page: it turns the layer's calls into
// scripts, holds them back until the page has loaded, lets the mouse through
// until the page shows its gallery, and hands answers and picks to its owner
// through the message queue, never once the layer is gone. A page started
// anew is given back what the layer showed; a page that will not load is
// said once and holds no more than that.

namespace GM::Platform
{
    class PageTemplateLayer final : public TemplateLayer
    {
    public:
        /** A null page gives a layer that shows nothing and never answers. */
        explicit PageTemplateLayer (std::unique_ptr<TemplatePage> page);
        ~PageTemplateLayer() override;

        void play (int templateId, const juce::String& wordsJson, float hold, float size,
                   float offX, float offY, const juce::String& motion, float total) override;
        void move (float size, float offX, float offY) override;
        void still (int templateId, const juce::String& wordsJson, float hold, float size,
                    float offX, float offY) override;
        void measure (std::function<void (juce::Rectangle<float>)> callback) override;
        void fade() override;
        void tvMode() override;
        void clear() override;
        void gallery (const juce::String& wordsJson) override;

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        bool isReady() const { return ready; }
        const juce::StringArray& waiting() const { return pending; }

    private:
        void run (const juce::String& script);
        void queue (const juce::String& script);
        void loaded();
        void restarted();
        void failed (const juce::String& why);
        static double now();
        void picked (const juce::var& message);
        void dragOut (const juce::String& text);
        juce::Point<float> pagePoint (const juce::MouseEvent&) const;
        void followCursor (juce::Point<float> at);
        void pictureChanged();
        juce::RectangleList<int> inkOnLayer (const juce::RectangleList<int>& ink, juce::Point<int> pictureSize) const;

        std::unique_ptr<TemplatePage> page;
        bool ready = false, broken = false;
        juce::StringArray pending;
        TemplateScene scene;
        juce::Point<int> pageSize;      // the pixels the page renders at
        double pixelScale = 0;          // screen pixels per point where the layer last painted; 0 before
        juce::RectangleList<int> shownInk;  // where the last picture has ink on the layer
        bool cursorAsked = false;       // the page has not yet answered which cursor it sets
        std::optional<juce::Point<float>> cursorWanted;   // the newest point to ask about after that

        JUCE_DECLARE_WEAK_REFERENCEABLE (PageTemplateLayer)
    };
}
