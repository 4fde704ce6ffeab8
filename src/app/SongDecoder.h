#pragma once

#include "app/ClipCache.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace GM
{
    /** What decoding a song gave. */
    struct DecodedSong
    {
        enum class Outcome
        {
            decoded,        // clip holds the song
            unreadable,     // no reader took the file, or it has no length or rate
            tooLong,        // larger than the budget takes for one song
            noRoom,         // would fit alone, but the budget is taken by other songs
            stopped         // the job was asked to stop
        };

        Outcome outcome = Outcome::unreadable;
        std::shared_ptr<const Clip> clip;
        juce::int64 bytes = 0;      // the clip's size, also when it did not fit
    };

    /** The most of a file that is decoded, from its start. */
    constexpr double maxSongSeconds = 3600.0;

    /** Decodes a song file into a clip at `targetRate`: at most its first hour, two
        channels (a one-channel file gives both the same samples), resampled with a
        windowed-sinc resampler when the file's rate differs by half a hertz or more.
        The clip's bytes are reserved from the budget before they are allocated. Reads
        in chunks and asks `shouldStop` between them. Any thread; touches only the
        format manager (to make a reader) and its own buffers. */
    DecodedSong decodeSong (juce::AudioFormatManager& formats, const juce::File& file, double targetRate,
                            const std::shared_ptr<ClipBudget>& budget, const std::function<bool()>& shouldStop);
}
