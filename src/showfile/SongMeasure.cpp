/*
 * Turns an audio file into a length and a waveform outline, and fits a saved start, end and play
 * time to such a length. measureSong opens the file and hands its reader to peaksOf, which reads
 * it block by block and asks shouldStop before each one. A length of 0 tells the caller that
 * reading failed or was stopped. fitPart works on numbers alone.
 */
#include "showfile/SongMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace GM
{
    namespace
    {
        constexpr double shortestPart = 0.1;

        double finiteOrZero (double v)
        {
            return std::isfinite (v) ? v : 0.0;
        }
    }

    std::vector<float> peaksOf (juce::AudioFormatReader& reader, const std::function<bool()>& shouldStop)
    {
        std::vector<float> peaks ((size_t) songPeakCount, 0.0f);
        const auto samples = std::max<juce::int64> (0, reader.lengthInSamples);
        // Whole division can leave a short tail unread: 480000 samples give blocks of 342, so
        // 478800 are read. Below 1400 samples the block is 1 and the later ones lie past the end.
        const auto block = std::max<juce::int64> (1, samples / songPeakCount);
        const int channels = std::min (2, (int) reader.numChannels);
        if (channels < 1)
            return peaks;

        juce::Range<float> levels[2];
        for (int i = 0; i < songPeakCount; ++i)
        {
            if (shouldStop && shouldStop())
                break;
            levels[0] = levels[1] = {};   // a failed read leaves them as they were
            reader.readMaxLevels (i * block, block, levels, channels);
            const auto& first = levels[0];
            const float peak = std::max (std::abs (first.getStart()), std::abs (first.getEnd()));
            peaks[(size_t) i] = std::isfinite (peak) ? peak : 0.0f;
        }

        // The floor keeps a silent song from dividing by zero.
        const float loudest = std::max (0.0001f, *std::max_element (peaks.begin(), peaks.end()));
        for (auto& p : peaks)
            p /= loudest;
        return peaks;
    }

    SongMeasure measureSong (const juce::File& file, juce::AudioFormatManager& formats,
                             const std::function<bool()>& shouldStop)
    {
        SongMeasure measure;
        measure.peaks.assign ((size_t) songPeakCount, 0.0f);
        std::unique_ptr<juce::AudioFormatReader> reader (file.existsAsFile() ? formats.createReaderFor (file) : nullptr);
        if (reader == nullptr || ! (reader->sampleRate > 0) || reader->lengthInSamples <= 0)
            return measure;

        measure.peaks = peaksOf (*reader, shouldStop);
        // peaksOf does not tell whether it stopped early, so the question is put again and a
        // partial outline dropped. shouldStop must go on answering true once it has.
        if (shouldStop && shouldStop())
        {
            measure.peaks.assign ((size_t) songPeakCount, 0.0f);
            return measure;
        }
        measure.length = (double) reader->lengthInSamples / reader->sampleRate;
        return measure;
    }

    SongPart fitPart (const std::array<double, 3>& saved, double length)
    {
        const double savedStart = finiteOrZero (saved[0]);
        const double savedEnd = finiteOrZero (saved[1]);
        const double savedFor = finiteOrZero (saved[2]);

        // The start stays far enough from the end for the shortest part to fit.
        const double latestStart = std::max (0.0, length - shortestPart);
        SongPart part;
        part.start = savedStart < 0 ? 0.0 : std::min (savedStart, latestStart);
        const double wanted = savedEnd > 0 ? savedEnd : length;
        // In a 200 s song {30, 20, 0} gives 30 to 30.1, since 20 lies before the start; a 0.05 s
        // song ends at 0.05.
        part.end = wanted < part.start + shortestPart ? std::min (part.start + shortestPart, length)
                                                      : std::min (wanted, length);
        part.playFor = savedFor > 0 ? savedFor : std::max (part.end - part.start, shortestPart);
        return part;
    }
}
