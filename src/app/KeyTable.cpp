/*
 * Maps key presses to commands and commands to menu text from one table, so that the keys that
 * work and the keys shown cannot drift apart. keyCommand() reads the table from the press to the
 * command, and both keyText() forms read it the other way. A row holds the key and the modifiers
 * it needs, and the order of rows settles which match wins and which key is written first.
 */
#include "app/KeyTable.h"

namespace GM
{
    namespace
    {
        /** Whether Shift must be up, down, or may be either. */
        enum class Shift { either, up, down };

        struct Binding
        {
            KeyCommand command;
            int code;           // a letter in upper case, or one of juce::KeyPress's codes
            // Compared for equality, so a plain row such as 'B' does not answer when Ctrl is held.
            bool ctrl;
            Shift shift;
            const char* name;   // as the menus write the key; empty for a second key they leave out
        };

        const std::vector<Binding>& bindings()
        {
            using K = KeyCommand;
            using juce::KeyPress;

            // Rows that share a key code must differ in ctrl or shift, or the later one is never
            // reached. 'Z' stands twice, split by Shift into undo and redo. Shift::up also leaves
            // a combination unused: Shift with Ctrl Q matches no row, while Shift with Ctrl O
            // still opens.
            static const std::vector<Binding> table {
                { K::movePickedUp,   KeyPress::upKey,        true,  Shift::either, "UP" },
                { K::movePickedDown, KeyPress::downKey,      true,  Shift::either, "DOWN" },
                { K::undo,           'Z',                    true,  Shift::up,     "Z" },
                { K::redo,           'Z',                    true,  Shift::down,   "Z" },
                { K::copy,           'C',                    true,  Shift::either, "C" },
                { K::cut,            'X',                    true,  Shift::either, "X" },
                { K::paste,          'V',                    true,  Shift::either, "V" },
                { K::duplicate,      'D',                    true,  Shift::either, "D" },
                { K::pickAll,        'A',                    true,  Shift::either, "A" },
                { K::save,           'S',                    true,  Shift::up,     "S" },
                { K::saveAs,         'S',                    true,  Shift::down,   "S" },
                { K::open,           'O',                    true,  Shift::either, "O" },
                { K::quit,           'Q',                    true,  Shift::up,     "Q" },

                { K::escape,         KeyPress::escapeKey,    false, Shift::either, "ESCAPE" },
                { K::stepUp,         KeyPress::upKey,        false, Shift::up,     "UP" },
                { K::stepDown,       KeyPress::downKey,      false, Shift::up,     "DOWN" },
                { K::extendUp,       KeyPress::upKey,        false, Shift::down,   "UP" },
                { K::extendDown,     KeyPress::downKey,      false, Shift::down,   "DOWN" },
                { K::back,           KeyPress::leftKey,      false, Shift::either, "LEFT ARROW" },
                { K::next,           KeyPress::rightKey,     false, Shift::either, "RIGHT ARROW" },
                { K::enter,          KeyPress::returnKey,    false, Shift::either, "RETURN" },
                { K::songPlayPause,  KeyPress::spaceKey,     false, Shift::either, "SPACE" },
                { K::songPlayPause,  'M',                    false, Shift::either, "M" },
                { K::blackout,       'B',                    false, Shift::either, "B" },
                { K::playPause,      'P',                    false, Shift::either, "P" },
                { K::remove,         KeyPress::deleteKey,    false, Shift::either, "DELETE" },
                { K::remove,         KeyPress::backspaceKey, false, Shift::either, "" },
            };
            return table;
        }

        // A letter's table code also matches its lower case: for 'Z' (90), 'z' is 90 - 65 + 97 =
        // 122. Other codes, such as the arrows and Escape, must be equal.
        bool sameKey (int code, int tableCode)
        {
            if (tableCode >= 'A' && tableCode <= 'Z')
                return code == tableCode || code == tableCode - 'A' + 'a';
            return code == tableCode;
        }

        // For a row that is not either, the row's wish and the key's state must agree: Shift::up
        // with Shift released compares false with false and fits.
        bool shiftFits (Shift shift, bool down)
        {
            return shift == Shift::either || (shift == Shift::down) == down;
        }

        /** "SHIFT CTRL " and the like: the modifiers a binding needs, as written before its key. */
        juce::String modifierText (const Binding& b)
        {
            // The first piece is made a juce::String because two plain literals cannot be joined
            // with +.
            return juce::String (b.shift == Shift::down ? "SHIFT " : "") + (b.ctrl ? "CTRL " : "");
        }

        // The command's first row with a name, skipping those the menus leave out; null when there
        // is none, as for KeyCommand::none. The pointer stays good, since the table is static and
        // constant.
        const Binding* firstWritten (KeyCommand command)
        {
            for (const auto& b : bindings())
                if (b.command == command && *b.name != 0)
                    return &b;
            return nullptr;
        }
    }

    KeyCommand keyCommand (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();

        // The first row that fits on all three counts wins. Alt is not looked at, so holding it
        // changes nothing here.
        for (const auto& b : bindings())
            if (b.ctrl == mods.isCommandDown() && shiftFits (b.shift, mods.isShiftDown()) && sameKey (key.getKeyCode(), b.code))
                return b.command;

        return KeyCommand::none;
    }

    juce::String keyText (KeyCommand command)
    {
        juce::StringArray keys;
        // Each named row adds one entry: songPlayPause has two and gives "SPACE  or  M", while
        // remove gives just "DELETE" because its Backspace row has an empty name.
        for (const auto& b : bindings())
            if (b.command == command && *b.name != 0)
                keys.add (modifierText (b) + b.name);
        return keys.joinIntoString ("  or  ");
    }

    juce::String keyText (KeyCommand first, KeyCommand second)
    {
        const auto* a = firstWritten (first);
        const auto* b = firstWritten (second);
        if (a == nullptr || b == nullptr)
            return {};
        // Only the first command's modifiers are written, so both commands must need the same
        // ones: movePickedUp and movePickedDown give "CTRL UP / DOWN".
        return modifierText (*a) + a->name + " / " + b->name;
    }
}
