#include "app/MainWindow.h"

#include "app/KeyTable.h"
#include "app/ScaledHolder.h"

namespace GM
{
    namespace
    {
        constexpr int margin = 40;
        constexpr int minWidth = ScaledHolder::designWidth / 2;
        constexpr int minHeight = ScaledHolder::designHeight / 2;
        constexpr int maxSide = 10000;
    }

    MainWindow::MainWindow (const juce::String& title, juce::Component& content)
        : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&content, false);
        setResizable (true, false);

        // The window itself takes no keys: when the system hands it the focus
        // back (after the TV window had it), the focus goes on to the control
        // window inside, whose key table is the program's one keyboard entry.
        setWantsKeyboardFocus (false);
        setResizeLimits (minWidth, minHeight + menuBarHeight(), maxSide, maxSide);
        setBounds (firstBounds (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), menuBarHeight()));
        setVisible (true);
    }

    int MainWindow::menuBarHeight()
    {
        // What setMenuBar gives the bar when it is not told a height.
        return getLookAndFeel().getDefaultMenuBarHeight();
    }

    juce::Point<int> MainWindow::sizeFor (juce::Rectangle<int> userArea, int menuBarHeight)
    {
        // The menu bar takes its height from the content area, which the design fills.
        const double sw = std::max (0, userArea.getWidth() - margin) / (double) ScaledHolder::designWidth;
        const double sh = std::max (0, userArea.getHeight() - margin - menuBarHeight) / (double) ScaledHolder::designHeight;
        const double s = std::min ({ sw, sh, 1.0 });

        return { std::max (minWidth, (int) std::lround (ScaledHolder::designWidth * s)),
                 std::max (minHeight, (int) std::lround (ScaledHolder::designHeight * s)) + menuBarHeight };
    }

    juce::Rectangle<int> MainWindow::firstBounds (const juce::Displays::Display* primary, int menuBarHeight)
    {
        // centreWithSize would read the missing primary display.
        if (primary == nullptr)
            return { 0, 0, ScaledHolder::designWidth, ScaledHolder::designHeight + menuBarHeight };

        const auto size = sizeFor (primary->userArea, menuBarHeight);
        return juce::Rectangle<int> (size.x, size.y).withCentre (primary->userArea.getCentre());
    }

    void MainWindow::closeButtonPressed()
    {
        if (onQuitRequested)
            onQuitRequested();
        else if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }

    bool MainWindow::keyPressed (const juce::KeyPress& key)
    {
        // Keys the control window leaves (and those typed into its text fields) come up here.
        if (keyCommand (key) == KeyCommand::quit)
        {
            closeButtonPressed();
            return true;
        }
        return juce::DocumentWindow::keyPressed (key);
    }
}
