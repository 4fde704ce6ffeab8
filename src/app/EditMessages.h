#pragma once

#include <juce_core/juce_core.h>

// The status lines of editing the slides: undo and redo, cut, copy and paste,
// duplicating and removing, and the pictures and logo put onto them.

namespace GM
{
    juce::String undoMessage();
    juce::String nothingToUndoMessage();
    juce::String redoMessage();
    juce::String nothingToRedoMessage();

    /** A command on the picked slides with none picked. */
    juce::String pickFirstMessage();

    /** Slides cut (or copied) to the clipboard, counted. */
    juce::String copiedMessage (size_t count, bool cut);

    /** A paste with an empty clipboard. */
    juce::String nothingCopiedMessage();

    /** Slides pasted, duplicated or removed, counted. */
    juce::String pastedMessage (size_t count);
    juce::String duplicatedMessage (size_t count);
    juce::String removedMessage (size_t count);

    /** A picture chosen for a slide's place that would not open. */
    juce::String pictureNotOpenedMessage();

    /** A logo file that would not open. */
    juce::String logoNotOpenedMessage();

    /** A new logo, which shows on every picture; moves: it is animated. */
    juce::String logoOnMessage (bool moves);
}
