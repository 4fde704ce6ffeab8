#pragma once

#include <juce_core/juce_core.h>

namespace GM
{
    /** How many of these media files are missing now (no plain file is
        there) although the show archive at target holds an entry of that
        file's name: writing over target would lose what those entries hold.
        0 when nothing is missing or target holds no readable entries. A
        target cut short counts with the entries that can still be read. */
    int mediaLostBySaving (const juce::File& target, const juce::Array<juce::File>& files);
}
