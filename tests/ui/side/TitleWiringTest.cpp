/*
 * Runs the panel's callbacks by hand against a fake controller and reads what comes out on three
 * sides: the calls the controller recorded, the messages said to the user, and the chapters of the
 * show itself. The fixture builds one show that panel, controller and tests share, then wires the
 * panel to the controller, so a test sets the open chapter or selected slide on the show before it
 * fires a callback. The last test leaves the panel aside and asks templateToRemove directly which
 * look it would pick for that same show.
 */
#include "FakeController.h"
#include "SideSupport.h"

#include "ui/side/TitleWiring.h"

// The TITLES tab's wiring: what its callbacks ask of the controller, the same
// title on every chapter and the look a template removal acts on.

namespace
{
    // The panel and the controller are both built from show, and members are made in the order
    // they are declared, so show has to stay the first of them.
    struct TitleWiring : ::testing::Test
    {
        TitleWiring() : panel (show)
        {
            // The ids are unlike the places in the list: chapter 2 is at 0, 5 at 1 and 9 at 2.
            // Code that mixes up an id and an index then fails here.
            for (int id : { 2, 5, 9 })
            {
                GM::Chapter chapter;
                chapter.id = id;
                chapter.name = "Chapter " + juce::String (id);
                chapter.title.words.set ("l1", "words of " + juce::String (id));
                show.chapters.push_back (chapter);
            }

            // Set on a chapter other than the one whose title is copied, so that copying this flag
            // along with the title would show as a loss.
            show.chapters[2].byPicture = true;
            // Taken after the last push_back, since a growing vector would leave the reference
            // dangling.
            auto& open = show.chapters[1];
            open.on = true;
            open.title.isTemplate = true;
            open.title.templateId = 17;
            open.title.style = "box";
            open.title.anim = "pop";
            open.title.font = "georgia";
            open.title.colour = juce::Colour (0xff30d158);
            open.title.accent = juce::Colour (0xff0a84ff);
            open.title.size = 1.4f;
            open.title.offX = 0.1f;
            open.title.offY = -0.2f;
            open.title.motion = "alive";

            // The lambda keeps this and writes to said, so it works only while the fixture stays
            // where it is.
            GM::wireTitlePanel (panel, show, controller, [this] (const juce::String& t) { said.add (t); });
        }

        GM::Show show;
        GM::TitlePanel panel;
        GM::Test::FakeController controller { show };
        juce::StringArray said;
    };

    TEST_F (TitleWiring, SameTitleForEveryChapterKeepsWordsNamesAndByPicture)
    {
        // The open chapter is named by id: 5 is show.chapters[1], the one with the full look.
        show.openChapter = 5;
        show.scenes = true;
        panel.onSameTitleForAll();

        EXPECT_EQ (controller.calls, juce::StringArray ({ "sameTitleForAll" }));
        EXPECT_EQ (said, juce::StringArray ("SAME TITLE ON EVERY SCENE"));

        // A reference to the open chapter itself, which the loop below also visits. The literal
        // values there show that the source kept its own look too.
        const auto& source = show.chapters[1].title;

        for (const auto& chapter : show.chapters)
        {
            // The fixture turned on chapter 5 alone, so the other two must have been turned on by
            // the copy.
            EXPECT_TRUE (chapter.on);
            EXPECT_TRUE (chapter.title.isTemplate);
            EXPECT_EQ (chapter.title.templateId, 17);
            EXPECT_EQ (chapter.title.style, source.style);
            EXPECT_EQ (chapter.title.anim, source.anim);
            EXPECT_EQ (chapter.title.font, source.font);
            EXPECT_EQ (chapter.title.colour, source.colour);
            EXPECT_EQ (chapter.title.accent, source.accent);
            EXPECT_FLOAT_EQ (chapter.title.size, 1.4f);
            EXPECT_FLOAT_EQ (chapter.title.offX, 0.1f);
            EXPECT_FLOAT_EQ (chapter.title.offY, -0.2f);
            EXPECT_EQ (chapter.title.motion, juce::String ("alive"));
            // The words under "l1" differ per chapter: chapter 9 must still say "words of 9", not
            // "words of 5".
            EXPECT_EQ (chapter.title.words.getValue ("l1", {}), "words of " + juce::String (chapter.id));
            EXPECT_EQ (chapter.name, "Chapter " + juce::String (chapter.id));
        }

        EXPECT_FALSE (show.chapters[0].byPicture);
        EXPECT_TRUE (show.chapters[2].byPicture);
    }

    TEST_F (TitleWiring, SameTitleWithoutAnOpenChapterDoesNothing)
    {
        // -1 stands for no open chapter, 42 is an id that no chapter has. Both must end before the
        // controller is asked and before anything is said.
        for (int open : { -1, 42 })
        {
            show.openChapter = open;
            panel.onSameTitleForAll();
        }

        EXPECT_TRUE (controller.calls.isEmpty());
        EXPECT_TRUE (said.isEmpty());
        EXPECT_FALSE (show.chapters[0].title.isTemplate);
    }

    TEST_F (TitleWiring, OnlyTheOpenChapterSaysChapter)
    {
        // Leaves chapter 5 alone in the list. With no other chapter to copy to, the request and
        // the message still go out, and without show.scenes the message says CHAPTER.
        show.chapters.erase (show.chapters.begin(), show.chapters.begin() + 1);
        show.chapters.pop_back();
        show.openChapter = 5;
        panel.onSameTitleForAll();
        EXPECT_EQ (controller.calls, juce::StringArray ({ "sameTitleForAll" }));
        EXPECT_EQ (said, juce::StringArray ("SAME TITLE ON EVERY CHAPTER"));
    }

    TEST_F (TitleWiring, PanelCallbacksReachTheController)
    {
        GM::TextLook look;
        panel.onTitleSource (3, "own");
        panel.onLook (look);
        panel.onChapterName (5, "Dawn");
        panel.onScenes (true);
        panel.onOpenTemplates();
        panel.onSetAllTitles (9, false);
        // The arrays compare in order, so this also checks that one callback makes one call. The
        // look is recorded by the name of its call alone, without its values.
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setTitleSource 3 own", "setTitleLook", "setChapterName 5 Dawn",
                                                          "setScenes true", "openTemplates", "setAllTitles 9 false" }));
    }

    TEST_F (TitleWiring, TheLookATemplateRemovalActsOn)
    {
        // Slide 0 has a look of its own inside chapter 5, slide 1 follows chapter 5, and slide 2
        // belongs to no chapter.
        GM::Slide own, chaptered, loose;
        own.chapter = 5;
        own.titleMode = 1;
        chaptered.chapter = 5;
        show.slides = { own, chaptered, loose };

        struct Case { int open, selected; const char* look; int chapterId, slide; };
        // Open -1 with slide 1 selected goes on to that slide's chapter, giving chapterId 5 and
        // slide -1. Selected 7 is past the three slides and gives nothing. Chapter 9 is chosen
        // when open although the fixture gave it no template.
        const Case cases[] = {
            { 9, 0, "chapter 9", 9, -1 },          // an open chapter wins
            { 42, 0, "none", -1, -1 },             // an open id naming no chapter
            { -1, 0, "own 0", -1, 0 },             // own look, even in a chapter with a template
            { -1, 1, "chapter 5", 5, -1 },
            { -1, 2, "none", -1, -1 },             // no chapter
            { -1, 7, "none", -1, -1 },
        };

        for (const auto& c : cases)
        {
            show.openChapter = c.open;
            show.selected = c.selected;
            const auto target = GM::templateToRemove (show);

            // The look is recognised by its address, because two looks may hold equal values. The
            // loops therefore go over references: a copied chapter would never match.
            juce::String look = "none";
            for (auto& ch : show.chapters)
                if (target.look == &ch.title)
                    look = "chapter " + juce::String (ch.id);
            for (size_t i = 0; i < show.slides.size(); ++i)
                if (target.look == &show.slides[i].ownTitle)
                    look = "own " + juce::String ((int) i);

            EXPECT_EQ (look, juce::String (c.look)) << c.open << "/" << c.selected;
            EXPECT_EQ (target.chapterId, c.chapterId) << c.open << "/" << c.selected;
            EXPECT_EQ (target.slide, c.slide) << c.open << "/" << c.selected;
        }
    }
}
