#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace GM::Platform
{
    /** Reads songs through FFmpeg's libraries: MP3, AAC (raw or in MP4/M4A),
        ALAC, CAF, AIFC and .wave files, and whatever WAV, AIFF, FLAC or Ogg file
        JUCE's own readers refuse (Opus, ADPCM, compressed AIFC and the like),
        when it is registered after them. Readers decode as 32-bit float at the
        file's own rate, seek to any sample, and share nothing between them, so
        each may live on its own thread. Writing is not offered. */
    class FfmpegAudioFormat final : public juce::AudioFormat
    {
    public:
        FfmpegAudioFormat();

        juce::Array<int> getPossibleSampleRates() override { return {}; }
        juce::Array<int> getPossibleBitDepths() override { return {}; }
        bool canDoStereo() override { return true; }
        bool canDoMono() override { return true; }
        bool isCompressed() override { return true; }

        juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                                  bool deleteStreamIfOpeningFails) override;

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                  const juce::StringPairArray&, int) override
        {
            return nullptr;
        }
        using juce::AudioFormat::createWriterFor;
    };
}
