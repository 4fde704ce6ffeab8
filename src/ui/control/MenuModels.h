#pragma once

#include "show/Show.h"

#include <vector>

// The control window's four context menus as the show gives them: each
// entry's command, text and whether it can be chosen, with the facts the
// commands act on, read when the menu is built. The window turns them into
// menu entries that run the commands; tests read them without a window.

namespace GM
{
    enum class MenuCommand
    {
        separator,
        // A slide's menu.
        putOnTv, duplicate, copy, setTitleShown, setLogoShown, removePicked,
        // The stage's title and logo.
        typeWords, titleOffHere, chapterTitlesOff, removeTemplate, hideLogoHere, logoOffEverywhere, removeLogo,
        // A chapter's menu (removeTemplate too).
        rename, allTitles, byPicture, moveUp, moveDown, moveToStart, moveToEnd, sortChapters,
        removeChapterKeepPictures, removeChapterAndPictures,
        // A song's menu.
        playSong, removeSong
    };

    struct MenuEntry
    {
        MenuCommand command = MenuCommand::separator;
        juce::String text;          // empty for a separator
        bool enabled = true;
    };

    namespace Menus
    {
        /** A slide's menu, for the slide and those picked with it. */
        struct SlideMenu
        {
            std::vector<MenuEntry> entries;
            std::vector<int> slides;    // what the title and logo entries act on
            bool shown = false;         // the title is shown on the slide now
            bool noLogo = false;        // the logo is hidden on the slide now
        };

        /** The menu of a valid slide, with the show's pick as it is. */
        SlideMenu slide (const Show& show, int slide);

        /** The stage's menu on its title or logo, for slide t (a valid slide):
            chapterId is the slide's chapter, or -1. */
        struct StageMenu
        {
            std::vector<MenuEntry> entries;
            int chapterId = -1;
        };

        /** The slide the stage's menu acts on: the previewed slide in preview
            mode, else the one on air; it may be invalid. */
        int stageSlide (const Show& show);

        /** The menu on the stage's "title" or "logo" for slide t. */
        StageMenu stage (const Show& show, int t, const juce::String& item);

        /** A chapter's menu. */
        struct ChapterMenu
        {
            std::vector<MenuEntry> entries;
            int place = 0;              // the chapter's place in the list
            int count = 0;              // chapters in the list
            bool allOn = false;         // its ALL TITLES switch is on
            bool byPicture = false;     // its BY PICTURE switch is on
        };

        /** No entries for a chapter not in the list. */
        ChapterMenu chapter (const Show& show, int chapterId);

        /** A song's menu. */
        std::vector<MenuEntry> song();
    }
}
