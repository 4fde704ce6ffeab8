#include "ui/control/ControlWindow.h"

// The one keyboard entry of the program. Ctrl stands where other systems put
// Command; the letters match in either case.

namespace GM
{
    namespace
    {
        bool isLetter (const juce::KeyPress& key, char upper)
        {
            const int code = key.getKeyCode();
            return code == upper || code == upper - 'A' + 'a';
        }
    }

    bool ControlWindow::keyPressed (const juce::KeyPress& key)
    {
        // A text editor with the focus keeps every key, Ctrl shortcuts included.
        if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
            return false;

        if (key.getModifiers().isCommandDown())
            return commandKey (key);

        return plainKey (key);
    }

    bool ControlWindow::commandKey (const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();
        const bool shift = key.getModifiers().isShiftDown();

        if (code == juce::KeyPress::upKey)            movePicked (-1);
        else if (code == juce::KeyPress::downKey)     movePicked (+1);
        else if (isLetter (key, 'Z'))                 shift ? controller.redo() : controller.undo();
        else if (isLetter (key, 'C'))                 controller.copyPicked (false);
        else if (isLetter (key, 'X'))                 controller.copyPicked (true);
        else if (isLetter (key, 'V'))                 controller.paste();
        else if (isLetter (key, 'D'))                 controller.duplicate();
        else if (isLetter (key, 'A'))                 pickAll();
        else if (isLetter (key, 'S'))                 shift ? controller.saveShowAs() : controller.saveShow();
        else if (isLetter (key, 'O'))                 controller.openShow();
        else                                          return false;

        return true;
    }

    bool ControlWindow::plainKey (const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();
        const bool shift = key.getModifiers().isShiftDown();

        if (code == juce::KeyPress::escapeKey)        return escapeChain();
        if (code == juce::KeyPress::upKey)            step (-1, shift);
        else if (code == juce::KeyPress::downKey)     step (+1, shift);
        else if (code == juce::KeyPress::leftKey)     controller.back();
        else if (code == juce::KeyPress::rightKey)    controller.next();
        else if (code == juce::KeyPress::returnKey)   returnKey();
        else if (code == juce::KeyPress::spaceKey || isLetter (key, 'M'))
            controller.songPlayPause();
        else if (isLetter (key, 'B'))                 controller.toggleBlackout();
        else if (isLetter (key, 'P'))                 controller.playPause();
        else if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
            deleteKey();
        else
            return false;

        return true;
    }

    bool ControlWindow::escapeChain()
    {
        if (screenPicker.isVisible())
        {
            // No change message: the stage's layer and the title card come back at once.
            screenPicker.setVisible (false);
            stage.hideLayer = false;
            stage.syncTemplate();
            side.syncCard();
            return true;
        }

        if (stage.words.isVisible())
        {
            stage.words.setVisible (false);
            stage.wordsMode = 0;

            if (stage.onEdited)
                stage.onEdited (true);

            if (isShowing())
                grabKeyboardFocus();

            return true;
        }

        if (stage.selectedItem.isNotEmpty())
        {
            stage.selectedItem.clear();
            stage.repaint();
            return true;
        }

        if (side.page.isNotEmpty())
        {
            side.openPage ({});
            return true;
        }

        if (! show.picked.empty())
        {
            show.picked.clear();
            show.sendChangeMessage();
            return true;
        }

        return false;
    }

    void ControlWindow::returnKey()
    {
        if (show.openChapter >= 0)
            pictureList.startRename (show.openChapter);
        else if (validSlide (show.selected))
            controller.goTo (show.selected);
    }

    void ControlWindow::deleteKey()
    {
        if (side.page == "music")
        {
            if (show.selectedSong >= 0)
                controller.removeSong (show.selectedSong);
        }
        else if (show.openChapter >= 0)
        {
            deleteChapter();
        }
        else
        {
            controller.deletePicked();
        }
    }
}
