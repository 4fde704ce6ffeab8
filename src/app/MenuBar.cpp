/*
 * Builds a popup menu from its name, with the work of an item held in a function that runs when
 * the item is chosen. build passes the items of the Show, Edit and Music menus to a local Filler,
 * which numbers them, and treats any other name as the Window menu. The items reach the controller
 * and the control window by reference, so both have to outlive the menu.
 */
#include "app/MenuBar.h"

#include "app/KeyTable.h"
#include "show/Show.h"

namespace GM::MenuBar
{
    // build compares against these same texts: a name changed here alone would bring up the Window
    // menu in its place.
    juce::StringArray names()
    {
        return { "Show", "Edit", "Music", "Window" };
    }

    namespace
    {
        /** Adds items numbered 1, 2, 3, ... within one menu; separators take no id. */
        struct Filler
        {
            juce::PopupMenu& menu;
            // Numbering starts at 1 because JUCE reports 0 for a menu closed without a choice.
            int id = 1;

            void add (const juce::String& label, const juce::String& keys, std::function<void()> action)
            {
                // The keys become part of the item's text, eight spaces after the label; they
                // trigger nothing here.
                juce::PopupMenu::Item item (keys.isEmpty() ? label : label + "        " + keys);
                item.itemID = id++;
                item.isEnabled = true;
                item.action = std::move (action);
                menu.addItem (std::move (item));
            }
        };
    }

    juce::PopupMenu build (const juce::String& name, Controller* controller, ControlView* window,
                           const WindowActions& windowActions)
    {
        juce::PopupMenu menu;

        if (controller == nullptr || window == nullptr)
            return menu;

        auto& c = *controller;
        auto& w = *window;
        Filler f { menu };

        // Returns the action that opens a side page. The inner lambda copies the page name, since
        // the argument is gone by the time the item runs.
        auto openPage = [&w] (const juce::String& page) { return [&w, page] { w.openSidePage (page); }; };
        using K = KeyCommand;

        if (name == "Show")
        {
            f.add ("Add pictures and videos...", {}, [&c] { c.addPictures(); });
            f.add ("New chapter / scene", {}, [&w] { w.addChapter(); });
            menu.addSeparator();
            f.add ("Open show...", keyText (K::open), [&c] { c.openShow(); });
            f.add ("Save show", keyText (K::save), [&c] { c.saveShow(); });
            f.add ("Save show as...", keyText (K::saveAs), [&c] { c.saveShowAs(); });
            menu.addSeparator();
            f.add ("Go live / leave the TV", {}, [&c] { c.goLive(); });
            // The mode is read when the item runs, not when the menu is built, so the item flips
            // the state of that moment. The picked slide below is read the same way.
            f.add ("Preview mode on / off", {}, [&c, &w] { c.setPreviewMode (! w.theShow().previewMode); });
            f.add ("Play / pause the show (pictures run on their own)", keyText (K::playPause), [&c] { c.playPause(); });
            f.add ("Next", keyText (K::next), [&c] { c.next(); });
            f.add ("Back", keyText (K::back), [&c] { c.back(); });
            f.add ("Picked picture on the TV", keyText (K::enter) + "  (CTRL-CLICK)", [&c, &w] { c.goTo (w.theShow().selected); });
            f.add ("Blackout", keyText (K::blackout), [&c] { c.toggleBlackout(); });
            f.add ("Logo...", {}, openPage ("logo"));
            menu.addSeparator();
            // The function is copied into the item, so windowActions need not outlive this call.
            f.add ("Quit", keyText (K::quit), windowActions.quit);
        }
        else if (name == "Edit")
        {
            f.add ("Undo", keyText (K::undo), [&c] { c.undo(); });
            f.add ("Redo", keyText (K::redo), [&c] { c.redo(); });
            menu.addSeparator();
            // Cut and Copy share one controller method; the flag tells them apart.
            f.add ("Cut", keyText (K::cut), [&c] { c.copyPicked (true); });
            f.add ("Copy", keyText (K::copy), [&c] { c.copyPicked (false); });
            f.add ("Paste", keyText (K::paste), [&c] { c.paste(); });
            f.add ("Duplicate", keyText (K::duplicate), [&c] { c.duplicate(); });
            f.add ("Delete", keyText (K::remove), [&c] { c.deletePicked(); });
            menu.addSeparator();
            f.add ("Pick all", keyText (K::pickAll), [&w] { w.pickAll(); });
            f.add ("Pick the one above / below", keyText (K::stepUp, K::stepDown), [&w] { w.step (1, false); });
            // This item only shows the mouse gestures; choosing it does nothing.
            f.add ("Pick more", "SHIFT CLICK / CTRL CLICK", [] {});
            f.add ("Move the picture up / down", keyText (K::movePickedUp, K::movePickedDown), [&w] { w.movePicked (1); });
        }
        else if (name == "Music")
        {
            f.add ("Add songs or a folder...", {}, [&c] { c.addSongs(); });
            f.add ("Playlist", {}, openPage ("music"));
            menu.addSeparator();
            f.add ("Play / pause the music (soft fade)", keyText (K::songPlayPause), [&c] { c.songPlayPause(); });
            f.add ("Next song", {}, [&c] { c.songNext(); });
            f.add ("Song before", {}, [&c] { c.songPrev(); });
            f.add ("Loop: once / song / list", {}, [&c] { c.songLoopNext(); });
        }
        else
        {
            // Linux has no application menu: its one item lives here, first.
            menu.addItem ("Show the control window", windowActions.showControlWindow);
            // Goes through windowActions, while the Show menu's item of the same text calls the
            // controller directly.
            menu.addItem ("Go live / leave the TV", windowActions.goLive);
        }

        return menu;
    }
}
