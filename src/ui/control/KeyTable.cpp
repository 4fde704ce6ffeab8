/*
 * Maps a key press to a command without looking at the show. keyCommand picks one of two tables by
 * the Ctrl key and passes Shift along, which matters only for some keys. Each table is a chain of
 * tests that returns at the first match and ends in none, so a key belongs to the table it stands
 * in: Ctrl with the left arrow, for example, gives none.
 */
#include "ui/control/KeyTable.h"

namespace GM
{
    namespace
    {
        bool isLetter (const juce::KeyPress& key, char upper)
        {
            // Accepts both codes a letter may arrive with: for 'Z' that is 90 and, through 90 - 65
            // + 97, also 122. The caller must pass a capital.
            const int code = key.getKeyCode();
            return code == upper || code == upper - 'A' + 'a';
        }

        KeyCommand withCtrl (const juce::KeyPress& key, bool shift)
        {
            const int code = key.getKeyCode();

            if (code == juce::KeyPress::upKey)      return KeyCommand::movePickedUp;
            if (code == juce::KeyPress::downKey)    return KeyCommand::movePickedDown;
            // Shift changes the command only for Z and S; with the other keys here it is ignored,
            // so Ctrl+Shift+C still copies.
            if (isLetter (key, 'Z'))                return shift ? KeyCommand::redo : KeyCommand::undo;
            if (isLetter (key, 'C'))                return KeyCommand::copy;
            if (isLetter (key, 'X'))                return KeyCommand::cut;
            if (isLetter (key, 'V'))                return KeyCommand::paste;
            if (isLetter (key, 'D'))                return KeyCommand::duplicate;
            if (isLetter (key, 'A'))                return KeyCommand::pickAll;
            if (isLetter (key, 'S'))                return shift ? KeyCommand::saveAs : KeyCommand::save;
            if (isLetter (key, 'O'))                return KeyCommand::open;
            return KeyCommand::none;
        }

        KeyCommand plain (const juce::KeyPress& key, bool shift)
        {
            const int code = key.getKeyCode();

            if (code == juce::KeyPress::escapeKey)  return KeyCommand::escape;
            // Shift turns stepping into extending the pick; the keys below ignore it.
            if (code == juce::KeyPress::upKey)      return shift ? KeyCommand::extendUp : KeyCommand::stepUp;
            if (code == juce::KeyPress::downKey)    return shift ? KeyCommand::extendDown : KeyCommand::stepDown;
            if (code == juce::KeyPress::leftKey)    return KeyCommand::back;
            if (code == juce::KeyPress::rightKey)   return KeyCommand::next;
            if (code == juce::KeyPress::returnKey)  return KeyCommand::enter;
            if (code == juce::KeyPress::spaceKey || isLetter (key, 'M'))
                return KeyCommand::songPlayPause;
            if (isLetter (key, 'B'))                return KeyCommand::blackout;
            if (isLetter (key, 'P'))                return KeyCommand::playPause;
            if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
                return KeyCommand::remove;
            return KeyCommand::none;
        }
    }

    KeyCommand keyCommand (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return mods.isCommandDown() ? withCtrl (key, mods.isShiftDown()) : plain (key, mods.isShiftDown());
    }
}
