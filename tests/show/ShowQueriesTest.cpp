#include "show/ShowQueries.h"

#include <gtest/gtest.h>

#include <utility>

// The show's queries the TITLES tab asks: the chapter and the look it works
// on (the look a slide shows, when no chapter is open).

namespace
{
    GM::Chapter chapter (int id, const juce::String& name, bool on)
    {
        GM::Chapter c;
        c.id = id;
        c.name = name;
        c.on = on;
        return c;
    }

    /** Two chapters (ids 4, titles on, and 7, titles off) of two pictures
        each after a picture without one; picture 2 has a look of its own. */
    void makeTitled (GM::Show& show)
    {
        show.chapters = { chapter (4, "Opening", true), chapter (7, "Finale", false) };

        show.slides.emplace_back();
        for (int id : { 4, 4, 7, 7 })
        {
            show.slides.emplace_back();
            show.slides.back().chapter = id;
        }

        show.slides[2].titleMode = 1;
    }

    /** Names the look: "chapter 4", "own 2" or "none". */
    juce::String lookName (const GM::Show& show, const GM::TextLook* look)
    {
        for (auto& ch : show.chapters)
            if (look == &ch.title)
                return "chapter " + juce::String (ch.id);

        for (size_t i = 0; i < show.slides.size(); ++i)
            if (look == &show.slides[i].ownTitle)
                return "own " + juce::String ((int) i);

        return look == nullptr ? "none" : "another look";
    }

    TEST (ShowQueries, TheChapterAndLookTheTitlesTabWorksOn)
    {
        struct Case
        {
            const char* what;
            int openChapter, selected, onAir;
            int chapterInView;      // id, -1 for none
            const char* look;       // "chapter 4", "own 2", "none"
        };

        const Case cases[] = {
            { "selected picture of a chapter with titles on", -1, 1, 0, 4, "chapter 4" },
            { "selected picture with its own look", -1, 2, 0, 4, "own 2" },
            { "selected picture of a chapter with titles off", -1, 3, 0, 7, "none" },
            { "a picture without chapter and no title set", -1, 0, 0, -1, "none" },
            { "no valid selection", -1, 9, 0, -1, "none" },
            { "open chapter, slide on air inside it", 7, 0, 4, 7, "chapter 7" },
            { "open chapter, slide on air outside it", 7, 1, 1, 7, "chapter 7" },
            { "open chapter wins over the selection", 4, 3, -1, 4, "chapter 4" },
            { "open chapter that does not exist", 12, 1, 1, -1, "none" },
        };

        GM::Show show;
        makeTitled (show);

        for (const auto& c : cases)
        {
            show.openChapter = c.openChapter;
            show.selected = c.selected;
            show.onAir = c.onAir;

            const auto* inView = GM::chapterInView (show);
            EXPECT_EQ (inView != nullptr ? inView->id : -1, c.chapterInView) << c.what;
            EXPECT_EQ (lookName (show, GM::editedLook (show)), juce::String (c.look)) << c.what;

            // The writable forms find the same chapter and look.
            EXPECT_EQ (GM::chapterInView (std::as_const (show)), GM::chapterInView (show)) << c.what;
            EXPECT_EQ (GM::editedLook (std::as_const (show)), GM::editedLook (show)) << c.what;
        }
    }
}
