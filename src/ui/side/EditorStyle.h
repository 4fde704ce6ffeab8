#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** The look of the side panel's text editors: white on the card colour,
        yellow caret, selection and outline when focused; bold for one line,
        regular for several. */
    void styleSideEditor (juce::TextEditor& editor, float fontHeight, bool multiLine, int topIndent);

    /** A side panel tab's editor: the look above, indented 12 at the top for
        several lines and 10 for one, with no placeholder text. */
    void styleTabEditor (juce::TextEditor& editor, float fontHeight, bool multiLine);
}
