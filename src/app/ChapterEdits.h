#pragma once

#include "show/ChapterLookup.h"
#include "show/Show.h"
#include "show/ShowQueries.h"

#include <vector>

// The pure side of the chapter, title and template commands: moving and sorting chapters, and where a
// template lands. None of these sends a change message, takes an undo
// snapshot or touches the TV; the controller does that.

namespace GM
{
    /** The place a chapter moves to: `place` clamped to the chapter list; -1
        when there is no such chapter or it already stands there. */
    int chapterTarget (const Show& show, int chapterId, int place);

    /** Moves the chapter to that place in the list and regroups the slides;
        `follow` are further slide indexes that move with their slides. */
    void moveChapterTo (Show& show, int chapterId, int target, std::vector<int*> follow = {});

    /** Puts the chapters into the show order of their names and regroups the
        slides; `follow` as above. */
    void sortChaptersByName (Show& show, std::vector<int*> follow = {});

    /** Regroups the slides (Show::normalize); the indexes in `follow` move with
        their slides as the on-air, selected and picked ones do. */
    void normalizeFollowing (Show& show, std::vector<int*> follow);

    /** Puts template tplId on slide i's title, or on its chapter's when the
        chapter shows its titles on every picture; switches the slide's title
        and the show's titles on. Returns where it went ("SLIDE 3", or
        "CHAPTER 2 - EVERY PICTURE OF IT"); empty, changing nothing, for a
        slide or template that does not exist. */
    juce::String placeTemplate (Show& show, int slide, int tplId);

    /** Adds a chapter where the selection asks for one and returns its id: after
        the open chapter; else, for a selected slide inside its chapter's run
        with no pick, a split that takes the slide and the rest of the run (with
        the chapter's look but not its words); else after the selected slide's
        chapter; else after the last chapter. The picks are left alone. */
    int addChapterAtSelection (Show& show);

    /** Switches off the template of a chapter's look (chapterId >= 0) or of a
        slide's own look: the chapter shows no titles; the slide's title goes
        off, and when its chapter shows titles for all, the chapter turns to
        by-picture keeping what each other picture showed. False, changing
        nothing, when there is no such look. */
    bool removeTemplateFrom (Show& show, int chapterId, int slide);

    /** The look removeTemplateFrom works on: the chapter's (chapterId >= 0) or
        the slide's own; null when there is none. */
    const TextLook* lookToClear (const Show& show, int chapterId, int slide);

    /** Every chapter other than the open one takes the open chapter's titles
        switch and its look, while its words, its name and its by-picture switch stay its own.
        False (and nothing changed) when no chapter is open. */
    bool applySameTitleToAll (Show& show);
}
