/*
 * Checks how a song file becomes a clip at the output's rate, and how the memory for it is
 * counted. decodeSong() reserves bytes from a shared budget, fills a clip in chunks and reports an
 * outcome. The clip gives its bytes back when its last owner lets go, so tests read the budget
 * after a result is gone or refused. Real sine files cover formats and resampling, a made-up
 * format supplies a very long song, and the last test looks at sample storage in Clip alone.
 */
#include "app/SongDecoder.h"
#include "platform/SongFormats.h"
#include "SongFiles.h"

#include <cmath>
#include <limits>

// Decoding song files into clips: every format at the rates songs come in,
// resampled to the output's rate with the right length and the right pitch.

using namespace GM;
using namespace GM::Test;

namespace
{
    struct SongDecoder : ::testing::Test
    {
        // Without registered formats no reader could be found, and each file would count as
        // unreadable.
        SongDecoder() { Platform::addSongFormats (formats); }

        DecodedSong decode (const juce::File& file, double rate, std::function<bool()> stop = {})
        {
            // Passes the budget held at the time of the call, so a test can put in a smaller one
            // and decode again.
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
            // The name joins extension and rate, as in "wav8000", so each combination gets its own
            // file in the shared folder.
            const auto file = makeSineSong (folder, extension + juce::String (fileRate), extension, fileRate, 2);
            for (const double outputRate : { 48000.0, 44100.0 })
            {
                SCOPED_TRACE ((extension + " at " + juce::String (fileRate) + " to " + juce::String (outputRate)).toStdString());
                // The result lives for one pass of the loop, so its clip is freed before the next
                // decode. The check after the loops relies on this.
                const auto result = decode (file, outputRate);
                ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
                const auto& clip = *result.clip;
                EXPECT_EQ (clip.sampleRate, outputRate);
                const auto buffer = clip.toFloat();

                const double seconds = (double) clip.frames() / outputRate;
                // A lossless 8 kHz file has 16000 frames, which must become exactly 88200 at 44.1
                // kHz, with no frame lost to rounding.
                if (extension == "wav" || extension == "flac")
                    EXPECT_EQ (clip.frames(), (int) (2 * outputRate)) << "exact for lossless files";
                else
                    EXPECT_NEAR (seconds, 2.0, 0.03);

                // One second from the middle: 440 rising crossings, both channels.
                const int from = (int) (0.5 * outputRate), to = (int) (1.5 * outputRate);
                // Frames copied without resampling would show here: a 44.1 kHz file taken as 48
                // kHz gives about 479 crossings.
                EXPECT_NEAR (risingCrossings (buffer, 0, from, to), 440, 1);
                EXPECT_NEAR (risingCrossings (buffer, 1, from, to), 440, 1);
                EXPECT_GT (buffer.getMagnitude (0, from, to - from), 0.05f);
                EXPECT_EQ (result.bytes, clipBytes (clip.frames()));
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
    const auto want = reference.clip->toFloat();
    const auto got = result.clip->toFloat();
    ASSERT_EQ (got.getNumSamples(), 48000);

    float worst = 0;
    // Leaves out 2000 frames, about 42 ms, at each end, where a resampling filter has neighbours
    // on one side only.
    for (int i = 2000; i < 46000; ++i)
        worst = std::max (worst, std::abs (got.getSample (0, i) - want.getSample (0, i)));
    const auto level = want.getMagnitude (0, 2000, 44000);
    // A delay of a single frame shifts a 440 Hz sine by about 0.058 radians, a difference near 6%
    // of its height, so even that fails the 1% limit.
    EXPECT_LT (worst, level * 0.01f) << "within 1% of the wave's height";
}

TEST_F (SongDecoder, OneChannelFileGivesBothChannelsTheSameSamples)
{
    // One rate equals the output's and the other needs resampling, so both ways through the
    // decoder have to fill the second channel.
    for (const int rate : { 48000, 8000 })
    {
        const auto file = makeSineSong (folder, "mono" + juce::String (rate), "flac", rate, 1, true);
        const auto result = decode (file, 48000.0);
        ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
        const auto buffer = result.clip->toFloat();
        // Two silent channels would also be equal, so the sine has to be there before the
        // comparison means anything.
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

    // Three ways to fail: content that is no song, a file of zero bytes, and a path where no file
    // exists. All give the same outcome and keep no memory.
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
    // Half of 2 * bytes - 2 is bytes - 1, one byte short of the song.
    EXPECT_EQ (result.outcome, DecodedSong::Outcome::tooLong);
    // The size is reported with the refusal too, so it is worked out from the file's length before
    // any memory is taken.
    EXPECT_EQ (result.bytes, bytes);
    EXPECT_EQ (budget->used(), 0);

    // Fits alone, but not beside what is already taken.
    budget = std::make_shared<ClipBudget> (2 * bytes);
    // Leaves bytes - 1 free. The song passes the limit of half the budget but misses the free room
    // by one byte, which gives the other outcome.
    ASSERT_TRUE (budget->reserve (bytes + 1));
    result = decode (file, 48000.0);
    EXPECT_EQ (result.outcome, DecodedSong::Outcome::noRoom);
    // A refused song must leave the reservations of others as they were.
    EXPECT_EQ (budget->used(), bytes + 1);
    budget->release (bytes + 1);

    // The same budget accepts the song once the room is free, which also shows that exactly half
    // is allowed.
    result = decode (file, 48000.0);
    ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
    EXPECT_EQ (budget->used(), bytes);
    result.clip.reset();
    EXPECT_EQ (budget->used(), 0);
}

TEST_F (SongDecoder, StopsBetweenChunksWhenAsked)
{
    const auto file = makeSineSong (folder, "long", "flac", 44100, 8);
    // The file's own rate and a different one, since copying and resampling both have to stop when
    // asked.
    for (const double rate : { 44100.0, 48000.0 })
    {
        int asked = 0;
        // Answers no twice and yes the third time, so the decode stops with a partly filled clip.
        // The song must be long enough to need at least three chunks.
        const auto result = decode (file, rate, [&] { return ++asked >= 3; });
        EXPECT_EQ (result.outcome, DecodedSong::Outcome::stopped);
        EXPECT_EQ (asked, 3) << "asked before each chunk";
        EXPECT_EQ (result.clip, nullptr);
        EXPECT_EQ (budget->used(), 0) << "the half-made clip gave its bytes back";
    }
}

namespace
{
    /** Files ending in ".steady" read as long stretches of one constant value,
        made up without decoding anything: a long song that costs no disk. */
    class SteadyFormat : public juce::AudioFormat
    {
    public:
        SteadyFormat (double rate, juce::int64 frames, float value)
            : juce::AudioFormat ("steady", ".steady"), rate (rate), frames (frames), value (value) {}

        juce::Array<int> getPossibleSampleRates() override { return { (int) rate }; }
        juce::Array<int> getPossibleBitDepths() override { return { 32 }; }
        bool canDoStereo() override { return true; }
        bool canDoMono() override { return true; }

        juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool deleteStreamIfOpeningFails) override
        {
            // The reader is built without a stream and could not free this one later, so it is
            // deleted here even though opening succeeds.
            if (deleteStreamIfOpeningFails)
                delete in;
            return new Reader (rate, frames, value);
        }

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                  const juce::StringPairArray&, int) override
        {
            return nullptr;
        }

    private:
        struct Reader : juce::AudioFormatReader
        {
            Reader (double r, juce::int64 n, float v) : juce::AudioFormatReader (nullptr, "steady"), value (v)
            {
                sampleRate = r;
                lengthInSamples = n;
                numChannels = 2;
                bitsPerSample = 32;
                // Tells callers that the sample buffers hold floats, which readSamples() relies on
                // when it casts the int pointers.
                usesFloatingPointData = true;
            }

            // The start position is ignored because all frames are alike. A null entry in dest is
            // a channel the caller does not want, so it is skipped.
            bool readSamples (int* const* dest, int channels, int offset, juce::int64, int n) override
            {
                for (int c = 0; c < channels; ++c)
                    if (dest[c] != nullptr)
                        std::fill_n (reinterpret_cast<float*> (dest[c]) + offset, n, value);
                return true;
            }

            float value;
        };

        double rate;
        juce::int64 frames;
        float value;
    };
}

TEST_F (SongDecoder, AnHourOfASongLongerThanThatFitsTheBudget)
{
    // 70 minutes at 48 kHz: the first hour is decoded, whole, within the default budget.
    constexpr double rate = 48000.0;
    // 172800000 frames. The file is made ten minutes longer, so a clip of exactly this length
    // shows the cut at one hour.
    constexpr auto hour = (juce::int64) (rate * 3600);
    juce::AudioFormatManager steady;
    // The manager takes ownership of the format and deletes it.
    steady.registerFormat (new SteadyFormat (rate, hour + (juce::int64) (rate * 600), 0.25f), true);
    const auto file = folder.file ("long.steady");
    // The file stays empty. It only has to exist so that it can be opened, and its extension
    // selects the format.
    ASSERT_TRUE (file.create());

    const auto result = decodeSong (steady, file, rate, budget, {});
    ASSERT_EQ (result.outcome, DecodedSong::Outcome::decoded);
    EXPECT_EQ (result.clip->frames(), hour);
    EXPECT_LE (result.bytes, budget->maxClip());
    for (const auto frame : { (juce::int64) 0, hour / 2, hour - 1 })
    {
        // 0.25 is exactly 8192 steps of 1/32768, so it survives 16-bit storage and can be compared
        // without a tolerance. The last frame shows that the clip is filled to its end.
        EXPECT_EQ (result.clip->left (frame), 0.25f) << "at " << frame;
        EXPECT_EQ (result.clip->right (frame), 0.25f) << "at " << frame;
    }
}

TEST (Clip, KeepsSamplesToTheNearest16BitStepWithinRange)
{
    struct Case { float in, out; };
    // One step is 1/32768. The highest stored value is 32767 steps, so 1.0 and 3.0 both end there,
    // while -1.0 fits exactly. 0.3 of a step rounds to 0 and 0.7 to one step, and a NaN becomes
    // silence.
    const Case cases[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { -1.0f, -1.0f }, { 1.0f, 32767.0f / 32768.0f }, { 3.0f, 32767.0f / 32768.0f },
        { -3.0f, -1.0f }, { 0.3f / 32768.0f, 0.0f }, { 0.7f / 32768.0f, 1.0f / 32768.0f },
        { -0.7f / 32768.0f, -1.0f / 32768.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    Clip clip;
    // The clip needs its size before store() can write into it.
    clip.setFrames (std::size (cases));
    for (size_t i = 0; i < std::size (cases); ++i)
        clip.store ((juce::int64) i, &cases[i].in, &cases[i].in, 1);
    // Reads back only after all frames are stored, so a store that spilled into a neighbouring
    // frame would be noticed.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (clip.left ((juce::int64) i), cases[i].out) << "from " << cases[i].in;
        EXPECT_EQ (clip.right ((juce::int64) i), cases[i].out) << "from " << cases[i].in;
    }
}
