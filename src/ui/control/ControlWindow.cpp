#include "ui/control/ControlWindow.h"

#include "show/Palette.h"
#include "show/Fonts.h"

namespace GM
{
    ControlWindow::ControlWindow (const Show& s, Controller& c)
        : topBar (s), pictureList (s), stage (s), side (s), musicBar (s), screenPicker (s),
          show (s), controller (c)
    {
        for (auto* view : std::initializer_list<juce::Component*> { &topBar, &pictureList, &stage, &side, &musicBar })
            addAndMakeVisible (view);

        // Added last and hidden: once shown it lies above every other view
        // but the status line, which stays on top.
        addChildComponent (screenPicker);
        addAndMakeVisible (status);

        setWantsKeyboardFocus (true);

        wireTopBar();
        wireRunningOrder();
        wireStage();
        wireMusicBar();

        setLookAndFeel (&look);

        controller.listenToShow (this);

        // Every press anywhere in the window comes here too, to keep the focus.
        addMouseListener (this, true);

        wireSide();

        setSize (designWidth, designHeight);
    }

    ControlWindow::~ControlWindow()
    {
        // An open menu is drawn by this window's look, which goes with it.
        juce::PopupMenu::dismissAllActiveMenus();
        setLookAndFeel (nullptr);
        controller.stopListeningToShow (this);
    }

    void ControlWindow::resized()
    {
        auto area = getLocalBounds();
        topBar.setBounds (area.removeFromTop (78));
        musicBar.setBounds (area.removeFromBottom (150));
        pictureList.setBounds (area.removeFromLeft (390));
        side.setBounds (area.removeFromRight (480));
        stage.setBounds (area);
        screenPicker.setBounds (getLocalBounds());
        status.setBounds (getLocalBounds());
    }

    void ControlWindow::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        lightTemplatesPill();

        topBar.refresh();
        pictureList.refresh();
        stage.refresh();
        side.refresh();
        musicBar.refresh();

        if (screenPicker.isVisible())
            screenPicker.refresh();
    }

    void ControlWindow::lightTemplatesPill()
    {
        auto& pill = topBar.templatesPill;
        const bool lit = side.page() == "gallery";

        if (pill.on != lit)
        {
            pill.on = lit;
            pill.repaint();
        }
    }

    void ControlWindow::paint (juce::Graphics& g)
    {
        g.fillAll (black);
    }

    void ControlWindow::paintOverChildren (juce::Graphics& g)
    {
        if (fileDragOver)
        {
            g.setColour (yellow);
            g.drawRect (getLocalBounds(), 4);
        }
    }

    void ControlWindow::mouseDown (const juce::MouseEvent& e)
    {
        // A text editor keeps the focus it takes; any other press gives it back
        // to the window, so that the key table receives the next keys.
        if (dynamic_cast<juce::TextEditor*> (e.originalComponent) == nullptr)
            grabKeyboardFocus();
    }

    bool ControlWindow::isInterestedInFileDrag (const juce::StringArray&) { return true; }

    void ControlWindow::fileDragEnter (const juce::StringArray&, int, int)
    {
        fileDragOver = true;
        repaint();
    }

    void ControlWindow::fileDragExit (const juce::StringArray&)
    {
        fileDragOver = false;
        repaint();
    }

    void ControlWindow::filesDropped (const juce::StringArray& files, int, int)
    {
        fileDragOver = false;
        repaint();
        controller.addFiles (files);
    }
}
