#pragma once

#include "show/Show.h"

// Questions the views and the edits ask of the show: the title look a slide
// shows, what the TITLES tab works on, and the words a title template takes.
// Each writable form finds the same thing as its const form, for an edit.

namespace GM
{
    /** The title look slide i shows: null unless the slide exists and its
        title is switched on (the show-wide titles switch plays no part); then
        Show::titleLook, its own look in title mode 1, else its chapter's. */
    const TextLook* shownLook (const Show& show, int slide);
    TextLook* shownLook (Show& show, int slide);

    /** The chapter the TITLES tab works on: the open one, else the selected
        slide's; null when there is none. */
    const Chapter* chapterInView (const Show& show);
    Chapter* chapterInView (Show& show);

    /** The title look the TITLES tab edits: the open chapter's, or else the
        look the selected slide shows (shownLook); null otherwise. */
    const TextLook* editedLook (const Show& show);
    TextLook* editedLook (Show& show);

    /** The word codes a title template takes, in its order; none for an unknown template. */
    juce::StringArray templateWordCodes (int templateId);
}
