/*
 * Gets each menu as a plain list of entries, compares its texts and then chooses entries by their
 * text or by result id. Every Scene has a fresh show filled by menuScene, with a FakeController
 * that notes what the window asks for. A list is a snapshot: it keeps the wording it was built
 * with, and tests change the show between building and choosing to see that an outdated entry does
 * nothing. Building can itself act on the show, by selecting a slide or opening a chapter.
 */
#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "MenuScene.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The context menus built without showing them: their texts, which entries are
// enabled, and what choosing entry k calls.

namespace
{
    using namespace GM::Test;

    struct Scene
    {
        Scene()
        {
            menuScene (show);
        }

        // Turns a menu into one comparable list: an entry without text is a separator and becomes
        // "--", and a disabled entry gets brackets. An expected "(MOVE UP)" therefore means listed
        // but not choosable.
        static juce::StringArray texts (const std::vector<GM::MenuItem>& items)
        {
            juce::StringArray t;
            for (const auto& i : items)
                t.add (i.text.isEmpty() ? "--" : (i.enabled ? i.text : "(" + i.text + ")"));
            return t;
        }

        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
    };

    // Runs the first entry with exactly this text. A missing text fails the test, so a check that
    // nothing was called can't pass just because the entry was absent.
    void choose (const std::vector<GM::MenuItem>& items, const juce::String& text)
    {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].text == text)
            {
                // Result ids start at 1, because 0 stands for a dismissed menu.
                GM::runMenuResult (items, (int) k + 1);
                return;
            }

        ADD_FAILURE() << "no entry " << text;
    }

    TEST (ContextMenus, SlideMenuEntries)
    {
        {
            Scene t;
            t.show.selected = 3;
            t.show.picked = { 0, 3, 4 };
            // Slide 3 is one of the three picked, so the entries count and act on all of them; the
            // recorded call names 0, 3 and 4.
            const auto items = t.window.slideMenuItems (3);
            EXPECT_TRUE (t.controller.calls.isEmpty()) << "a picked slide keeps the pick";
            EXPECT_EQ (Scene::texts (items), juce::StringArray ({ "PUT ON THE TV", "DUPLICATE", "COPY", "--",
                                                                  "TITLE ON ON 3 PICTURES", "--", "REMOVE 3 PICTURES" }));
            choose (items, "TITLE ON ON 3 PICTURES");
            EXPECT_EQ (t.controller.last(), "setTitleShown 0,3,4 true");
        }
        {
            Scene t;
            t.show.picked = { 0, 3 };
            // A single 4 by 4 frame is enough to count as a logo. Without one the slide menu has
            // no logo entry, as the full list in the block above shows.
            t.show.logo.anim = std::make_shared<GM::Anim> (GM::Anim { { juce::Image (juce::Image::ARGB, 4, 4, true) }, { 0 }, 0 });
            const auto items = t.window.slideMenuItems (1);
            // Slide 1 is not among the picks, so the window selects it first. The picks 0 and 3
            // remain here, which is why the texts below still speak of 2 pictures.
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "select 1" })) << "outside the pick: that slide alone";
            // The fake select changes nothing; the real one leaves slide 1 alone, so check the chapter entry's look.
            EXPECT_TRUE (Scene::texts (items).contains ("(TITLE OFF ON 2 PICTURES  (TAP BY PICTURE ON THE CHAPTER))"));
            EXPECT_TRUE (Scene::texts (items).contains ("HIDE THE LOGO ON 2 PICTURES"));
        }
        {
            Scene t;
            t.show.selected = 4;
            auto items = t.window.slideMenuItems (4);
            // The wording follows the kind of slide: number 4 is a video.
            EXPECT_EQ (items.back().text, "REMOVE THIS VIDEO");
            choose (items, "REMOVE THIS VIDEO");
            EXPECT_EQ (t.controller.last(), "deletePicked");

            // A slide inserted before it while the menu was open: the entry does nothing.
            items = t.window.slideMenuItems (4);
            t.controller.calls.clear();
            // Index 4 now holds the slide that was number 3. An entry going by index alone would
            // put the wrong slide on the TV or remove it.
            t.show.slides.insert (t.show.slides.begin(), GM::Slide());
            choose (items, "PUT ON THE TV");
            choose (items, "REMOVE THIS VIDEO");
            choose (items, "TITLE ON ON THIS VIDEO");
            EXPECT_TRUE (t.controller.calls.isEmpty());
        }
        EXPECT_TRUE (Scene().window.slideMenuItems (9).empty());
    }

    TEST (ContextMenus, LogoEntryHidesOrShowsOnTheListedSlides)
    {
        Scene t;
        t.show.logo.anim = std::make_shared<GM::Anim> (GM::Anim { { juce::Image (juce::Image::ARGB, 4, 4, true) }, { 0 }, 0 });
        t.show.selected = 0;
        const auto items = t.window.slideMenuItems (0);
        choose (items, "HIDE THE LOGO ON THIS PICTURE");
        EXPECT_TRUE (t.show.slides[0].noLogo);
        EXPECT_EQ (t.controller.calls, juce::StringArray ({ "setLogoShown 0 false" }));
        // Built again, since the earlier list still has the HIDE text.
        EXPECT_TRUE (Scene::texts (t.window.slideMenuItems (0)).contains ("SHOW THE LOGO ON THIS PICTURE"));
    }

    TEST (ContextMenus, StageMenus)
    {
        {
            Scene t;
            t.show.onAir = 1;
            t.show.selected = 3;
            // Slide 1 is on air and slide 3 selected; the title menu names chapter 1, so it goes
            // by the one on air.
            const auto items = t.window.stageMenuItems ("title");
            EXPECT_EQ (Scene::texts (items), juce::StringArray ({ "TYPE THE WORDS", "--", "TITLES OFF FOR ALL OF CHAPTER 1" }))
                << "outside preview mode: the slide on air";
            choose (items, "TITLES OFF FOR ALL OF CHAPTER 1");
            // The menu shows the chapter's place in the show, 1, while the call carries its id, 7.
            EXPECT_EQ (t.controller.last(), "setAllTitles 7 false");
        }
        {
            Scene t;
            // In preview mode the same request goes by the selected slide 3 instead. With its
            // title shown and a template of its own, it gets two more entries.
            t.show.previewMode = true;
            t.show.selected = 3;
            t.show.slides[3].titleVis = 1;
            t.show.slides[3].titleMode = 1;
            t.show.slides[3].ownTitle.isTemplate = true;
            auto items = t.window.stageMenuItems ("title");
            EXPECT_EQ (Scene::texts (items), juce::StringArray ({ "TYPE THE WORDS", "--", "TITLE OFF ON THIS PICTURE",
                                                                  "TITLES OFF FOR ALL OF CHAPTER 2", "REMOVE THE TEMPLATE - TITLE OFF" }));
            choose (items, "REMOVE THE TEMPLATE - TITLE OFF");
            EXPECT_FALSE (t.show.slides[3].ownTitle.isTemplate);

            t.show.titlesOn = false;
            // Set again because the choice above cleared it. Without this the entry would be
            // missing for lack of a template, and the check would say nothing about titlesOn.
            t.show.slides[3].ownTitle.isTemplate = true;
            EXPECT_FALSE (Scene::texts (t.window.stageMenuItems ("title")).contains ("REMOVE THE TEMPLATE - TITLE OFF"));
        }
        {
            Scene t;
            const auto items = t.window.stageMenuItems ("logo");
            EXPECT_EQ (Scene::texts (items), juce::StringArray ({ "HIDE THE LOGO ON THIS PICTURE", "LOGO OFF - EVERY PICTURE", "--", "REMOVE THE LOGO" }));
            choose (items, "LOGO OFF - EVERY PICTURE");
            // The logo is now off, yet the same list is used once more below: removing it does not
            // depend on its being on.
            EXPECT_FALSE (t.show.logo.on);
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "logoOffEverywhere" }));
            choose (items, "REMOVE THE LOGO");
            EXPECT_EQ (t.controller.last(), "removeLogo");
            EXPECT_EQ (t.window.stageMenuItems ("").back().text, "REMOVE THIS PICTURE") << "the picture: the slide menu";
        }
        {
            Scene t;
            t.show.onAir = 12;
            // No slide has index 12, so there is nothing to offer, and the menu is empty instead
            // of failing.
            EXPECT_TRUE (t.window.stageMenuItems ("title").empty());
        }
    }

    TEST (ContextMenus, ChapterMenuEntries)
    {
        Scene t;
        // Building this menu opens the chapter, so "openChapter 7" comes first in the calls
        // compared below, ahead of the three choices.
        auto items = t.window.chapterMenuItems (7);
        EXPECT_EQ (t.show.openChapter, 7) << "opened as the menu opens";
        // Chapter 7 is the first of two: both ways up are disabled and both ways down are open.
        EXPECT_EQ (Scene::texts (items), juce::StringArray ({
            "RENAME CHAPTER 1", "ALL TITLES: TURN OFF", "BY PICTURE: TURN ON - PICK EACH PICTURE", "--",
            "(MOVE UP)", "MOVE DOWN", "(MOVE TO THE START)", "MOVE TO THE END",
            "SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST", "--",
            "REMOVE CHAPTER 1 - KEEP ITS 2 PICTURES", "REMOVE CHAPTER 1 AND ITS 2 PICTURES" }));
        choose (items, "MOVE TO THE END");
        choose (items, "ALL TITLES: TURN OFF");
        choose (items, "REMOVE CHAPTER 1 AND ITS 2 PICTURES");
        // The end is given as an index, which is 1 with two chapters.
        EXPECT_EQ (t.controller.calls, juce::StringArray ({ "openChapter 7", "moveChapter 7 1", "setAllTitles 7 false",
                                                          "deleteChapterWithPictures 7" }));

        // Takes the last picture from chapter 8. Its menu then counts 0 pictures and drops the
        // entry that would remove them with the chapter.
        t.show.slides[3].chapter = 7;
        t.show.normalize();
        t.show.chapters[1].title.isTemplate = true;
        items = t.window.chapterMenuItems (8);
        EXPECT_TRUE (Scene::texts (items).contains ("REMOVE THE TEMPLATE - TITLE OFF"));
        EXPECT_TRUE (Scene::texts (items).contains ("(MOVE DOWN)"));
        EXPECT_TRUE (Scene::texts (items).contains ("REMOVE CHAPTER 2 - KEEP ITS 0 PICTURES"));
        EXPECT_FALSE (Scene::texts (items).joinIntoString ("|").contains (" AND ITS "));

        // The chapter gone before the choice: nothing happens.
        t.controller.calls.clear();
        // Removes chapter 8, for which the list was built. The loop then tries every id,
        // separators and disabled entries included.
        t.show.chapters.pop_back();
        for (int k = 1; k <= (int) items.size(); ++k)
            GM::runMenuResult (items, k);
        EXPECT_TRUE (t.controller.calls.isEmpty());
        EXPECT_TRUE (t.window.message().isEmpty());

        t.show.chapters.resize (1);
        t.show.slides[1].chapter = 7;
        // With a single chapter the order entry stays in the list but is disabled.
        EXPECT_TRUE (Scene::texts (t.window.chapterMenuItems (7)).contains ("(SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST)"));
        EXPECT_TRUE (t.window.chapterMenuItems (99).empty());
    }

    TEST (ContextMenus, SongMenuAndDismissal)
    {
        Scene t;
        const auto items = t.window.songMenuItems (2);
        EXPECT_EQ (Scene::texts (items), juce::StringArray ({ "PLAY THIS SONG", "--", "REMOVE THIS SONG FROM THE PLAYLIST" }));
        // The list has three entries, so 2 is the separator in the middle and 4 lies just past the
        // end.
        GM::runMenuResult (items, 0);
        GM::runMenuResult (items, 2);
        GM::runMenuResult (items, 4);
        EXPECT_TRUE (t.controller.calls.isEmpty()) << "dismissed, a separator, out of range";
        GM::runMenuResult (items, 1);
        GM::runMenuResult (items, 3);
        EXPECT_EQ (t.controller.calls, juce::StringArray ({ "playSong 2", "removeSong 2" }));

        // Entry k of the list has the result id k + 1; a separator has none.
        const auto menu = GM::buildPopupMenu (items);
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
        // The separator uses up number 2, though its id is counted as 0 here. If ids skipped
        // separators, the remove entry would be 2, and runMenuResult would take it for the
        // separator.
        EXPECT_EQ (ids, (std::vector<int> { 1, 0, 3 }));
    }

    TEST (ContextMenus, TheWindowsLookSetsTheMenusColoursAndFont)
    {
        // Loaded before the window is built and before any typeface is compared.
        GM::Fonts::get().load();
        Scene t;
        auto& look = t.window.getLookAndFeel();
        EXPECT_EQ (&look, &t.window.windowLook());
        // The colours belong to the window's own look, not to the default one that other
        // components fall back on.
        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &look);
        EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff161618));
        EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), GM::white);
        EXPECT_EQ (look.findColour (juce::PopupMenu::headerTextColourId), GM::yellow);
        EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), GM::yellow);
        EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xff000000));

        const auto font = look.getPopupMenuFont();
        EXPECT_EQ (font.getTypefaceName(), GM::f (15, GM::SemiBold).getTypefaceName());
        // Two typefaces can share a name; equal pointers show that the menu uses the very same one
        // as the rest of the text drawn with GM::f.
        EXPECT_EQ (font.getTypefacePtr(), GM::f (15, GM::SemiBold).getTypefacePtr());
    }
}
