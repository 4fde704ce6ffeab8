#pragma once

#include "app/Controller.h"
#include "show/Show.h"
#include "ui/control/MusicBar.h"
#include "ui/control/PictureList.h"
#include "ui/control/ScreenPicker.h"
#include "ui/side/Side.h"
#include "ui/control/Stage.h"
#include "ui/control/TopBar.h"

namespace GM
{
    /** The operator's working surface, laid out once on its 1680 x 1050 design
        (the main window scales it): the top bar, the running order, the stage,
        the side panel, the music bar and the screen picker over them all. It
        refreshes every view on the show's change message, shows the one status
        line, takes files dropped anywhere over it and keeps the keyboard focus
        for its key table. Message thread only. */
    class ControlWindow : public juce::Component,
                          public juce::FileDragAndDropTarget,
                          public juce::ChangeListener
    {
    public:
        static constexpr int designWidth = 1680;
        static constexpr int designHeight = 1050;

        /** Both must outlive the window. */
        ControlWindow (Show& show, Controller& controller);
        ~ControlWindow() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;

        bool isInterestedInFileDrag (const juce::StringArray&) override;
        void fileDragEnter (const juce::StringArray&, int, int) override;
        void fileDragExit (const juce::StringArray&) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        /** Refreshes every view from the show. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** Shows the text on the status line; it clears 3.5 s later unless a
            newer message came. An empty text clears the line at once. */
        void say (const juce::String& text);

        /** Where the status box is drawn, for the message on show. */
        juce::Rectangle<float> statusBox() const;

        Show& show;
        Controller& controller;
        TopBar topBar;
        PictureList pictureList;
        Stage stage;
        Side side;
        MusicBar musicBar;
        ScreenPicker screenPicker;
        bool fileDragOver = false;
        juce::String message;
        int messageSerial = 0;

        static constexpr int statusMs = 3500;

    private:
        static juce::Font statusFont();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlWindow)
    };
}
