/*
 * Turns a key press into at most one action on the show. keyPressed looks the key up, and runKey
 * hands the command to the controller or to one of the window's own methods. Escape, Return and
 * the remove keys depend on what is open, so each has a method that tries its cases in a fixed
 * order and stops at the first that fits. The bool that comes back tells JUCE whether the key was
 * used; false lets it travel on to the parent component.
 */
#include "app/KeyTable.h"
#include "ui/control/ControlWindow.h"

// The one keyboard entry of the program: the key table names the command, the
// window runs it on the show it holds.

namespace GM
{
    bool ControlWindow::keyPressed (const juce::KeyPress& key)
    {
        // A text editor with the focus keeps every key, Ctrl shortcuts included.
        if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
            return false;

        return runKey (keyCommand (key));
    }

    bool ControlWindow::runKey (KeyCommand command)
    {
        using K = KeyCommand;

        // A case that breaks counts as used even when its command finds nothing to act on, so such
        // a key does not travel on to the parent. Escape passes on the answer of escapeChain
        // instead.
        switch (command)
        {
            case K::movePickedUp:   movePicked (-1); break;
            case K::movePickedDown: movePicked (+1); break;
            case K::undo:           controller.undo(); break;
            case K::redo:           controller.redo(); break;
            case K::copy:           controller.copyPicked (false); break;
            case K::cut:            controller.copyPicked (true); break;
            case K::paste:          controller.paste(); break;
            case K::duplicate:      controller.duplicate(); break;
            case K::pickAll:        pickAll(); break;
            case K::save:           controller.saveShow(); break;
            case K::saveAs:         controller.saveShowAs(); break;
            case K::open:           controller.openShow(); break;
            case K::escape:         return escapeChain();
            case K::stepUp:         step (-1, false); break;
            case K::stepDown:       step (+1, false); break;
            case K::extendUp:       step (-1, true); break;
            case K::extendDown:     step (+1, true); break;
            case K::back:           controller.back(); break;
            case K::next:           controller.next(); break;
            case K::enter:          returnKey(); break;
            case K::songPlayPause:  controller.songPlayPause(); break;
            case K::blackout:       controller.toggleBlackout(); break;
            case K::playPause:      controller.playPause(); break;
            case K::remove:         deleteKey(); break;
            case K::quit:           return false;   // the main window's
            case K::none:           return false;
        }

        return true;
    }

    // Takes back one thing per press and returns at the first one it finds. With words open on the
    // stage and a side page showing, the first press closes the words; the page closes only once
    // no stage item is selected either. False means there was nothing left to close or clear.
    bool ControlWindow::escapeChain()
    {
        if (screenPicker.isVisible())
        {
            // No change message: the stage's layer and the title card come back at once.
            screenPicker.setVisible (false);
            stage.setLayerHidden (false);
            stage.syncTemplate();
            side.syncCard();
            return true;
        }

        if (stage.wordsOpen())
        {
            stage.closeWords();     // reports the edit and gives this window the focus back
            return true;
        }

        if (stage.selection().isNotEmpty())
        {
            stage.selectItem ({});
            return true;
        }

        if (side.page().isNotEmpty())
        {
            side.openPage ({});
            return true;
        }

        if (! show.picked.empty())
        {
            controller.clearPicks();
            return true;
        }

        return false;
    }

    void ControlWindow::returnKey()
    {
        // An open chapter wins over the selected slide, so Return cannot put a picture on the TV
        // while a chapter is open. A negative openChapter means none is.
        if (show.openChapter >= 0)
            pictureList.startRename (show.openChapter);
        else if (validSlide (show.selected))
            controller.goTo (show.selected);
    }

    void ControlWindow::deleteKey()
    {
        // The music page takes the key even when no song is selected, so a chapter or pictures
        // behind that page are not deleted by it.
        if (side.page() == "music")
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
