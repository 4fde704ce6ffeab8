/*
 * Drives the words panel through a stage built by a test rig and checks both ends: the rows it
 * shows and what typing leaves in the show. A test sets up the show, refreshes the stage, opens
 * the title words or the layout words, then types, presses keys or calls the panel's callbacks.
 * Title words land in the look of the second chapter, layout words in the slide on air. The rig
 * records reports in its calls list, which tests clear after opening when they want to see just
 * what follows.
 */
#include "show/Tables.h"

#include "ui/StageSupport.h"

#include <gtest/gtest.h>

// The words panel over the stage: its rows for titles and layouts, what
// typing writes, how it closes and where it sits.

namespace
{
    using GM::Test::addSlides;

    class QuickWordsTest : public ::testing::Test
    {
    protected:
        // With slide 4 on air the stage shows the title of the second chapter, which is why
        // chapterLook() reads chapters[1].
        QuickWordsTest()
        {
            addSlides (show(), 6);
            GM::Test::addTwoChapters (show(), 3);
            show().onAir = 4;
        }

        GM::Show& show() { return rig.show; }
        GM::Stage& stage() { return *rig.stage; }
        const GM::QuickWords& words() { return rig.stage->words(); }
        GM::TextLook& chapterLook() { return show().chapters[1].title; }

        juce::StringArray placeholders()
        {
            juce::StringArray result;
            for (auto& e : words().editors())
                result.add (e->getTextToShowWhenEmpty());
            return result;
        }

        juce::StringArray texts()
        {
            juce::StringArray result;
            for (auto& e : words().editors())
                result.add (e->getText());
            return result;
        }

        void type (int row, const juce::String& text)
        {
            // As typing does: the change arrives through the message loop.
            words().editors()[(size_t) row]->setText (text, true);
            GM::Test::deliverPosted();
        }

        // Goes straight to the editor, so no keyboard focus is needed, and then delivers what the
        // key may have posted.
        void key (int row, int code)
        {
            words().editors()[(size_t) row]->keyPressed (juce::KeyPress (code));
            GM::Test::deliverPosted();
        }

        GM::Test::StageRig rig;
    };

    TEST_F (QuickWordsTest, ChapterTextTitleRows)
    {
        stage().refresh();
        stage().openTitleWords();

        EXPECT_TRUE (words().isVisible());
        EXPECT_EQ (stage().wordsMode(), 1);
        EXPECT_EQ (words().labels(), juce::StringArray ({ "TOP LINE", "SECOND LINE" }));
        EXPECT_EQ (stage().wordCodes(), juce::StringArray ({ "l1", "l2" }));
        // Nothing is stored in the look yet, so the chapter's label and name appear as
        // placeholders and not as text.
        EXPECT_EQ (texts(), juce::StringArray ({ "", "" }));
        EXPECT_EQ (placeholders(), juce::StringArray ({ "CHAPTER 2", "The Beach" }));
        EXPECT_EQ (rig.calls, juce::StringArray ({ "remember" }));
        // 62 for each row and 56 for the rest of the panel: 180 for two rows.
        EXPECT_EQ (words().getHeight(), 2 * 62 + 56);
        // The editor leaves 14 on either side of a panel 520 wide: 520 - 28 = 492.
        EXPECT_EQ (words().editors()[1]->getBounds(), juce::Rectangle<int> (14, 128, 520 - 28, 40));
    }

    TEST_F (QuickWordsTest, TemplateRowsAndUnknownTemplate)
    {
        auto& look = chapterLook();
        look.isTemplate = true;
        look.templateId = 34;   // six word codes
        look.words.set ("C", "Cast");
        stage().refresh();
        stage().openTitleWords();

        const auto* info = GM::tplById (34);
        // Has to stop the test on failure, since info is read next.
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (stage().wordCodes().joinIntoString (","), info->codes);
        EXPECT_EQ (words().editors().size(), 6u);
        EXPECT_EQ (words().labels()[0], GM::tplLabel (stage().wordCodes()[0]));
        EXPECT_EQ (placeholders()[0], "CHAPTER 2") << "a chapter template's first word is its label";
        EXPECT_EQ (placeholders()[1], "The Beach");
        EXPECT_EQ (placeholders()[2], GM::tplDefault (stage().wordCodes()[2]).isNotEmpty() ? GM::tplDefault (stage().wordCodes()[2])
                                                                                         : juce::String ("Type here"));
        EXPECT_EQ (texts()[stage().wordCodes().indexOf ("C")], "Cast");

        words().onDone();
        // No template has this id, so there are no codes and no rows; the panel still opens, with
        // its bare height of 56.
        look.templateId = 9999;
        stage().openTitleWords();
        EXPECT_TRUE (words().isVisible());
        EXPECT_EQ (words().editors().size(), 0u);
        EXPECT_EQ (words().getHeight(), 56);
    }

    TEST_F (QuickWordsTest, TypingWritesTheLookAndReturnInTheLastRowClosesOnce)
    {
        stage().refresh();
        stage().openTitleWords();
        rig.calls.clear();

        type (0, "Day one");
        EXPECT_EQ (chapterLook().words["l1"], "Day one");
        EXPECT_EQ (show().chapters[0].title.words["l1"], "") << "only the shown chapter's look";

        key (0, juce::KeyPress::returnKey);
        EXPECT_TRUE (words().isVisible()) << "Return in the first row moves on";
        EXPECT_TRUE (rig.calls.isEmpty());

        key (1, juce::KeyPress::returnKey);
        EXPECT_FALSE (words().isVisible());
        EXPECT_EQ (stage().wordsMode(), 0);
        // The panel is closed by now; a second Return and a direct onDone() must not add a second
        // report.
        key (1, juce::KeyPress::returnKey);
        words().onDone();
        EXPECT_EQ (rig.calls, juce::StringArray ({ "edited true" }));

        // Escape closes from any row.
        stage().openTitleWords();
        // Opening puts its own call on the list, so it is cleared again before the key.
        rig.calls.clear();
        key (0, juce::KeyPress::escapeKey);
        EXPECT_FALSE (words().isVisible());
        EXPECT_EQ (rig.calls, juce::StringArray ({ "edited true" }));
    }

    TEST_F (QuickWordsTest, ClearedWordStaysEmptyUntilReopened)
    {
        chapterLook().words.set ("l1", "Old");
        stage().refresh();
        stage().openTitleWords();
        EXPECT_EQ (texts()[0], "Old");

        type (0, "");
        // A missing key and an empty word both read as an empty string, so containsKey() has to
        // tell them apart. Clearing a row keeps the key, and the next opening removes it.
        EXPECT_TRUE (chapterLook().words.containsKey ("l1"));
        EXPECT_EQ (chapterLook().words["l1"], "");
        words().onDone();

        stage().openTitleWords();
        EXPECT_FALSE (chapterLook().words.containsKey ("l1")) << "opening drops empty words";
        EXPECT_EQ (placeholders()[0], "CHAPTER 2");
    }

    TEST_F (QuickWordsTest, TemplateWordsReplayTheLayer)
    {
        chapterLook().isTemplate = true;
        chapterLook().templateId = 1;
        stage().refresh();
        stage().openTitleWords();
        // Counted after opening, so that just the commands caused by typing are compared.
        const int before = rig.layer->commands().size();

        type (0, "Mia");
        type (0, "Mia");   // no change in the words: no call
        const auto commands = rig.layer->commands();
        // Has to stop the test on failure, because the next line reads the command at index
        // before.
        ASSERT_EQ (commands.size(), before + 1);
        EXPECT_TRUE (commands[before].contains ("Mia"));
    }

    TEST_F (QuickWordsTest, ChangesPastTheRowsOrWithoutATitleWriteNothing)
    {
        stage().refresh();
        stage().openTitleWords();
        // No editor has this row, so the callback is called directly; the title has rows 0 and 1.
        words().onChange (5, "stray");
        EXPECT_FALSE (chapterLook().words.containsKey ("stray"));
        // Catches a word written under some other key as well.
        EXPECT_EQ (chapterLook().words.size(), 0);

        // The title goes away while its panel is open: row 0 exists, yet the late change must not
        // reach the look.
        show().titlesOn = false;
        words().onChange (0, "late");
        EXPECT_EQ (chapterLook().words["l1"], "");
        words().onDone();

        // The layout's words: a row it does not know leaves the subtitle alone.
        show().slides[4].layout = "quote";
        show().slides[4].subtitle = "Someone";
        stage().openLayoutWords();
        // The quote layout has row 0 for the title and row 1 for the subtitle, so 2 is past the
        // end.
        words().onChange (2, "stray");
        EXPECT_EQ (show().slides[4].subtitle, "Someone");
    }

    TEST_F (QuickWordsTest, LayoutWordsFollowEveryKeystroke)
    {
        show().slides[4].layout = "quote";
        show().slides[4].title = "To be";
        stage().refresh();
        // The picture must have landed before it is copied, or the comparison further down would
        // start from the wrong one.
        ASSERT_TRUE (rig.picturesLanded());
        // Copies of a juce::Image share their pixels, so a deep copy is needed to keep the old
        // state.
        const auto before = stage().shownPicture().createCopy();
        stage().openLayoutWords();

        EXPECT_EQ (stage().wordsMode(), 2);
        EXPECT_EQ (words().labels(), juce::StringArray ({ "QUOTE", "WHO SAID IT" }));
        EXPECT_EQ (texts(), juce::StringArray ({ "To be", "" }));
        EXPECT_EQ (placeholders(), juce::StringArray ({ "Type here", "Type here" }));

        type (0, "To be or not to be, that is the question");
        type (1, "Hamlet");
        EXPECT_EQ (show().slides[4].title, "To be or not to be, that is the question");
        EXPECT_EQ (show().slides[4].subtitle, "Hamlet");
        ASSERT_TRUE (rig.picturesLanded());

        bool changed = false;
        // Looks at every fourth pixel both ways and stops at the first difference.
        for (int y = 0; y < before.getHeight() && ! changed; y += 4)
            for (int x = 0; x < before.getWidth() && ! changed; x += 4)
                changed = before.getPixelAt (x, y) != stage().shownPicture().getPixelAt (x, y);
        EXPECT_TRUE (changed) << "the picture is drawn again with the new words";

        // A layout with a title only has one row.
        words().onDone();
        show().slides[4].layout = "photoCaption";
        stage().openLayoutWords();
        EXPECT_EQ (words().labels(), juce::StringArray ({ "TITLE" }));
    }

    TEST_F (QuickWordsTest, AnotherShownSlideClosesWithoutReport)
    {
        stage().refresh();
        stage().openTitleWords();
        rig.calls.clear();
        // The panel was opened for slide 4. The next refresh() closes it, without the edited
        // report that Return and Escape give.
        show().onAir = 1;
        stage().refresh();
        EXPECT_FALSE (words().isVisible());
        EXPECT_EQ (stage().wordsMode(), 0);
        EXPECT_TRUE (rig.calls.isEmpty());
    }

    TEST_F (QuickWordsTest, PanelSitsAwayFromTheTitle)
    {
        // 278.3, the middle of an area that begins at y 64 and is 428.625 high; the side the title
        // is on decides where the panel goes.
        const float middle = 64 + 428.625f / 2;
        chapterLook().offY = 0.35f;
        stage().refresh();
        // Asserted before opening, since the position checked next means something just when the
        // title is on this side.
        ASSERT_GT (stage().titleArea().getCentreY(), middle) << "the title in the lower half";
        stage().openTitleWords();
        // At the top: 64 + 16 = 80.
        EXPECT_EQ (words().getBounds(), juce::Rectangle<int> (145, 80, 520, 180));

        words().onDone();
        chapterLook().offY = -0.35f;
        stage().refresh();
        ASSERT_LT (stage().titleArea().getCentreY(), middle) << "the title in the upper half";
        stage().openTitleWords();
        // At the bottom: 296 + 180 = 476, about 16 above the end of the area at 492.6.
        EXPECT_EQ (words().getBounds(), juce::Rectangle<int> (145, 296, 520, 180));
    }
}
