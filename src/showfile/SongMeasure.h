#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <functional>
#include <vector>

// A song's length and the outline of its waveform, and fitting a saved part
// of a song (start, end, time it plays for) to the length the file really has.

namespace GM
{
    constexpr int songPeakCount = 1400;

    struct SongMeasure
    {
        double length = 0;              // seconds; 0 for an unreadable file
        std::vector<float> peaks;       // songPeakCount values 0..1, all 0 when unread
    };

    /** Reads the song once, in songPeakCount blocks, through the formats given.
        Gives up with what it has (length 0) when shouldStop says so. */
    SongMeasure measureSong (const juce::File& file, juce::AudioFormatManager& formats,
                             const std::function<bool()>& shouldStop = {});

    /** The peaks of one reader, songPeakCount levels of its first channel, scaled so the loudest is 1. */
    std::vector<float> peaksOf (juce::AudioFormatReader& reader, const std::function<bool()>& shouldStop = {});

    /** A part of a song: where it starts and ends and how long it plays, in seconds. */
    struct SongPart
    {
        double start = 0;
        double end = 0;
        double playFor = 0;
    };

    /** A saved part ({start, end or 0 for the song's end, plays-for or 0 for the
        whole part}) fitted to a song of `length` seconds: it starts inside the
        song, lasts at least 0.1 s where the song is that long, and never ends
        before it starts or after the song. */
    SongPart fitPart (const std::array<double, 3>& saved, double length);
}
