#include "app/SongDecoder.h"
#include "platform/SongFormats.h"
#include "SongFiles.h"

// Decoding song files into clips: every format at the rates songs come in,
// resampled to the output's rate with the right length and the right pitch.

using namespace GM;
using namespace GM::Test;

namespace
{
    struct SongDecoder : ::testing::Test
    {
        SongDecoder() { Platform::addSongFormats (formats); }

        DecodedSong decode (const juce::File& file, double rate, std::function<bool()> stop = {})
        {
            return decodeSong (formats, file, rate, budget, stop);
        }

        TempFolder folder;
        juce::AudioFormatManager formats;
        std::shared_ptr<ClipBudget> budget = std::make_shared<ClipBudget>();
    };
}

TEST_F (SongDecoder, EveryFormatAndRateGivesTheRightLengthAndPitch)
{
    // Lossy codecs may pad or trim a little at the ends; the pitch is counted
    // over the middle of the song, where every codec holds the sine.
    for (const juce::String extension : { "wav", "flac", "mp3", "m4a" })
    {
        for (const int fileRate : { 8000, 44100, 48000 })
        {
            const auto file = makeSineSong (folder, extension + juce::String (fileRate), extension, fileRate, 2);
            for (const double outputRate : { 48000.0, 44100.0 })
            {
                SCOPED_TRACE ((extension + " at " + juce::String (fileRate) + " to " + juce::String (outputRate)).toStdString());
                const auto result = decode (file, outputRate);
                ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
                const auto& clip = *result.clip;
                EXPECT_EQ (clip.sampleRate, outputRate);
                ASSERT_EQ (clip.buffer.getNumChannels(), 2);

                const double seconds = clip.buffer.getNumSamples() / outputRate;
                if (extension == "wav" || extension == "flac")
                    EXPECT_EQ (clip.buffer.getNumSamples(), (int) (2 * outputRate)) << "exact for lossless files";
                else
                    EXPECT_NEAR (seconds, 2.0, 0.03);

                // One second from the middle: 440 rising crossings, both channels.
                const int from = (int) (0.5 * outputRate), to = (int) (1.5 * outputRate);
                EXPECT_NEAR (risingCrossings (clip.buffer, 0, from, to), 440, 1);
                EXPECT_NEAR (risingCrossings (clip.buffer, 1, from, to), 440, 1);
                EXPECT_GT (clip.buffer.getMagnitude (0, from, to - from), 0.05f);
                EXPECT_EQ (result.bytes, clipBytes (clip.buffer.getNumSamples()));
            }
        }
    }
    EXPECT_EQ (budget->used(), 0) << "every clip gave its bytes back";
}

TEST_F (SongDecoder, ResampledSineKeepsItsLevelAndPhase)
{
    // The same sine made at 44.1 kHz and at 48 kHz: resampled to 48 kHz, the first
    // must match the second sample by sample. A resampler that delays, drops or
    // attenuates shows here.
    const auto reference = decode (makeSineSong (folder, "at48", "wav", 48000, 1), 48000.0);
    const auto result = decode (makeSineSong (folder, "at44", "wav", 44100, 1), 48000.0);
    ASSERT_EQ (reference.outcome, DecodedSong::Outcome::decoded);
    ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
    const auto& want = reference.clip->buffer;
    const auto& got = result.clip->buffer;
    ASSERT_EQ (got.getNumSamples(), 48000);

    float worst = 0;
    for (int i = 2000; i < 46000; ++i)
        worst = std::max (worst, std::abs (got.getSample (0, i) - want.getSample (0, i)));
    const auto level = want.getMagnitude (0, 2000, 44000);
    EXPECT_LT (worst, level * 0.01f) << "within 1% of the wave's height";
}

TEST_F (SongDecoder, OneChannelFileGivesBothChannelsTheSameSamples)
{
    for (const int rate : { 48000, 8000 })
    {
        const auto file = makeSineSong (folder, "mono" + juce::String (rate), "flac", rate, 1, true);
        const auto result = decode (file, 48000.0);
        ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
        const auto& buffer = result.clip->buffer;
        EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.1f);
        for (int i = 0; i < buffer.getNumSamples(); i += 7)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << "at " << i;
    }
}

TEST_F (SongDecoder, UnreadableFilesGiveNoClip)
{
    const auto noise = folder.file ("noise.mp3");
    ASSERT_TRUE (writeNoise (noise, 4000, 3));
    const auto empty = folder.file ("empty.wav");
    ASSERT_TRUE (empty.create());

    for (const auto& file : { noise, empty, folder.file ("missing.flac") })
    {
        const auto result = decode (file, 48000.0);
        EXPECT_EQ (result.outcome, DecodedSong::Outcome::unreadable) << file.getFileName();
        EXPECT_EQ (result.clip, nullptr);
    }
    EXPECT_EQ (budget->used(), 0);
}

TEST_F (SongDecoder, SongsBeyondTheBudgetAreRefusedBeforeAnythingIsAllocated)
{
    const auto file = makeSineSong (folder, "two", "wav", 48000, 2);
    const auto bytes = clipBytes (96000);

    // Half the budget is the most one song may take.
    budget = std::make_shared<ClipBudget> (2 * bytes - 2);
    auto result = decode (file, 48000.0);
    EXPECT_EQ (result.outcome, DecodedSong::Outcome::tooLong);
    EXPECT_EQ (result.bytes, bytes);
    EXPECT_EQ (budget->used(), 0);

    // Fits alone, but not beside what is already taken.
    budget = std::make_shared<ClipBudget> (2 * bytes);
    ASSERT_TRUE (budget->reserve (bytes + 1));
    result = decode (file, 48000.0);
    EXPECT_EQ (result.outcome, DecodedSong::Outcome::noRoom);
    EXPECT_EQ (budget->used(), bytes + 1);
    budget->release (bytes + 1);

    result = decode (file, 48000.0);
    ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
    EXPECT_EQ (budget->used(), bytes);
    result.clip.reset();
    EXPECT_EQ (budget->used(), 0);
}

TEST_F (SongDecoder, StopsBetweenChunksWhenAsked)
{
    const auto file = makeSineSong (folder, "long", "flac", 44100, 8);
    for (const double rate : { 44100.0, 48000.0 })
    {
        int asked = 0;
        const auto result = decode (file, rate, [&] { return ++asked >= 3; });
        EXPECT_EQ (result.outcome, DecodedSong::Outcome::stopped);
        EXPECT_EQ (asked, 3) << "asked before each chunk";
        EXPECT_EQ (result.clip, nullptr);
        EXPECT_EQ (budget->used(), 0) << "the half-made clip gave its bytes back";
    }
}
