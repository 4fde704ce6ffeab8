/*
 * Decides from the show alone which entries a context menu has, how they read and which are
 * enabled; the window later gives each command its action. Besides the entries, the menus return
 * the facts they were built on, such as the slides, a place or an on/off state, so that action and
 * text agree. slide and stage index the slide list unchecked, so the caller must pass a valid
 * index, while chapter answers an unknown id with an empty menu.
 */
#include "ui/control/MenuModels.h"

#include "show/ChapterLookup.h"

#include <algorithm>

namespace GM::Menus
{
    namespace
    {
        using C = MenuCommand;

        // A default-built entry stands for the separator, so its default command has to stay the
        // one the window tests for.
        MenuEntry separator() { return {}; }

        juce::String pictures (int n)
        {
            return juce::String (n) + (n == 1 ? " PICTURE" : " PICTURES");
        }

        bool hasLogoPicture (const Show& show)
        {
            // Both tests are needed: a logo may have no animation object, or one without frames.
            return show.logo.anim != nullptr && ! show.logo.anim->frames.empty();
        }
    }

    SlideMenu slide (const Show& show, int i)
    {
        SlideMenu menu;
        // The commands cover the whole pick, but the on/off states below come from slide i alone.
        menu.slides = show.pickedSlides();
        const int n = (int) menu.slides.size();
        const auto& s = show.slides[(size_t) i];
        // Names what the command will touch: with three slides picked the text reads "REMOVE 3
        // PICTURES", with one video "REMOVE THIS VIDEO".
        const juce::String noun = n >= 2 ? juce::String (n) + " PICTURES"
                                         : (s.video ? "THIS VIDEO" : "THIS PICTURE");
        const auto* chapter = chapterById (show, s.chapter);
        const bool byChapter = chapter != nullptr && ! chapter->byPicture;
        menu.shown = show.titleShown (i);
        menu.noLogo = s.noLogo;

        auto& e = menu.entries;
        e.push_back ({ C::putOnTv, "PUT ON THE TV" });
        e.push_back ({ C::duplicate, "DUPLICATE" });
        e.push_back ({ C::copy, "COPY" });
        e.push_back (separator());
        // When the chapter decides the titles, the entry stays visible but disabled, and its text
        // says where to change that.
        e.push_back ({ C::setTitleShown,
                       (menu.shown ? "TITLE OFF ON " : "TITLE ON ON ") + noun
                           + (byChapter ? "  (TAP BY PICTURE ON THE CHAPTER)" : ""),
                       ! byChapter });

        if (hasLogoPicture (show))
            e.push_back ({ C::setLogoShown, (menu.noLogo ? "SHOW THE LOGO ON " : "HIDE THE LOGO ON ") + noun });

        e.push_back (separator());
        e.push_back ({ C::removePicked, "REMOVE " + noun });
        return menu;
    }

    int stageSlide (const Show& show)
    {
        // The range is checked only for the selected slide; the on-air index is returned as it is
        // and may point to no slide.
        const bool previewed = show.previewMode && show.selected >= 0 && show.selected < (int) show.slides.size();
        return previewed ? show.selected : show.onAir;
    }

    StageMenu stage (const Show& show, int t, const juce::String& item)
    {
        StageMenu menu;
        auto& e = menu.entries;

        if (item == "logo")
        {
            // The logo menu does not read slide t and leaves chapterId at its default.
            e.push_back ({ C::hideLogoHere, "HIDE THE LOGO ON THIS PICTURE" });
            e.push_back ({ C::logoOffEverywhere, "LOGO OFF - EVERY PICTURE" });
            e.push_back (separator());
            e.push_back ({ C::removeLogo, "REMOVE THE LOGO" });
            return menu;
        }

        const auto& s = show.slides[(size_t) t];
        const auto* chapter = chapterById (show, s.chapter);
        // -1 stands for a slide without a chapter.
        menu.chapterId = chapter != nullptr ? chapter->id : -1;

        e.push_back ({ C::typeWords, "TYPE THE WORDS" });
        e.push_back (separator());

        // A slide can switch its own title only when no chapter decides for it; this is the same
        // rule as in the slide menu.
        if (chapter == nullptr || chapter->byPicture)
            e.push_back ({ C::titleOffHere, "TITLE OFF ON THIS PICTURE" });

        if (chapter != nullptr)
            e.push_back ({ C::chapterTitlesOff, "TITLES OFF FOR ALL OF " + show.chapterLabel (menu.chapterId) });

        // Finds the look the title is drawn from: the slide's own in mode 1, otherwise the
        // chapter's, or none. The pointer leads into the show and is used only within this call.
        const TextLook* active = s.titleMode == 1 ? &s.ownTitle : (chapter != nullptr ? &chapter->title : nullptr);

        if (show.titlesOn && show.titleShown (t) && active != nullptr && active->isTemplate)
            e.push_back ({ C::removeTemplate, "REMOVE THE TEMPLATE - TITLE OFF" });

        return menu;
    }

    ChapterMenu chapter (const Show& show, int id)
    {
        ChapterMenu menu;
        menu.place = show.chapterIndex (id);

        // The place stays negative and the entries stay empty, so nothing below indexes the
        // chapters with -1.
        if (menu.place < 0)
            return menu;

        const auto& c = show.chapters[(size_t) menu.place];
        const int n = (int) std::count_if (show.slides.begin(), show.slides.end(),
                                           [id] (const Slide& s) { return s.chapter == id; });
        const auto label = show.chapterLabel (id);
        menu.count = (int) show.chapters.size();
        // By picture overrides all titles, so the entry offers to turn them on even when the
        // chapter is on.
        menu.allOn = c.on && ! c.byPicture;
        menu.byPicture = c.byPicture;
        const int k = menu.place, m = menu.count;

        auto& e = menu.entries;
        e.push_back ({ C::rename, "RENAME " + label });
        e.push_back ({ C::allTitles, menu.allOn ? "ALL TITLES: TURN OFF" : "ALL TITLES: TURN ON - EVERY PICTURE" });
        e.push_back ({ C::byPicture, menu.byPicture ? "BY PICTURE: TURN OFF" : "BY PICTURE: TURN ON - PICK EACH PICTURE" });

        if (c.title.isTemplate)
            e.push_back ({ C::removeTemplate, "REMOVE THE TEMPLATE - TITLE OFF" });

        e.push_back (separator());
        // Moves that lead nowhere are disabled. Of three chapters, the one at place 0 cannot go up
        // or to the start, and the one at place 2 cannot go down or to the end.
        e.push_back ({ C::moveUp, "MOVE UP", k > 0 });
        e.push_back ({ C::moveDown, "MOVE DOWN", k < m - 1 });
        e.push_back ({ C::moveToStart, "MOVE TO THE START", k > 0 });
        e.push_back ({ C::moveToEnd, "MOVE TO THE END", k < m - 1 });
        e.push_back ({ C::sortChapters, "SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST", m >= 2 });
        e.push_back (separator());
        e.push_back ({ C::removeChapterKeepPictures, "REMOVE " + label + " - KEEP ITS " + pictures (n) });

        // An empty chapter has no pictures to lose, so only the entry above is offered.
        if (n > 0)
            e.push_back ({ C::removeChapterAndPictures, "REMOVE " + label + " AND ITS " + pictures (n) });

        return menu;
    }

    std::vector<MenuEntry> song()
    {
        return { { C::playSong, "PLAY THIS SONG" },
                 separator(),
                 { C::removeSong, "REMOVE THIS SONG FROM THE PLAYLIST" } };
    }
}
