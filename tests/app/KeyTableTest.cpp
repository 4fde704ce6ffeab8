/*
 * Runs key presses through keyCommand and compares the command that comes back, then checks the
 * text keyText gives for a command or a pair of them. Both work on plain values, so no component
 * or keyboard focus is needed. The quit key has its own test beside the table.
 */
#include "app/KeyTable.h"

#include <gtest/gtest.h>

// The control window's key table read without a window: each key with and
// without Ctrl and Shift, letters in either case, and the keys it leaves alone.

namespace
{
    using K = GM::KeyCommand;

    constexpr int none = 0;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    // JUCE's commandModifier is the Command key on macOS and Ctrl elsewhere, so the same rows
    // serve both.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    struct Case
    {
        int code;
        int mods;
        K command;
    };

    // Ctrl decides which set of commands a letter belongs to: Z and S do nothing alone, and B is
    // blackout only without Ctrl. Shift and Alt do not block a plain letter, as M with shift and P
    // with alt still match.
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
        // The text character is 0, so the match has to come from the key code and the modifiers.
        const juce::KeyPress key (c.code, juce::ModifierKeys (c.mods), 0);
        EXPECT_EQ (GM::keyCommand (key), c.command) << key.getTextDescription();
    }
}

TEST (KeyTable, QuitIsCtrlQWithoutShift)
{
    EXPECT_EQ (GM::keyCommand (juce::KeyPress ('q', juce::ModifierKeys (ctrl), 0)), K::quit);
    EXPECT_EQ (GM::keyCommand (juce::KeyPress ('Q', juce::ModifierKeys (ctrl), 0)), K::quit);
    // Shift turns Ctrl Z and Ctrl S into other commands, but with Q it leaves no command at all.
    EXPECT_EQ (GM::keyCommand (juce::KeyPress ('Q', juce::ModifierKeys (ctrl | shift), 0)), K::none);
    EXPECT_EQ (GM::keyCommand (juce::KeyPress ('q', juce::ModifierKeys (none), 0)), K::none);
}

TEST (KeyTable, KeyTextsAsTheMenusWriteThem)
{
    // A command with two keys lists both in one text, and the none command gives an empty one.
    const std::pair<K, const char*> singles[] = {
        { K::open, "CTRL O" },
        { K::saveAs, "SHIFT CTRL S" },
        { K::redo, "SHIFT CTRL Z" },
        { K::quit, "CTRL Q" },
        { K::next, "RIGHT ARROW" },
        { K::enter, "RETURN" },
        { K::playPause, "P" },
        { K::songPlayPause, "SPACE  or  M" },
        { K::remove, "DELETE" },
        { K::none, "" },
    };

    for (const auto& [command, text] : singles)
        EXPECT_EQ (GM::keyText (command), juce::String (text)) << text;

    EXPECT_EQ (GM::keyText (K::stepUp, K::stepDown), "UP / DOWN");
    // A modifier shared by the pair is written once, before the first key.
    EXPECT_EQ (GM::keyText (K::movePickedUp, K::movePickedDown), "CTRL UP / DOWN");
    // A first command without a key empties the whole text, even though stepDown has a key of its
    // own.
    EXPECT_EQ (GM::keyText (K::none, K::stepDown), "");
}
