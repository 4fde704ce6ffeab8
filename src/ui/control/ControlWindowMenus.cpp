#include "ui/control/ControlWindow.h"

// The four context menus. Entries hold copies of what they act on, taken when
// the menu is built; imports may insert slides while a menu is open, so each
// entry checks again, when chosen, that its slides and chapters are still the
// ones it was built for, and otherwise does nothing.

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

            static SlideMark of (const Show& show, int index)
            {
                const auto& s = show.slides[(size_t) index];
                return { index, s.file.getFullPathName(), s.page, s.name };
            }

            bool holds (const Show& show) const
            {
                if (index < 0 || index >= (int) show.slides.size())
                    return false;

                const auto& s = show.slides[(size_t) index];
                return s.file.getFullPathName() == path && s.page == page && s.name == name;
            }
        };

        bool allHold (const Show& show, const std::vector<SlideMark>& marks)
        {
            for (const auto& m : marks)
                if (! m.holds (show))
                    return false;

            return true;
        }

        juce::String pictures (int n)
        {
            return juce::String (n) + (n == 1 ? " PICTURE" : " PICTURES");
        }

        bool hasLogoPicture (const Show& show)
        {
            return show.logo.anim != nullptr && ! show.logo.anim->frames.empty();
        }

        MenuItem separator() { return {}; }
    }

    /** An entry whose action runs only while the window still exists. */
    static MenuItem entry (ControlWindow& window, const juce::String& text,
                           std::function<void (ControlWindow&)> action, bool enabled = true)
    {
        juce::Component::SafePointer<ControlWindow> safe (&window);
        return { text, [safe, action]
                 {
                     if (auto* w = safe.getComponent())
                         action (*w);
                 },
                 enabled };
    }

    std::vector<MenuItem> ControlWindow::slideMenuItems (int i)
    {
        if (! validSlide (i))
            return {};

        const bool inPick = std::find (show.picked.begin(), show.picked.end(), i) != show.picked.end();

        if (i == show.selected ? show.openChapter >= 0 : (! inPick || show.openChapter >= 0))
            controller.select (i);

        const auto list = show.pickedSlides();
        const int n = (int) list.size();
        const auto& slide = show.slides[(size_t) i];
        const juce::String noun = n >= 2 ? juce::String (n) + " PICTURES"
                                         : (slide.video ? "THIS VIDEO" : "THIS PICTURE");
        const bool shown = show.titleShown (i);
        const auto* chapter = chapterWithId (slide.chapter);
        const bool byChapter = chapter != nullptr && ! chapter->byPicture;
        const bool noLogo = slide.noLogo;

        const auto target = SlideMark::of (show, i);
        std::vector<SlideMark> marks;

        for (int s : list)
            marks.push_back (SlideMark::of (show, s));

        std::vector<MenuItem> items;
        items.push_back (entry (*this, "PUT ON THE TV", [target] (ControlWindow& w)
        {
            if (target.holds (w.show))
                w.controller.goTo (target.index);
        }));
        items.push_back (entry (*this, "DUPLICATE", [target] (ControlWindow& w)
        {
            if (target.holds (w.show))
                w.controller.duplicate();
        }));
        items.push_back (entry (*this, "COPY", [target] (ControlWindow& w)
        {
            if (target.holds (w.show))
                w.controller.copyPicked (false);
        }));
        items.push_back (separator());

        items.push_back (entry (*this,
                                (shown ? "TITLE OFF ON " : "TITLE ON ON ") + noun
                                    + (byChapter ? "  (TAP BY PICTURE ON THE CHAPTER)" : ""),
                                [list, marks, shown] (ControlWindow& w)
                                {
                                    if (allHold (w.show, marks))
                                        w.controller.setTitleShown (list, ! shown);
                                },
                                ! byChapter));

        if (hasLogoPicture (show))
            items.push_back (entry (*this, (noLogo ? "SHOW THE LOGO ON " : "HIDE THE LOGO ON ") + noun,
                                    [list, marks, noLogo] (ControlWindow& w)
                                    {
                                        if (! allHold (w.show, marks))
                                            return;

                                        w.controller.remember();

                                        for (int s : list)
                                            w.show.slides[(size_t) s].noLogo = ! noLogo;

                                        w.controller.edited (true);
                                    }));

        items.push_back (separator());
        items.push_back (entry (*this, "REMOVE " + noun, [target] (ControlWindow& w)
        {
            if (target.holds (w.show))
                w.controller.deletePicked();
        }));

        return items;
    }

    std::vector<MenuItem> ControlWindow::stageMenuItems (const juce::String& item)
    {
        const int t = (show.previewMode && validSlide (show.selected)) ? show.selected : show.onAir;

        if (! validSlide (t))
            return {};

        if (item != "title" && item != "logo")
            return slideMenuItems (t);

        const auto target = SlideMark::of (show, t);
        std::vector<MenuItem> items;

        if (item == "logo")
        {
            items.push_back (entry (*this, "HIDE THE LOGO ON THIS PICTURE", [target] (ControlWindow& w)
            {
                if (! target.holds (w.show))
                    return;

                w.controller.remember();
                w.show.slides[(size_t) target.index].noLogo = true;
                w.controller.edited (true);
            }));
            items.push_back (entry (*this, "LOGO OFF - EVERY PICTURE", [] (ControlWindow& w)
            {
                w.show.logo.on = false;
                w.controller.edited (true);
            }));
            items.push_back (separator());
            items.push_back (entry (*this, "REMOVE THE LOGO", [] (ControlWindow& w) { w.controller.removeLogo(); }));
            return items;
        }

        const auto& slide = show.slides[(size_t) t];
        auto* chapter = chapterWithId (slide.chapter);
        const int chapterId = chapter != nullptr ? chapter->id : -1;

        items.push_back (entry (*this, "TYPE THE WORDS", [target] (ControlWindow& w)
        {
            if (target.holds (w.show))
                w.stage.openTitleWords();
        }));
        items.push_back (separator());

        if (chapter == nullptr || chapter->byPicture)
            items.push_back (entry (*this, "TITLE OFF ON THIS PICTURE", [target] (ControlWindow& w)
            {
                if (target.holds (w.show))
                    w.controller.setTitleShown ({ target.index }, false);
            }));

        if (chapter != nullptr)
            items.push_back (entry (*this, "TITLES OFF FOR ALL OF " + show.chapterLabel (chapterId), [chapterId] (ControlWindow& w)
            {
                if (w.show.chapterIndex (chapterId) >= 0)
                    w.controller.setAllTitles (chapterId, false);
            }));

        const TextLook* active = slide.titleMode == 1 ? &slide.ownTitle : (chapter != nullptr ? &chapter->title : nullptr);

        if (show.titlesOn && show.titleShown (t) && active != nullptr && active->isTemplate)
            items.push_back (entry (*this, "REMOVE THE TEMPLATE - TITLE OFF", [target, chapterId] (ControlWindow& w)
            {
                if (! target.holds (w.show))
                    return;

                auto& s = w.show.slides[(size_t) target.index];

                if (s.titleMode == 1)
                    w.removeTemplate (&s.ownTitle, -1, target.index);
                else if (auto* c = w.chapterWithId (chapterId); c != nullptr && s.chapter == chapterId)
                    w.removeTemplate (&c->title, chapterId, -1);
            }));

        return items;
    }

    std::vector<MenuItem> ControlWindow::chapterMenuItems (int id)
    {
        if (chapterWithId (id) == nullptr)
            return {};

        openChapter (id);

        const auto& chapter = *chapterWithId (id);
        int n = 0;

        for (const auto& s : show.slides)
            if (s.chapter == id)
                ++n;

        const auto label = show.chapterLabel (id);
        const int m = (int) show.chapters.size();
        int k = 0;

        while (show.chapters[(size_t) k].id != id)
            ++k;

        const bool allOn = chapter.on && ! chapter.byPicture;
        const bool byPicture = chapter.byPicture;

        // Every entry acts only while the chapter still exists.
        auto forChapter = [this, id] (const juce::String& text, std::function<void (ControlWindow&)> action, bool enabled = true)
        {
            return entry (*this, text, [id, action] (ControlWindow& w)
            {
                if (w.show.chapterIndex (id) >= 0)
                    action (w);
            }, enabled);
        };

        std::vector<MenuItem> items;
        items.push_back (forChapter ("RENAME " + label, [id] (ControlWindow& w) { w.pictureList.startRename (id); }));
        items.push_back (forChapter (allOn ? "ALL TITLES: TURN OFF" : "ALL TITLES: TURN ON - EVERY PICTURE",
                                     [id, allOn] (ControlWindow& w) { w.controller.setAllTitles (id, ! allOn); }));
        items.push_back (forChapter (byPicture ? "BY PICTURE: TURN OFF" : "BY PICTURE: TURN ON - PICK EACH PICTURE",
                                     [id, byPicture] (ControlWindow& w) { w.controller.setByPicture (id, ! byPicture); }));

        if (chapter.title.isTemplate)
            items.push_back (forChapter ("REMOVE THE TEMPLATE - TITLE OFF",
                                         [id] (ControlWindow& w) { w.removeTemplate (&w.chapterWithId (id)->title, id, -1); }));

        items.push_back (separator());
        items.push_back (forChapter ("MOVE UP", [id, k] (ControlWindow& w) { w.controller.moveChapter (id, k - 1); }, k > 0));
        items.push_back (forChapter ("MOVE DOWN", [id, k] (ControlWindow& w) { w.controller.moveChapter (id, k + 1); }, k < m - 1));
        items.push_back (forChapter ("MOVE TO THE START", [id] (ControlWindow& w) { w.controller.moveChapter (id, 0); }, k > 0));
        items.push_back (forChapter ("MOVE TO THE END", [id, m] (ControlWindow& w) { w.controller.moveChapter (id, m - 1); }, k < m - 1));
        items.push_back (forChapter ("SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST",
                                     [] (ControlWindow& w) { w.controller.sortChapters(); }, m >= 2));
        items.push_back (separator());
        items.push_back (forChapter ("REMOVE " + label + " - KEEP ITS " + pictures (n), [id] (ControlWindow& w)
        {
            w.show.openChapter = id;
            w.deleteChapter();
        }));

        if (n > 0)
            items.push_back (forChapter ("REMOVE " + label + " AND ITS " + pictures (n),
                                         [id] (ControlWindow& w) { w.controller.deleteChapterWithPictures (id); }));

        return items;
    }

    std::vector<MenuItem> ControlWindow::songMenuItems (int song)
    {
        return { entry (*this, "PLAY THIS SONG", [song] (ControlWindow& w) { w.controller.playSong (song); }),
                 separator(),
                 entry (*this, "REMOVE THIS SONG FROM THE PLAYLIST", [song] (ControlWindow& w) { w.controller.removeSong (song); }) };
    }

    void ControlWindow::slideMenu (int slide)
    {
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
        popupMenu (songMenuItems (song), &look);
    }
}
