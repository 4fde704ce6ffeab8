/*
 * Makes real songs and videos with FFmpeg, then in each round writes a mutated copy of one, tries
 * to open it, and deletes it again. The round number seeds the generator that picks the mutation
 * and, for songs, the places to read. A refused file is no failure; the counts at the end make
 * sure that enough copies opened for the rounds to mean something.
 */
#include "platform/Platform.h"
#include "platform/SongFormats.h"
#include "MediaMaker.h"

#include <gtest/gtest.h>

#include <cmath>

// Mutated copies of real songs and videos (bytes flipped, cut short, spans
// overwritten, sizes and counts set to extremes) must open and read without a
// fault: under AddressSanitizer this shows what the readers do with them. The
// mutations come from fixed seeds, so a failing round can be run again.

namespace
{
    using GM::Test::Output;

    // Rounds take the seed files in turn: 240 over twelve songs gives each 20 mutations, and 160
    // over ten videos gives each 16.
    constexpr int songRounds = 240;
    constexpr int videoRounds = 160;

    // Works on a copy and applies one of five kinds of damage, picked at random. The original must
    // not be empty, since the random positions need a size above zero.
    juce::MemoryBlock mutate (const juce::MemoryBlock& original, juce::Random& random)
    {
        juce::MemoryBlock data (original);
        auto* bytes = static_cast<juce::uint8*> (data.getData());
        const int size = (int) data.getSize();
        // The first 4096 bytes stand for the headers; a shorter file counts as header throughout.
        const int head = std::min (size, 4096);

        switch (random.nextInt (5))
        {
            case 0:     // bytes flipped anywhere
                for (int n = 1 + random.nextInt (16); --n >= 0;)
                    bytes[random.nextInt (size)] ^= (juce::uint8) (1 + random.nextInt (255));
                break;
            case 1:     // cut short
                // The new length runs from zero to one less than the old, so the copy is always
                // shorter and may be empty.
                data.setSize ((size_t) random.nextInt (size));
                break;
            case 2:     // a span overwritten
            {
                const int start = random.nextInt (size);
                // The span has up to 256 bytes but ends with the file: starting 10 bytes before
                // the end, it is at most 10 long.
                const int length = std::min (1 + random.nextInt (256), size - start);
                random.fillBitsRandomly (bytes + start, (size_t) length);
                break;
            }
            case 3:     // bytes flipped among the headers
                for (int n = 1 + random.nextInt (8); --n >= 0;)
                    bytes[random.nextInt (head)] ^= (juce::uint8) (1 + random.nextInt (255));
                break;
            default:    // a size, count or time set to an extreme, near either end
            {
                const juce::uint32 extremes[] = { 0xffffffffu, 0x7fffffffu, 0x80000000u, 0, 0x10000u, 0xffffu };
                const auto value = extremes[random.nextInt (juce::numElementsInArray (extremes))];
                // For a file of 100000 bytes the place is 0 to 4091 at the front or 95901 to 99996
                // at the back, so all four bytes fit. The maximum keeps the place valid in very
                // short files.
                const int at = random.nextBool() ? random.nextInt (std::max (1, head - 4))
                                                 : std::max (0, size - 4 - random.nextInt (head));
                // The byte order is drawn again for each byte, so the value can land
                // little-endian, big-endian or mixed. The second condition stops at the end of
                // files shorter than four bytes.
                for (int i = 0; i < 4 && at + i < size; ++i)
                    bytes[at + i] = (juce::uint8) (value >> (8 * (random.nextBool() ? i : 3 - i)));
                break;
            }
        }
        return data;
    }

    /** Reads a song the ways playback does: straight on from the start, and at random places. */
    void readSong (juce::AudioFormatReader& reader, juce::Random& random, bool checkValues)
    {
        // A damaged header can claim any rate, so one that is not positive or reaches a million is
        // replaced by 44100 before it sets how much to read.
        const auto rate = reader.sampleRate > 0 && reader.sampleRate < 1.0e6 ? reader.sampleRate : 44100.0;
        // At most three seconds are read: 132300 samples at 44100, which is 32 full blocks and a
        // last one of 1228. A length of zero or less gives no blocks.
        const auto straight = std::min<juce::int64> (reader.lengthInSamples, (juce::int64) (rate * 3));
        juce::AudioBuffer<float> buffer (2, 4096);

        // Looks for infinities and NaN in the part just read. A failed ASSERT leaves only this
        // lambda, so the reading goes on.
        auto check = [&] (int n)
        {
            if (! checkValues)
                return;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "sample " << i;
        };

        for (juce::int64 at = 0; at < straight; at += 4096)
        {
            const int n = (int) std::min<juce::int64> (4096, straight - at);
            reader.read (&buffer, 0, n, at, true, true);
            check (n);
        }
        // Jumps to four random places, if the song has a length at all. A place near the end asks
        // for samples beyond it, which a reader must cope with.
        for (int i = 0; i < 4 && reader.lengthInSamples > 0; ++i)
        {
            const auto at = (juce::int64) (random.nextDouble() * (double) reader.lengthInSamples);
            reader.read (&buffer, 0, 2000, at, true, true);
            check (2000);
        }
    }

    // Holds the unmutated files. An index into files and the same index into bytes belong to one
    // seed, so both must grow together.
    struct Seeds
    {
        GM::Test::TempFolder temp;
        std::vector<juce::File> files;
        std::vector<juce::MemoryBlock> bytes;

        // Returns FFmpeg's problem as text, or an empty string on success; files are recorded only
        // when the whole run worked.
        juce::String make (const juce::String& inputs, const std::vector<Output>& outputs)
        {
            if (auto problem = GM::Test::makeWithFfmpeg (inputs, outputs); problem.isNotEmpty())
                return problem;
            for (const auto& output : outputs)
            {
                files.push_back (output.file);
                bytes.emplace_back();
                output.file.loadFileAsData (bytes.back());
            }
            return {};
        }

        /** A mutated copy of seed i, under the seed's own extension. */
        juce::File mutated (size_t i, juce::Random& random, int round) const
        {
            // Keeping the extension matters where a reader is picked by file name; round 13 of an
            // MP3 seed would be "round13.mp3".
            const auto file = temp.file ("round" + juce::String (round) + files[i].getFileExtension());
            const auto data = mutate (bytes[i], random);
            file.replaceWithData (data.getData(), data.getSize());
            return file;
        }
    };

    TEST (MediaFuzz, MutatedSongsOpenAndReadWithoutFault)
    {
        Seeds seeds;
        const auto f = [&] (const char* name) { return seeds.temp.file (name); };
        // Comparing with an empty string makes a failure print the problem itself. The seeds
        // differ in container and codec, and some share an extension, such as the two .ogg and two
        // .wav files.
        ASSERT_EQ (seeds.make (GM::Test::sineInput (44100, 2), {
                       { "-ac 2 -c:a libmp3lame", f ("song.mp3") },
                       { "-ac 2 -c:a aac", f ("song.m4a") },
                       { "-ac 2 -c:a aac", f ("song.aac") },
                       { "-ac 2 -c:a alac", f ("song.caf") },
                       { "-ac 2 -c:a alac -f ipod", f ("song.alac") },
                       { "-ac 2 -c:a libopus", f ("opus.ogg") },
                       { "-ac 2 -c:a libvorbis", f ("song.ogg") },
                       { "-ac 2", f ("song.flac") },
                       { "-ac 2", f ("song.wav") },
                       { "-ac 2 -c:a adpcm_ima_wav", f ("adpcm.wav") },
                       { "-ac 2 -c:a pcm_s16le -f aiff", f ("song.aifc") },
                       { "-ac 2", f ("song.aiff") } }), "");

        juce::AudioFormatManager formats;
        GM::Platform::addSongFormats (formats);
        int opened = 0;
        for (int round = 0; round < songRounds; ++round)
        {
            juce::Random random (1000 + round);
            // The remainder walks through the seeds: with twelve songs, round 13 takes index 1,
            // song.m4a.
            const auto seed = (size_t) round % seeds.files.size();
            SCOPED_TRACE ("round " + juce::String (round) + " from " + seeds.files[seed].getFileName());
            const auto file = seeds.mutated (seed, random, round);

            // The caller owns the new reader, and null means that no format would open the file,
            // which is a fair answer to damage.
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            if (reader != nullptr)
            {
                ++opened;
                // Sample values are checked only for the reader with this format name; what other
                // readers give is read but not judged.
                readSong (*reader, random, reader->getFormatName() == "FFmpeg audio file");
            }
            file.deleteFile();
        }
        // Most mutations leave a song that still opens: the rounds did read audio.
        EXPECT_GT (opened, songRounds / 2);
    }

    TEST (MediaFuzz, MutatedVideosOpenWithoutFault)
    {
        Seeds seeds;
        const auto f = [&] (const char* name) { return seeds.temp.file (name); };
        ASSERT_EQ (seeds.make ("-f lavfi -i testsrc=s=96x64:d=1:r=25 -f lavfi -i sine=frequency=440:duration=1", {
                       { "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac", f ("clip.mp4") },
                       { "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le", f ("clip.mov") },
                       { "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a libvorbis", f ("clip.mkv") },
                       { "-map 0:v -c:v libvpx", f ("clip.webm") },
                       { "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le", f ("clip.avi") },
                       { "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac -f mpegts", f ("clip.mts") },
                       { "-map 0:v -c:v mpeg2video -f mpeg", f ("clip.mpg") },
                       { "-map 0:v -c:v wmv2", f ("clip.wmv") },
                       { "-map 0:v -c:v flv", f ("clip.flv") },
                       { "-map 0:v -c:v mpeg2video", f ("clip.mxf") } }), "");

        int opened = 0;
        for (int round = 0; round < videoRounds; ++round)
        {
            // Starts at 5000, apart from the songs' 1000 to 1239, so the two tests share no seed.
            juce::Random random (5000 + round);
            const auto seed = (size_t) round % seeds.files.size();
            SCOPED_TRACE ("round " + juce::String (round) + " from " + seeds.files[seed].getFileName());
            const auto file = seeds.mutated (seed, random, round);

            const auto info = GM::Platform::openVideo (file);
            if (info.ok)
            {
                ++opened;
                // A video that reports success must have a usable length, an opaque poster and no
                // more than 8192 x 4608 poster pixels, whatever sizes or times the damaged file
                // claims.
                EXPECT_TRUE (std::isfinite (info.duration) && info.duration > 0);
                EXPECT_EQ (info.poster.getFormat(), juce::Image::RGB);
                EXPECT_LE ((juce::int64) info.poster.getWidth() * info.poster.getHeight(), 8192LL * 4608);
            }
            file.deleteFile();
        }
        // More than 53 of the 160 rounds must open, a lower share than the half asked of songs.
        EXPECT_GT (opened, videoRounds / 3);
    }
}
