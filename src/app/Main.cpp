/*
 * Starts the JUCE application, opens one window with a centred label and holds it until shutdown.
 * Closing the window asks the application to quit, which by JUCE's default ends the message loop
 * and leads to shutdown. Without a display no window is made and the process ends with exit code
 * 1.
 */
#include "app/Constants.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// The program's entry point. For now it opens one plain window with the
// program's name and version.

namespace
{
    class PlainWindow final : public juce::DocumentWindow
    {
    public:
        PlainWindow()
            : juce::DocumentWindow (GM::appName + " " + GM::appBrand, GM::black, juce::DocumentWindow::allButtons)
        {
            setUsingNativeTitleBar (true);
            auto* label = new juce::Label ({}, GM::appName + " " + GM::version);
            label->setJustificationType (juce::Justification::centred);
            label->setColour (juce::Label::textColourId, GM::yellow);
            label->setFont (juce::Font (48.0f, juce::Font::bold));
            label->setSize (840, 525);
            // From here on the window owns the label and deletes it. It also takes its own first
            // size from the label, so that size has to be set before.
            setContentOwned (label, true);
            setResizable (true, false);
            setTopLeftPosition (40, 40);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
    };
}

class GlimmerlyApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return GM::appName + " " + GM::appBrand; }
    const juce::String getApplicationVersion() override { return GM::version; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String&) override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << "GLIMMERLY CANNOT START: NO DISPLAY WAS FOUND (IS DISPLAY SET?)" << std::endl;
            setApplicationReturnValue (1);
            // quit only asks the message loop to stop, so the return is what keeps the window from
            // being built.
            quit();
            return;
        }

        window = std::make_unique<PlainWindow>();
    }

    // The window has to be gone before JUCE shuts its GUI down.
    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<PlainWindow> window;
};

START_JUCE_APPLICATION (GlimmerlyApp)
