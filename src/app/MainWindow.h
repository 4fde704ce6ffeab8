#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** The program's one document window: the native title bar, resizable, its
        content the scaled holder (not owned). It opens at the largest size up to
        the 1680 x 1050 design that fits the primary display with a margin of 40,
        centred there; without a primary display it opens at the design size.
        Closing it is the operator's quit, since nothing else could bring it
        back: it goes to onQuitRequested, which asks first when the show would
        be lost. Ctrl+Q, a key nothing inside takes, asks the same. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        MainWindow (const juce::String& title, juce::Component& content);

        void closeButtonPressed() override;
        bool keyPressed (const juce::KeyPress& key) override;

        /** The operator asks to quit; empty: the application's own quit. */
        std::function<void()> onQuitRequested;

        /** The window's first size for a display's free area, with a menu bar of
            that height above its content: the content is the design scaled down as
            far as the area needs (never above the design, never below half of it),
            and the window that content plus the menu bar. */
        static juce::Point<int> sizeFor (juce::Rectangle<int> userArea, int menuBarHeight);

        /** The window's first bounds: centred on the primary display, or the
            design below the menu bar at the top left when the system reports none. */
        static juce::Rectangle<int> firstBounds (const juce::Displays::Display* primary, int menuBarHeight);

        /** The height of the menu bar the window will be given. */
        int menuBarHeight();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };
}
