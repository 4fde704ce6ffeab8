#pragma once

#include "app/Controller.h"
#include "app/ControlView.h"
#include "app/KeyTable.h"
#include "show/Show.h"
#include "ui/control/ContextMenu.h"
#include "ui/control/ControlLook.h"
#include "ui/control/MusicBar.h"
#include "ui/control/PictureList.h"
#include "ui/control/ScreenPicker.h"
#include "ui/control/Stage.h"
#include "ui/control/StatusLine.h"
#include "ui/control/TopBar.h"
#include "ui/side/Side.h"

namespace GM
{
    /** The operator's working surface, laid out once on its 1680 x 1050 design
        (the main window scales it). Its views are the top bar, the running order
        list, the stage in the middle, the side panel on the right and the
        music bar at the bottom, with the screen picker lying over all of them. On
        each change message of the show it refreshes them all; it shows the one status
        line, takes files dropped anywhere over it and holds the keyboard focus
        so that its key table gets the keys. Message thread only. */
    class ControlWindow : public juce::Component,
                          public juce::FileDragAndDropTarget,
                          public juce::ChangeListener,
                          public ControlView
    {
    public:
        static constexpr int designWidth = 1680;
        static constexpr int designHeight = 1050;

        /** Both must outlive the window. */
        ControlWindow (const Show& show, Controller& controller);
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

        /** Shows the text on the status line; it clears later unless a newer
            message came. An empty text clears the line at once. */
        void say (const juce::String& text) { status.say (text); }

        /** The status line's time is up for the message with this serial: it
            clears, unless a newer message has replaced it. */
        void statusDue (int serial) { status.due (serial); }

        /** Where the status box is drawn, for the message on show. */
        juce::Rectangle<float> statusBox() const { return status.box(); }

        // Chapter and pick operations (ControlWindowChapters.cpp).
        void addChapter() override;
        void movePicked (int delta) override;
        void step (int delta, bool extend) override;
        void openChapter (int chapterId);
        void pickWith (int slide, bool extend);
        void pickAll() override;
        void removeTemplate (int chapterId, int slide);
        void deleteChapter();
        void deleteChapter (int chapterId);

    private:
        /** Brings up the titles tab for an opened chapter, closing the logo and gallery pages. */
        void showChapterSide();

    public:

        // Context menus (ControlWindowMenus.cpp): each opens at the mouse. The
        // ...Items functions build the entries without showing them.
        void slideMenu (int slide);
        void stageMenu (const juce::String& item);
        void chapterMenu (int chapterId);
        void songMenu (int song);
        std::vector<MenuItem> slideMenuItems (int slide);
        std::vector<MenuItem> stageMenuItems (const juce::String& item);
        std::vector<MenuItem> chapterMenuItems (int chapterId);
        std::vector<MenuItem> songMenuItems (int song);

        /** The TEMPLATES pill lit exactly while the side panel shows the gallery;
            repainted when that changes, since the top bar cannot see the page. */
        void lightTemplatesPill();

        /** The side panel shows this page, or its tabs when it showed it already. */
        void togglePage (const juce::String& pageName);

        /** The wired reaction to a picture's TITLE switch in the running order. */
        void slideTitleSwitch (int slide);

        // What the controller asks of the window (ControlWindowView.cpp).
        bool keyFromTv (const juce::KeyPress& key) override;
        void takeFocus() override;
        void scrollToSlide (int slide) override;
        void showOnAir (const juce::Image& picture) override;
        void repaintStage() override;
        void tvVideoGone() override;
        void tvVideoFrame (const juce::Image& frame) override;
        void tvVideoAt (double seconds) override;
        void previewVideoGone() override;
        void previewVideoFrame (const juce::Image& frame) override;
        void previewVideoAt (double seconds) override;
        double previewVideoPosition() const override;
        bool previewPlaying() const override;
        void setPreviewPlaying (bool playing) override;
        void stageFollowsOrder (const OrderChange& change) override;
        void repaintMusic() override;
        juce::String sidePage() const override;
        void openSidePage (const juce::String& page) override;
        void repaintSide() override;
        void showGallery (const juce::String& wordsJson) override;

        /** The show the window views; it changes only through the controller. */
        const Show& theShow() const override { return show; }

        /** The controller every command of the window goes to. */
        Controller& theController() const { return controller; }

        // The views, public as child components usually are: the controller
        // reaches them through ControlView, the wiring and the tests directly.
        TopBar topBar;
        PictureList pictureList;
        Stage stage;
        Side side;
        MusicBar musicBar;
        ScreenPicker screenPicker;

        /** The status line, above every view, the picker too. */
        const StatusLine& statusLine() const { return status; }

        /** How long a message stays on the status line, in milliseconds. */
        void keepStatusFor (int milliseconds) { status.setShowsFor (milliseconds); }

        /** The message on the status line now. */
        const juce::String& message() const { return status.text(); }

        /** The window's own look, with the dark menus: the views inside take
            it, and the context menus are opened with it. The default look of
            the process stays as JUCE made it. */
        const ControlLook& windowLook() const { return look; }

        /** Whether files are being dragged over the window (it is framed in yellow). */
        bool filesOver() const { return fileDragOver; }

    private:
        const Show& show;
        Controller& controller;
        StatusLine status;
        ControlLook look;
        bool fileDragOver = false;

        void wireTopBar();
        void wireRunningOrder();
        void wireStage();
        void wireMusicBar();
        void wireSide();
        void openScreenPicker();
        void closeScreenPicker (bool ok);

        bool escapeChain();
        void returnKey();
        void deleteKey();
        bool runKey (KeyCommand);

        int shownSlide() const;
        bool validSlide (int index) const { return index >= 0 && index < (int) show.slides.size(); }

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlWindow)
    };
}
