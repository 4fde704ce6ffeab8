#include "platform/SongFormats.h"
#include "platform/FfmpegAudioFormat.h"

// JUCE's own readers take WAV, AIFF, FLAC and Ogg Vorbis; FFmpeg's take the
// rest and, registered last, whatever file of those four JUCE's refuse. MP3
// goes to FFmpeg rather than to JUCE's reader: FFmpeg drops the encoder's delay
// and padding, so a song starts on its first sample and its length is exact.

namespace GM::Platform
{
    void addSongFormats (juce::AudioFormatManager& formats)
    {
        formats.registerFormat (new juce::WavAudioFormat(), true);
        formats.registerFormat (new juce::AiffAudioFormat(), false);
        formats.registerFormat (new juce::FlacAudioFormat(), false);
        formats.registerFormat (new juce::OggVorbisAudioFormat(), false);
        formats.registerFormat (new FfmpegAudioFormat(), false);
    }
}
