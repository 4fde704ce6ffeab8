/*
 * Builds each context menu in two steps: the model lists commands, texts and enabled flags, and a
 * switch here pairs each command with a lambda that receives the window when the entry is chosen.
 * The xxxMenuItems methods return the finished list, and the short methods at the end pop it up.
 * Building a slide or chapter menu can itself change the show, because the clicked slide is
 * selected or the chapter opened first, and the model must be asked after that. SlideMark and the
 * chapter id carry a target from the moment of building to the moment of choosing.
 */
#include "ui/control/ControlWindow.h"

#include "show/ChapterLookup.h"
#include "ui/control/MenuModels.h"

// The four context menus: the entries come from the menu models, and here
// each gets the action that runs its command. Actions hold copies of what
// they act on, taken when the menu is built; imports may insert slides while
// a menu is open, so each checks again, when chosen, that its slides and
// chapters are still the ones it was built for, and otherwise does nothing.

namespace GM
{
    namespace
    {
        /** What identifies a slide for a menu built on it: its place and its source. */
        struct SlideMark
        {
            int index = -1;
            juce::String path;
            int page = -1;
            juce::String name;

            // Needs an index inside show.slides, as it is not checked here. The values are copied,
            // so the mark stays readable after the slide list has changed.
            static SlideMark of (const Show& show, int index)
            {
                const auto& s = show.slides[(size_t) index];
                return { index, s.file.getFullPathName(), s.page, s.name };
            }

            // Compares what lies at the remembered index now with what lay there before. If a menu
            // was built on slide 4 and an import inserts another slide at 2, index 4 holds the
            // former slide 3, the comparison fails and the entry does nothing.
            bool holds (const Show& show) const
            {
                if (index < 0 || index >= (int) show.slides.size())
                    return false;

                const auto& s = show.slides[(size_t) index];
                return s.file.getFullPathName() == path && s.page == page && s.name == name;
            }
        };

        // One slide out of place refuses the whole list, so a command on several slides runs on
        // all of them or on none. An empty list passes.
        bool allHold (const Show& show, const std::vector<SlideMark>& marks)
        {
            for (const auto& m : marks)
                if (! m.holds (show))
                    return false;

            return true;
        }

        using C = MenuCommand;
    }

    /** An entry whose action runs only while the window still exists. */
    static MenuItem entry (ControlWindow& window, const MenuEntry& e, std::function<void (ControlWindow&)> action)
    {
        // A separator arrives with an empty std::function; returning here keeps that function from
        // being wrapped and called.
        if (e.command == C::separator)
            return {};

        // SafePointer turns null when the component is deleted, whereas a captured reference would
        // dangle if the window closed while the menu was open.
        juce::Component::SafePointer<ControlWindow> safe (&window);
        return { e.text, [safe, action]
                 {
                     if (auto* w = safe.getComponent())
                         action (*w);
                 },
                 e.enabled };
    }

    std::vector<MenuItem> ControlWindow::slideMenuItems (int i)
    {
        if (! validSlide (i))
            return {};

        // Slide indexes, not positions within the pick.
        const bool inPick = std::find (show.picked.begin(), show.picked.end(), i) != show.picked.end();

        // Keeps the current pick when the click lands on the selected slide or inside the pick, so
        // that a menu can act on several slides. With 2, 3 and 5 picked, a click on 3 leaves them
        // alone and a click on 7 selects 7. An open chapter forces the selection in both cases.
        // This has to happen before the model is built, because the model reads the pick from the
        // show.
        if (i == show.selected ? show.openChapter >= 0 : (! inPick || show.openChapter >= 0))
            controller.select (i);

        const auto menu = Menus::slide (show, i);
        const auto list = menu.slides;
        const bool shown = menu.shown, noLogo = menu.noLogo;
        const auto target = SlideMark::of (show, i);
        std::vector<SlideMark> marks;

        for (int s : list)
            marks.push_back (SlideMark::of (show, s));

        // Entries on the slide act while it is still in its place; those on the
        // pick while every picked slide is.
        auto onSlide = [target] (std::function<void (ControlWindow&, int)> action)
        {
            // Copies the mark and the action into the entry. The index handed on is the remembered
            // one, which is valid because holds has just checked its range.
            return [target, action] (ControlWindow& w)
            {
                if (target.holds (w.show))
                    action (w, target.index);
            };
        };

        std::vector<MenuItem> items;

        for (const auto& e : menu.entries)
        {
            std::function<void (ControlWindow&)> action;

            switch (e.command)
            {
                case C::putOnTv:      action = onSlide ([] (ControlWindow& w, int t) { w.controller.goTo (t); }); break;
                case C::duplicate:    action = onSlide ([] (ControlWindow& w, int) { w.controller.duplicate(); }); break;
                case C::copy:         action = onSlide ([] (ControlWindow& w, int) { w.controller.copyPicked (false); }); break;
                case C::removePicked: action = onSlide ([] (ControlWindow& w, int) { w.controller.deletePicked(); }); break;
                case C::setTitleShown:
                    // The new state is the opposite of what the clicked slide showed when the menu
                    // was built, and the whole list gets it. If that slide had its title and two
                    // others in the pick did not, all three end up without.
                    action = [list, marks, shown] (ControlWindow& w)
                    {
                        if (allHold (w.show, marks))
                            w.controller.setTitleShown (list, ! shown);
                    };
                    break;
                case C::setLogoShown:
                    // noLogo already is the wanted state: a clicked slide that hides the logo
                    // gives true, which shows it on the whole list, and one that shows it gives
                    // false.
                    action = [list, marks, noLogo] (ControlWindow& w)
                    {
                        if (allHold (w.show, marks))
                            w.controller.setLogoShown (list, noLogo);
                    };
                    break;
                // Only separators end here, with an empty action. A command added to the slide
                // model needs its own case above, or choosing it would call an empty
                // std::function, which throws.
                default:
                    break;
            }

            items.push_back (entry (*this, e, action));
        }

        return items;
    }

    // Title and logo have their own menus; a click on another item, or on none, gives the menu of
    // the slide the stage shows. The slide is worked out afresh, as the item name does not tell
    // it.
    std::vector<MenuItem> ControlWindow::stageMenuItems (const juce::String& item)
    {
        const int t = Menus::stageSlide (show);

        // With nothing selected for preview the stage slide is the one on air, which may be no
        // slide at all.
        if (! validSlide (t))
            return {};

        if (item != "title" && item != "logo")
            return slideMenuItems (t);

        const auto menu = Menus::stage (show, t, item);
        const auto target = SlideMark::of (show, t);
        const int chapterId = menu.chapterId;
        std::vector<MenuItem> items;

        for (const auto& e : menu.entries)
        {
            std::function<void (ControlWindow&)> action;

            switch (e.command)
            {
                case C::hideLogoHere:
                    action = [target] (ControlWindow& w)
                    {
                        if (target.holds (w.show))
                            w.controller.setLogoShown ({ target.index }, false);
                    };
                    break;
                case C::logoOffEverywhere:
                    // Works on the logo of the whole show, so there is no slide to check.
                    action = [] (ControlWindow& w) { w.controller.logoOffEverywhere(); };
                    break;
                case C::removeLogo:
                    action = [] (ControlWindow& w) { w.controller.removeLogo(); };
                    break;
                case C::typeWords:
                    action = [target] (ControlWindow& w)
                    {
                        if (target.holds (w.show))
                            w.stage.openTitleWords();
                    };
                    break;
                case C::titleOffHere:
                    action = [target] (ControlWindow& w)
                    {
                        if (target.holds (w.show))
                            w.controller.setTitleShown ({ target.index }, false);
                    };
                    break;
                case C::chapterTitlesOff:
                    // Goes by the chapter's id, not its place, so it still finds the chapter after
                    // others have moved.
                    action = [chapterId] (ControlWindow& w)
                    {
                        if (w.show.chapterIndex (chapterId) >= 0)
                            w.controller.setAllTitles (chapterId, false);
                    };
                    break;
                case C::removeTemplate:
                    // Looks again at where the title comes from, since that may have changed while
                    // the menu was open. removeTemplate gets one real target and -1 for the other:
                    // the slide when it has its own title, otherwise the chapter, provided the
                    // slide still belongs to it.
                    action = [target, chapterId] (ControlWindow& w)
                    {
                        if (! target.holds (w.show))
                            return;

                        const auto& s = w.show.slides[(size_t) target.index];

                        if (s.titleMode == 1)
                            w.removeTemplate (-1, target.index);
                        else if (s.chapter == chapterId)
                            w.removeTemplate (chapterId, -1);
                    };
                    break;
                default:
                    break;
            }

            items.push_back (entry (*this, e, action));
        }

        return items;
    }

    std::vector<MenuItem> ControlWindow::chapterMenuItems (int id)
    {
        if (chapterById (show, id) == nullptr)
            return {};

        // Opens the chapter before the model is built, so the menu describes the show as it stands
        // after the opening.
        openChapter (id);

        const auto menu = Menus::chapter (show, id);
        // The place and the number of chapters are remembered as they were when the menu was
        // built; the moves below count from them.
        const int k = menu.place, m = menu.count;
        const bool allOn = menu.allOn, byPicture = menu.byPicture;
        std::vector<MenuItem> items;

        for (const auto& e : menu.entries)
        {
            std::function<void (ControlWindow&)> action;

            switch (e.command)
            {
                case C::rename:       action = [id] (ControlWindow& w) { w.pictureList.startRename (id); }; break;
                case C::allTitles:    action = [id, allOn] (ControlWindow& w) { w.controller.setAllTitles (id, ! allOn); }; break;
                case C::byPicture:    action = [id, byPicture] (ControlWindow& w) { w.controller.setByPicture (id, ! byPicture); }; break;
                case C::removeTemplate:
                    action = [id] (ControlWindow& w) { w.removeTemplate (id, -1); };
                    break;
                // The target is a place counted from 0: from place 2 the chapter goes to 1. At
                // place 0 the model disables the entry, so -1 is not asked for.
                case C::moveUp:       action = [id, k] (ControlWindow& w) { w.controller.moveChapter (id, k - 1); }; break;
                case C::moveDown:     action = [id, k] (ControlWindow& w) { w.controller.moveChapter (id, k + 1); }; break;
                case C::moveToStart:  action = [id] (ControlWindow& w) { w.controller.moveChapter (id, 0); }; break;
                case C::moveToEnd:    action = [id, m] (ControlWindow& w) { w.controller.moveChapter (id, m - 1); }; break;
                case C::sortChapters: action = [] (ControlWindow& w) { w.controller.sortChapters(); }; break;
                case C::removeChapterKeepPictures:
                    action = [id] (ControlWindow& w) { w.deleteChapter (id); };
                    break;
                case C::removeChapterAndPictures:
                    action = [id] (ControlWindow& w) { w.controller.deleteChapterWithPictures (id); };
                    break;
                default:
                    break;
            }

            // Every entry acts only while the chapter still exists.
            items.push_back (entry (*this, e, [id, action] (ControlWindow& w)
            {
                // This one check covers all the actions above, which therefore use the id without
                // testing it themselves.
                if (w.show.chapterIndex (id) >= 0)
                    action (w);
            }));
        }

        return items;
    }

    std::vector<MenuItem> ControlWindow::songMenuItems (int song)
    {
        std::vector<MenuItem> items;

        // The model does not depend on the song, so the index is kept only for the action.
        for (const auto& e : Menus::song())
            items.push_back (entry (*this, e, [song, command = e.command] (ControlWindow& w)
            {
                // The else branch can only be the removal: the song model holds two commands and a
                // separator, and entry drops the action of the separator.
                if (command == C::playSong)
                    w.controller.playSong (song);
                else
                    w.controller.removeSong (song);
            }));

        return items;
    }

    void ControlWindow::slideMenu (int slide)
    {
        // An empty list means the slide does not exist, and then no menu opens.
        if (auto items = slideMenuItems (slide); ! items.empty())
            popupMenu (items, &look);
    }

    void ControlWindow::stageMenu (const juce::String& item)
    {
        if (auto items = stageMenuItems (item); ! items.empty())
            popupMenu (items, &look);
    }

    void ControlWindow::chapterMenu (int chapterId)
    {
        if (auto items = chapterMenuItems (chapterId); ! items.empty())
            popupMenu (items, &look);
    }

    void ControlWindow::songMenu (int song)
    {
        // Needs no test for an empty list, as the song model returns the same three entries each
        // time.
        popupMenu (songMenuItems (song), &look);
    }
}
