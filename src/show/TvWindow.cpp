#include "show/TvWindow.h"

namespace GM
{
    TvWindow::TvWindow (Show& show)
        : output (show),
          layer (Platform::makeTemplateLayer())
    {
        output.setOpaque (false);
        setOpaque (false);
        addAndMakeVisible (output);

        if (layer != nullptr)
        {
            addChildComponent (*layer);   // shown when a template title plays
            layer->setInterceptsMouseClicks (false, false);
        }

        output.setMouseCursor (juce::MouseCursor::NoCursor);
        setWantsKeyboardFocus (true);
    }

    TvWindow::~TvWindow()
    {
        // The callbacks go first, then the video screen (which lets go of its
        // video), the template layer and last the output view.
        onKey = nullptr;
        onEscape = nullptr;
        screen.reset();
        layer.reset();
    }

    void TvWindow::open (juce::Rectangle<int> screenBounds)
    {
        setBounds (screenBounds);
        addToDesktop (0);
        Platform::makeTvWindow (*this);
        screen = Platform::makeVideoScreen (*this);

        if (layer != nullptr)
            layer->tvMode();

        setVisible (true);

        if (screen != nullptr)
            screen->follow();
    }

    void TvWindow::moveTo (juce::Rectangle<int> screenBounds)
    {
        setBounds (screenBounds);
        Platform::makeTvWindow (*this);

        if (screen != nullptr)
            screen->follow();
    }

    void TvWindow::paint (juce::Graphics&) {}

    bool TvWindow::keyPressed (const juce::KeyPress& key)
    {
        // Either callback may leave the TV, which destroys this window and the
        // callbacks with it: each runs from a copy, and nothing here is touched after.
        if (key.getKeyCode() == juce::KeyPress::escapeKey
            && ! key.getModifiers().isAnyModifierKeyDown()
            && onEscape)
        {
            auto escape = onEscape;
            escape();
            return true;
        }

        if (! onKey)
            return false;

        auto passOn = onKey;
        return passOn (key);
    }

    void TvWindow::resized()
    {
        output.setBounds (getLocalBounds());

        if (layer != nullptr)
            layer->setBounds (getLocalBounds());

        if (screen != nullptr)
            screen->follow();
    }
}
