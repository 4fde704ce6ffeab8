/*
 * Checks how a template title gets onto a slide or chapter, and what the TV's template layer and
 * the side panel's gallery do about it. Tests fill core.show directly, call one controller
 * command, then read back the show, the lines collected in said, the undo count or the layer's
 * recorded calls. Tests that read the layer go live with goLiveHere() first and move time on with
 * step(). The gallery tests reuse the same show builders and add a control window whose page
 * changes are counted.
 */
#include "LiveSupport.h"
#include "app/ChapterEdits.h"
#include "show/Tables.h"

// Title templates through the controller: where a template lands on a slide,
// the drop and the gallery's picks, and the TV's template layer following the
// slide on air through changes, the blackout and edits, against a layer that
// writes down what it was asked.

namespace
{
    using GM::Test::LiveFixture;

    class AppCoreTemplates : public LiveFixture
    {
    protected:
        /** Four slides: 0 and 1 in chapter 1, 2 in chapter 2, 3 in none. */
        void showWithChapters()
        {
            slides (4);
            // One test calls this helper again for each of its rows; without the clear, a second
            // pair of chapters with ids 1 and 2 would pile up behind the first.
            core.show.chapters.clear();

            for (int id : { 1, 2 })
            {
                GM::Chapter chapter;
                chapter.id = id;
                chapter.name = "Part " + juce::String (id);
                // The chapters get words of their own so that a test can tell a look copied with
                // its words from one copied without them.
                chapter.title.words.set ("l1", "Typed " + juce::String (id));
                core.show.chapters.push_back (chapter);
            }

            // Stays one past the highest id given out above, 2.
            core.show.nextChapterId = 3;
            core.show.slides[0].chapter = 1;
            core.show.slides[1].chapter = 1;
            core.show.slides[2].chapter = 2;
        }

        // The pointer is dereferenced unchecked, so the id must be in the show: 1 or 2 after
        // showWithChapters(). Rebuilding the chapters invalidates the reference.
        GM::Chapter& chapter (int id) { return *GM::chapterById (core.show, id); }

        // Only for ids the table holds; tplById() gives null for others, as templateTitle() allows
        // for.
        static juce::String name (int tplId) { return GM::tplById (tplId)->name; }

        // The codes are a comma-separated list: "a,b" gives "a", and a list of a single code comes
        // back whole.
        static juce::String firstCode (const GM::TplInfo& info) { return info.codes.upToFirstOccurrenceOf (",", false, false); }

        /** A template title of its own, shown, on slide i. */
        void templateTitle (int i, int tplId, const juce::String& motion = "repeat")
        {
            auto& slide = core.show.slides[(size_t) i];
            // Mode 1 makes the slide use ownTitle, where mode 0 follows its chapter's look. In
            // titleVis, 1 shows the title and 2, used further down, hides it.
            slide.titleMode = 1;
            slide.titleVis = 1;
            slide.ownTitle.isTemplate = true;
            slide.ownTitle.templateId = tplId;
            slide.ownTitle.motion = motion;
            // An id outside the table is accepted on purpose: the title still becomes a template,
            // only without words. The test with id 999 relies on that.
            if (const auto* info = GM::tplById (tplId))
                slide.ownTitle.words.set (firstCode (*info), "Hello");
        }
    };

    TEST_F (AppCoreTemplates, ATemplateLandsOnTheLookTheSlideShowsOrGetsOneOfItsOwn)
    {
        struct Case
        {
            const char* what;
            int slide;
            int titleMode;
            bool chapterOn;
            // The end of the spoken line, after "ON ". Slides count from one there, so index 0
            // reads SLIDE 1.
            const char* label;
            bool onChapter;             // the chapter's look gets the template
            bool otherSlideShows;       // slide 1 shows its title afterwards
        };

        // Only the second row reaches the chapter, since slide 0 follows it and its titles are on.
        // In the other rows the slide has its own look already, or is given one. Slide 1 stays in
        // mode 0 throughout, so it shows a title exactly when chapter 1 is on, whichever slide got
        // the template.
        const std::vector<Case> cases {
            { "own look in a chapter",      0, 1, true,  "SLIDE 1",                            false, true },
            { "chapter's titles on",        0, 0, true,  "CHAPTER 1 - EVERY PICTURE OF IT",    true,  true },
            { "chapter's titles off",       0, 0, false, "SLIDE 1",                            false, false },
            { "no chapter",                 3, 0, false, "SLIDE 4",                            false, false },
        };

        const int tplId = 42;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            showWithChapters();
            // The fixture lives on across the rows, so the undo steps and spoken lines of the
            // previous row must go before this row's single step and single line can be counted.
            core.history().forget();
            said.clear();
            // Starts switched off so that the check below proves that applying a template switches
            // the show's titles on.
            core.show.titlesOn = false;
            chapter (1).on = c.chapterOn;
            // A mark on the chapter's look, to recognise a copy of it in the slide's own look
            // later.
            chapter (1).title.style = "lower";
            core.show.slides[(size_t) c.slide].titleMode = c.titleMode;

            core.applyTemplate (c.slide, tplId);

            EXPECT_EQ (said, juce::StringArray ("TEMPLATE 42  " + name (tplId).toUpperCase() + "  ON " + c.label));
            EXPECT_EQ (core.history().undoCount(), 1u);
            EXPECT_TRUE (core.show.titlesOn);
            EXPECT_TRUE (core.show.titleShown (c.slide));
            EXPECT_EQ (core.show.titleShown (1), c.otherSlideShows);

            const auto& slide = core.show.slides[(size_t) c.slide];
            // Taken by reference because the check on shownLook() compares addresses: an equal
            // copy would not prove which look the slide shows.
            const auto& look = c.onChapter ? chapter (1).title : slide.ownTitle;
            EXPECT_TRUE (look.isTemplate);
            EXPECT_EQ (look.templateId, tplId);
            EXPECT_EQ (GM::shownLook (core.show, c.slide), &look) << "the slide shows the look that got it";
            EXPECT_FALSE (chapter (2).title.isTemplate);

            if (c.onChapter)
            {
                EXPECT_TRUE (chapter (1).byPicture) << "every picture keeps its title, picture by picture";
                EXPECT_EQ (slide.titleMode, 0);
            }
            else
            {
                EXPECT_EQ (slide.titleMode, 1);
                EXPECT_FALSE (chapter (1).title.isTemplate);
            }

            // Only the third row comes here: slide 0 followed a chapter that was off, so its new
            // own look starts from the chapter's style "lower" but drops the typed "l1".
            if (c.slide == 0 && ! c.chapterOn)
            {
                EXPECT_EQ (slide.ownTitle.style, "lower") << "copied from the chapter's look";
                EXPECT_EQ (slide.ownTitle.words.size(), 0) << "without its words";
            }
        }
    }

    TEST_F (AppCoreTemplates, ATemplateAppliedInAScenesShowNamesTheScene)
    {
        showWithChapters();
        core.show.scenes = true;
        // With the chapter off, slide 2 would get a look of its own and the line would name the
        // slide instead of the scene.
        chapter (2).on = true;
        core.applyTemplate (2, 3);
        EXPECT_EQ (said, juce::StringArray ("TEMPLATE 3  " + name (3) + "  ON SCENE 2 - EVERY PICTURE OF IT"));
    }

    TEST_F (AppCoreTemplates, AMissingSlideOrTemplateChangesNothingAndSaysNothing)
    {
        showWithChapters();
        core.show.titlesOn = false;
        core.show.previewMode = true;   // drops go to the selected slide
        // A drop with no valid selection falls back on the slide on air, so that has to be invalid
        // too for the first two pairs to reach nothing.
        core.show.onAir = -1;

        // With four slides, -1 and 4 lie just outside the valid 0 to 3. The other three pairs have
        // a good slide and a template id that must be refused.
        for (const auto& [slide, tplId] : std::vector<std::pair<int, int>> { { -1, 1 }, { 4, 1 }, { 0, 0 }, { 0, 202 }, { 0, -3 } })
        {
            core.applyTemplate (slide, tplId);
            // Sends the drop to the same slide as the direct call, so both ways in are tried with
            // each pair.
            core.show.selected = slide;
            core.templateDropped (tplId);
        }

        EXPECT_TRUE (said.isEmpty());
        EXPECT_FALSE (core.history().canUndo());
        EXPECT_FALSE (core.show.titlesOn);
        EXPECT_FALSE (core.show.slides[0].ownTitle.isTemplate);
    }

    TEST_F (AppCoreTemplates, ADropGoesToTheSelectedSlideInPreviewModeElseToTheSlideOnAir)
    {
        struct Case { bool previewMode; int selected; int expected; };
        const std::vector<Case> cases {
            { true,  2,  2 },
            { false, 2,  1 },       // another slide selected: still the one on air
            { true,  -1, 1 },       // no valid selection in preview: the one on air
            { true,  9,  1 },
        };

        for (const auto& c : cases)
        {
            // Fresh slides for each row, or the template dropped in the row before would still be
            // there and count as a wrong landing.
            slides (4);
            core.show.onAir = 1;
            core.show.previewMode = c.previewMode;
            core.show.selected = c.selected;

            core.templateDropped (9);

            // Looks at all four slides, so a template that landed on a second slide as well would
            // also fail.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (core.show.slides[(size_t) i].ownTitle.isTemplate, i == c.expected)
                    << "preview " << c.previewMode << " selected " << c.selected << " slide " << i;
        }
    }

    TEST_F (AppCoreTemplates, TheTvFadesTheOldTitleAndPlaysTheNewOneWhenTheChangeIsOver)
    {
        slides (3);
        templateTitle (1, 12);
        goLiveHere();
        const auto* info = GM::tplById (12);

        core.goTo (1);
        // The fade goes out within goTo() itself, before a step is taken, while the new title is
        // only marked as pending.
        EXPECT_EQ (layer().calls, juce::StringArray ("fade"));
        EXPECT_TRUE (core.templatePending());
        EXPECT_TRUE (layer().isVisible());

        const auto changeEnds = core.tvWindow()->output.titleStartedAt();
        // Steps only while the next one would still end before the change does. With 0.1 s to go
        // it takes three steps, to 0.099 s, and stops, so the title must still be waiting at each
        // check.
        while (time + 0.033 < changeEnds)
        {
            step();
            ASSERT_EQ (layer().calls.size(), 1) << "played before the change was over";
        }

        // The first step can reach the end of the change; the second leaves room for rounding when
        // a step lands right on it.
        step();
        step();
        ASSERT_EQ (layer().calls.size(), 2);
        // The recorded call holds, in order, the id, the words as JSON, the template's still time,
        // the motion and its length.
        EXPECT_EQ (layer().calls[1], "play 12 {\"" + firstCode (*info)
                                         + "\": \"Hello\"} " + juce::String (info->stillAt) + " repeat " + juce::String (info->length))
            << "a look's own words are what it says";

        // On to a slide without a template title: the title fades, nothing waits.
        layer().calls.clear();
        core.goTo (2);
        EXPECT_EQ (layer().calls, juce::StringArray ("fade"));
        EXPECT_FALSE (core.templatePending());
    }

    TEST_F (AppCoreTemplates, ABlackoutFadesTheTitleAndLeavingItPlaysItAtOnceOrStill)
    {
        for (const auto* motion : { "alive", "still" })
        {
            SCOPED_TRACE (motion);
            slides (2);
            templateTitle (0, 7, motion);
            core.show.blackout = false;
            goLiveHere();

            // Makes a title pending, so that the blackout has to cancel it as well as fade what is
            // showing.
            core.holdTvTemplate();
            core.toggleBlackout();
            EXPECT_EQ (layer().calls, juce::StringArray ("fade"));
            EXPECT_FALSE (core.templatePending());

            layer().calls.clear();
            // No step follows before the checks: on leaving the blackout there is no change to
            // wait for, so the title starts within this call.
            core.toggleBlackout();
            ASSERT_EQ (layer().calls.size(), 1);

            if (juce::String (motion) == "still")
                EXPECT_EQ (layer().calls[0], "still 7");
            else
                EXPECT_TRUE (layer().calls[0].startsWith ("play 7 ") && layer().calls[0].contains (" alive ")) << layer().calls[0];

            EXPECT_FALSE (core.templatePending());
            // Closed so that the next motion goes live anew and the fade is again the first call
            // its layer records.
            core.closeTv();
        }
    }

    TEST_F (AppCoreTemplates, AnEditRestartsTheTitleOnTheTvWithoutAFade)
    {
        slides (2);
        templateTitle (0, 20, "still");
        goLiveHere();

        core.edited (true);
        // An edit reaches the TV a fifth of a second later: after 0.1 s nothing may have happened,
        // and after 0.3 s the title has been restarted by a lone "still", with no "fade" before
        // it.
        step (0.1);
        EXPECT_TRUE (layer().calls.isEmpty());
        step (0.2);
        EXPECT_EQ (layer().calls, juce::StringArray ("still 20"));
    }

    TEST_F (AppCoreTemplates, TheTvPlaysNothingWhenTheTitleIsNotShownOrNoTemplate)
    {
        struct Case { const char* what; std::function<void (GM::Show&)> change; };
        const std::vector<Case> cases {
            { "titles switched off",  [] (GM::Show& s) { s.titlesOn = false; } },
            { "title hidden",         [] (GM::Show& s) { s.slides[0].titleVis = 2; } },
            { "a built-in title",     [] (GM::Show& s) { s.slides[0].ownTitle.isTemplate = false; } },
            { "no slide on air",      [] (GM::Show& s) { s.onAir = 5; } },
            { "no slides",            [] (GM::Show& s) { s.slides.clear(); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            slides (2);
            templateTitle (0, 20);
            // Earlier rows leave onAir at 5 or the titles off, so both are put back before going
            // live; the row's one change comes only afterwards.
            core.show.onAir = 0;
            core.show.titlesOn = true;
            goLiveHere();
            c.change (core.show);

            // Makes a title pending first, so the check below shows that tvTemplate() also drops a
            // waiting title when there is nothing to play.
            core.holdTvTemplate();
            core.tvTemplate (false);
            EXPECT_EQ (layer().calls, juce::StringArray ("fade"));
            EXPECT_FALSE (core.templatePending());
            core.closeTv();
        }

        // A template id the table lacks stays silent, without a fade.
        slides (2);
        templateTitle (0, 999);
        goLiveHere();
        core.tvTemplate (false);
        EXPECT_TRUE (layer().calls.isEmpty());

        // Without a layer, or without a TV, nothing happens at all.
        core.tvWindow()->layer.reset();
        core.tvTemplate (true);
        EXPECT_FALSE (core.templatePending());
        core.closeTv();
        core.tvTemplate (true);
        EXPECT_FALSE (core.templatePending());
    }

    // Adds the control window that holds the gallery. An empty page name means that the side panel
    // shows no gallery.
    class AppCoreGallery : public AppCoreTemplates
    {
    protected:
        void SetUp() override
        {
            withControlWindow();
            window->side.onPageChanged = [this] { ++pageChanges; };
        }

        juce::String page() const { return window->side.page(); }

        int pageChanges = 0;
    };

    TEST_F (AppCoreGallery, TheStageButtonOpensAndClosesTheGalleryAndTakesOverTheTitlesTabs)
    {
        core.openTemplatesForPreview();
        EXPECT_EQ (page(), "gallery");
        EXPECT_EQ (pageChanges, 1);
        EXPECT_TRUE (core.galleryOpenForPreview());
        // The show has no slides yet, which is why the line asks for pictures; with slides, the
        // same button gives the other hint at the end of this test.
        EXPECT_EQ (said, juce::StringArray ("ADD PICTURES FIRST - THEN DRAG A TEMPLATE ONTO ONE"));

        core.openTemplatesForPreview();
        EXPECT_EQ (page(), "");
        EXPECT_EQ (pageChanges, 2);

        // Opened from the titles tab: the button takes it over.
        slides (2);
        templateTitle (1, 4);
        core.show.selected = 1;
        core.openTemplates();
        EXPECT_EQ (page(), "gallery");
        EXPECT_FALSE (core.galleryOpenForPreview());

        said.clear();
        // The gallery is open already, but for the titles tab. The button therefore keeps the page
        // and changes whom it serves, where a second press of its own would close it.
        core.openTemplatesForPreview();
        EXPECT_EQ (page(), "gallery");
        EXPECT_TRUE (core.galleryOpenForPreview());
        EXPECT_EQ (said, juce::StringArray ("CLICK A TEMPLATE, OR DRAG IT ONTO THE PICTURE"));
    }

    TEST_F (AppCoreGallery, APickInTheStagesGalleryAppliesAndKeepsItOpen)
    {
        slides (3);
        core.show.onAir = 2;
        core.openTemplatesForPreview();
        said.clear();

        // Both picks land on the slide on air, index 2, spoken as SLIDE 3. Each takes its own undo
        // step, though the second replaces the first.
        core.templatePicked (30);
        core.templatePicked (31);
        EXPECT_EQ (page(), "gallery");
        EXPECT_EQ (core.show.slides[2].ownTitle.templateId, 31);
        EXPECT_EQ (said, juce::StringArray ("TEMPLATE 30  " + name (30) + "  ON SLIDE 3",
                                            "TEMPLATE 31  " + name (31) + "  ON SLIDE 3"));
        EXPECT_EQ (core.history().undoCount(), 2u);
    }

    TEST_F (AppCoreGallery, APickInTheTitlesTabsGalleryChangesTheLookBeingEditedAndClosesIt)
    {
        showWithChapters();
        // Slide 2 follows chapter 2, so this also makes the chapter's look the one shown when the
        // slide is selected further down.
        chapter (2).on = true;

        // The open chapter's look.
        core.show.openChapter = 2;
        core.openTemplates();
        ASSERT_EQ (page(), "gallery");
        core.templatePicked (15);
        EXPECT_EQ (page(), "");
        EXPECT_TRUE (chapter (2).title.isTemplate);
        EXPECT_EQ (chapter (2).title.templateId, 15);
        EXPECT_EQ (said, juce::StringArray ("TEMPLATE 15  " + name (15)));
        EXPECT_EQ (core.history().undoCount(), 1u);

        // The selected slide's shown look, here its chapter's.
        core.show.openChapter = -1;
        // With no chapter open, the selected slide decides. Slide 2 shows its chapter's look, so
        // the pick changes chapter 2 again and not the slide's own title.
        core.show.selected = 2;
        core.openTemplates();
        said.clear();
        core.templatePicked (16);
        EXPECT_EQ (chapter (2).title.templateId, 16);
        EXPECT_EQ (core.history().undoCount(), 2u);

        // An id the table lacks: the look changes, nothing is said.
        core.openTemplates();
        said.clear();
        core.templatePicked (999);
        EXPECT_EQ (chapter (2).title.templateId, 999);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_EQ (page(), "");

        // Nothing to edit: no snapshot, no change, the gallery still closes.
        core.show.selected = 0;     // chapter 1 shows no titles
        // Set directly because openTemplates() refuses to open without a look to edit.
        window->side.setPage ("gallery");
        core.templatePicked (17);
        // The three steps are from the picks 15, 16 and 999; this last pick adds none, yet its
        // line is still spoken.
        EXPECT_EQ (core.history().undoCount(), 3u);
        EXPECT_EQ (page(), "");
        EXPECT_EQ (said, juce::StringArray ("TEMPLATE 17  " + name (17)));
    }

    TEST_F (AppCoreGallery, TheTitlesTabOpensNothingWithoutALookToEdit)
    {
        showWithChapters();

        core.show.openChapter = 7;      // no such chapter
        core.openTemplates();
        EXPECT_EQ (page(), "");

        core.show.openChapter = -1;
        core.show.selected = 0;         // its title is off
        core.openTemplates();
        EXPECT_EQ (page(), "");

        core.show.selected = 9;
        core.openTemplates();
        EXPECT_EQ (page(), "");
        // None of the three refusals may open the page even for a moment, which a look at the
        // final page alone would miss.
        EXPECT_EQ (pageChanges, 0);

        // A chapter's look opens even while the show's titles are off.
        core.show.titlesOn = false;
        // Chapter 1 is off here as well: an open chapter's look can be edited without being shown,
        // unlike a selected slide's.
        core.show.openChapter = 1;
        core.openTemplates();
        EXPECT_EQ (page(), "gallery");
    }

    // Uses the plain fixture, since the gallery's one creates a control window in SetUp().
    TEST_F (AppCoreTemplates, WithoutAControlWindowTheGalleryCommandsDoNothing)
    {
        slides (2);
        templateTitle (0, 4);
        core.openTemplatesForPreview();
        core.openTemplates();
        core.templatePicked (5);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_FALSE (core.galleryOpenForPreview());
        EXPECT_EQ (core.show.slides[0].ownTitle.templateId, 4);
        EXPECT_FALSE (core.history().canUndo());
    }
}
