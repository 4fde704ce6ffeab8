/*
 * Builds menus from a small show and compares them, entry by entry, with the expected words and
 * commands. Most tests start from a fresh Scene, change a few fields of its show and ask GM::Menus
 * for a menu again; a menu is a value computed at the call, so one taken earlier does not follow
 * later changes. The helpers texts and commands flatten the entries into lists, so that a single
 * comparison covers order, separators and the enabled state. Both wording and order are therefore
 * fixed here: a reworded or moved entry fails a test.
 */
#include "ui/control/MenuModels.h"

#include "MenuScene.h"

#include <gtest/gtest.h>

// The context menus as the show gives them, read without a window: each
// entry's command, text and whether it can be chosen, and the facts the
// window's actions take from the menu.

namespace
{
    using C = GM::MenuCommand;

    struct Scene
    {
        Scene()
        {
            GM::Test::menuScene (show);
        }

        GM::Show show;
    };

    /** Entries as "TEXT" or "(TEXT)" when it cannot be chosen, "--" for a separator. */
    juce::StringArray texts (const std::vector<GM::MenuEntry>& entries)
    {
        juce::StringArray t;
        // The separator is tested first, so its own text and enabled flag never reach the list.
        for (const auto& e : entries)
            t.add (e.command == C::separator ? "--" : (e.enabled ? e.text : "(" + e.text + ")"));
        return t;
    }

    std::vector<C> commands (const std::vector<GM::MenuEntry>& entries)
    {
        std::vector<C> c;
        for (const auto& e : entries)
            c.push_back (e.command);
        return c;
    }

    void withLogoPicture (GM::Show& show)
    {
        // One transparent 4 x 4 frame is enough: the slide menu offers its logo entry when a logo
        // picture exists, whatever it shows.
        show.logo.anim = std::make_shared<GM::Anim> (GM::Anim { { juce::Image (juce::Image::ARGB, 4, 4, true) }, { 0 }, 0 });
    }
}

TEST (MenuModels, ASlidesMenuNamesThePickAndItsTitleAndLogo)
{
    Scene scene;
    auto& show = scene.show;
    show.selected = 3;
    // The menu is asked for slide 3, which is in the pick, so its entries speak for all three
    // slides. Slide 4 is a video, yet the mixed pick is still counted as PICTURES.
    show.picked = { 0, 3, 4 };
    withLogoPicture (show);
    // An entry names the change it would make, not the present state: with the logo hidden on
    // slide 3 the menu offers SHOW THE LOGO.
    show.slides[3].noLogo = true;

    const auto menu = GM::Menus::slide (show, 3);
    EXPECT_EQ (texts (menu.entries), juce::StringArray ({ "PUT ON THE TV", "DUPLICATE", "COPY", "--",
                                                          "TITLE ON ON 3 PICTURES", "SHOW THE LOGO ON 3 PICTURES",
                                                          "--", "REMOVE 3 PICTURES" }));
    EXPECT_EQ (commands (menu.entries), (std::vector<C> { C::putOnTv, C::duplicate, C::copy, C::separator, C::setTitleShown,
                                                          C::setLogoShown, C::separator, C::removePicked }));
    EXPECT_EQ (menu.slides, (std::vector<int> { 0, 3, 4 }));
    EXPECT_FALSE (menu.shown);
    EXPECT_TRUE (menu.noLogo);
}

TEST (MenuModels, ASlidesNounAndTitleEntryFollowItsChapter)
{
    struct Case
    {
        int slide;
        const char* titleEntry;
        const char* removeEntry;
    };

    // Slide 1 sits in a chapter that shows all titles, so its entry is disabled and points to the
    // chapter's BY PICTURE. The loose slides 0 and 4 and the by-picture slide 3 can be switched on
    // their own.
    const Case cases[] = {
        { 0, "TITLE ON ON THIS PICTURE", "REMOVE THIS PICTURE" },
        { 1, "(TITLE OFF ON THIS PICTURE  (TAP BY PICTURE ON THE CHAPTER))", "REMOVE THIS PICTURE" },
        { 3, "TITLE ON ON THIS PICTURE", "REMOVE THIS PICTURE" },
        { 4, "TITLE ON ON THIS VIDEO", "REMOVE THIS VIDEO" },
    };

    for (const auto& c : cases)
    {
        Scene scene;
    auto& show = scene.show;
        show.selected = c.slide;
        const auto menu = GM::Menus::slide (show, c.slide);
        const auto t = texts (menu.entries);
        // Index 4 is the title entry: three commands and a separator come before it.
        EXPECT_EQ (t[4], c.titleEntry) << c.slide;
        EXPECT_EQ (t[t.size() - 1], c.removeEntry) << c.slide;
        EXPECT_FALSE (t.joinIntoString ("|").contains ("LOGO")) << "no logo picture, no logo entry";
    }
}

TEST (MenuModels, TheStageActsOnThePreviewedSlideOrTheOneOnAir)
{
    Scene scene;
    auto& show = scene.show;
    show.onAir = 1;
    show.selected = 3;
    EXPECT_EQ (GM::Menus::stageSlide (show), 1);

    show.previewMode = true;
    EXPECT_EQ (GM::Menus::stageSlide (show), 3);

    // The show has five slides, so 9 is out of range and preview mode falls back to onAir.
    show.selected = 9;
    EXPECT_EQ (GM::Menus::stageSlide (show), 1) << "no valid preview: the slide on air";
}

TEST (MenuModels, TheStagesTitleAndLogoMenus)
{
    Scene scene;
    auto& show = scene.show;
    auto title = GM::Menus::stage (show, 1, "title");
    EXPECT_EQ (texts (title.entries), juce::StringArray ({ "TYPE THE WORDS", "--", "TITLES OFF FOR ALL OF CHAPTER 1" }));
    EXPECT_EQ (title.chapterId, 7);

    // These three fields give slide 3 a visible title of its own made from a template, which is
    // what brings in titleOffHere and removeTemplate. Slide 1 above, under a chapter with all
    // titles on, gets neither.
    show.slides[3].titleVis = 1;
    show.slides[3].titleMode = 1;
    show.slides[3].ownTitle.isTemplate = true;
    title = GM::Menus::stage (show, 3, "title");
    EXPECT_EQ (commands (title.entries), (std::vector<C> { C::typeWords, C::separator, C::titleOffHere,
                                                           C::chapterTitlesOff, C::removeTemplate }));
    EXPECT_EQ (title.chapterId, 8);

    show.titlesOn = false;
    EXPECT_EQ (commands (GM::Menus::stage (show, 3, "title").entries).back(), C::chapterTitlesOff)
        << "titles off for the show: no template to remove";

    title = GM::Menus::stage (show, 0, "title");
    EXPECT_EQ (commands (title.entries), (std::vector<C> { C::typeWords, C::separator, C::titleOffHere }));
    // A loose slide has no chapter: the id is -1 and the entry that turns off a chapter's titles
    // is gone.
    EXPECT_EQ (title.chapterId, -1);

    // Unlike the slide menu, the stage's logo menu gives its entries here although the scene sets
    // no logo picture.
    const auto logo = GM::Menus::stage (show, 0, "logo");
    EXPECT_EQ (texts (logo.entries), juce::StringArray ({ "HIDE THE LOGO ON THIS PICTURE", "LOGO OFF - EVERY PICTURE",
                                                          "--", "REMOVE THE LOGO" }));
}

TEST (MenuModels, AChaptersMenuByItsPlaceInTheList)
{
    Scene scene;
    auto& show = scene.show;
    auto menu = GM::Menus::chapter (show, 7);
    // Chapter 7 comes first of two, so both moves towards the start are disabled. Its 2 pictures
    // are slides 1 and 2.
    EXPECT_EQ (texts (menu.entries), juce::StringArray ({
        "RENAME CHAPTER 1", "ALL TITLES: TURN OFF", "BY PICTURE: TURN ON - PICK EACH PICTURE", "--",
        "(MOVE UP)", "MOVE DOWN", "(MOVE TO THE START)", "MOVE TO THE END",
        "SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST", "--",
        "REMOVE CHAPTER 1 - KEEP ITS 2 PICTURES", "REMOVE CHAPTER 1 AND ITS 2 PICTURES" }));
    EXPECT_EQ (menu.place, 0);
    EXPECT_EQ (menu.count, 2);
    EXPECT_TRUE (menu.allOn);
    EXPECT_FALSE (menu.byPicture);

    show.chapters[1].title.isTemplate = true;
    // Takes the only slide out of chapter 8, so that its menu counts 0 pictures and drops the
    // entry that removes them too.
    show.slides[3].chapter = 7;
    menu = GM::Menus::chapter (show, 8);
    const auto t = texts (menu.entries);
    EXPECT_EQ (menu.place, 1);
    EXPECT_FALSE (menu.allOn) << "by picture, so not all titles";
    EXPECT_TRUE (menu.byPicture);
    EXPECT_TRUE (t.contains ("BY PICTURE: TURN OFF"));
    EXPECT_TRUE (t.contains ("REMOVE THE TEMPLATE - TITLE OFF"));
    EXPECT_TRUE (t.contains ("MOVE UP"));
    EXPECT_TRUE (t.contains ("(MOVE DOWN)"));
    EXPECT_TRUE (t.contains ("REMOVE CHAPTER 2 - KEEP ITS 0 PICTURES"));
    EXPECT_FALSE (t.joinIntoString ("|").contains (" AND ITS ")) << "no pictures to remove with it";

    // With a single chapter left there is nothing to put in order, so the entry stays but is
    // disabled.
    show.chapters.resize (1);
    EXPECT_TRUE (texts (GM::Menus::chapter (show, 7).entries).contains ("(SHOW ORDER FOR ALL - OPENING FIRST, ENDING + CREDITS LAST)"));
    // An id that no chapter has gives an empty menu, not a failure.
    EXPECT_TRUE (GM::Menus::chapter (show, 99).entries.empty());
}

TEST (MenuModels, ASongsMenu)
{
    EXPECT_EQ (texts (GM::Menus::song()), juce::StringArray ({ "PLAY THIS SONG", "--", "REMOVE THIS SONG FROM THE PLAYLIST" }));
    EXPECT_EQ (commands (GM::Menus::song()), (std::vector<C> { C::playSong, C::separator, C::removeSong }));
}
