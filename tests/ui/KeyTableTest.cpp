/*
 * Feeds a table of key presses to GM::keyCommand and compares the command that comes back. A row
 * holds a key code, the modifiers held and the expected command, and one test walks the rows, so a
 * new shortcut needs only a new row. Rows that expect K::none matter as much as the others: they
 * pin presses that must do nothing.
 */
#include "ui/control/KeyTable.h"

#include <gtest/gtest.h>

// The control window's key table read without a window: each key with and
// without Ctrl and Shift, letters in either case, and the keys it leaves alone.

namespace
{
    using K = GM::KeyCommand;

    constexpr int none = 0;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    // JUCE's commandModifier is Ctrl on Windows and Linux but the Command key on macOS, so these
    // rows follow the platform.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    struct Case
    {
        int code;
        int mods;
        K command;
    };

    // A modifier can change the answer or leave it alone: Z undoes with Ctrl, redoes with Ctrl and
    // Shift and does nothing bare, while M gives songPlayPause with or without Shift.
    const Case cases[] = {
        { juce::KeyPress::upKey, ctrl, K::movePickedUp },
        { juce::KeyPress::downKey, ctrl, K::movePickedDown },
        { 'Z', ctrl, K::undo },
        { 'z', ctrl, K::undo },
        { 'Z', ctrl | shift, K::redo },
        { 'C', ctrl, K::copy },
        { 'x', ctrl, K::cut },
        { 'V', ctrl, K::paste },
        { 'D', ctrl, K::duplicate },
        { 'a', ctrl, K::pickAll },
        { 'S', ctrl, K::save },
        { 's', ctrl | shift, K::saveAs },
        { 'O', ctrl, K::open },
        { 'B', ctrl, K::none },
        { juce::KeyPress::escapeKey, ctrl, K::none },
        { juce::KeyPress::leftKey, ctrl, K::none },

        { juce::KeyPress::escapeKey, none, K::escape },
        { juce::KeyPress::upKey, none, K::stepUp },
        { juce::KeyPress::downKey, none, K::stepDown },
        { juce::KeyPress::upKey, shift, K::extendUp },
        { juce::KeyPress::downKey, shift, K::extendDown },
        { juce::KeyPress::leftKey, none, K::back },
        { juce::KeyPress::rightKey, none, K::next },
        { juce::KeyPress::returnKey, none, K::enter },
        { juce::KeyPress::spaceKey, none, K::songPlayPause },
        { 'm', none, K::songPlayPause },
        { 'M', shift, K::songPlayPause },
        { 'b', none, K::blackout },
        { 'P', none, K::playPause },
        { 'p', alt, K::playPause },
        { juce::KeyPress::backspaceKey, none, K::remove },
        { juce::KeyPress::deleteKey, none, K::remove },
        { 'Z', none, K::none },
        { 'S', none, K::none },
        { juce::KeyPress::tabKey, none, K::none },
        { juce::KeyPress::F1Key, none, K::none },
    };
}

TEST (KeyTable, EachKeyNamesItsCommand)
{
    for (const auto& c : cases)
    {
        // The text character is 0, so the lookup has only the code and the modifiers to go by.
        const juce::KeyPress key (c.code, juce::ModifierKeys (c.mods), 0);
        EXPECT_EQ (GM::keyCommand (key), c.command) << key.getTextDescription();
    }
}
