/*
 * Encodes a sine with ffmpeg at run time and reads it back through a format manager filled by
 * addSongFormats. One table drives both the encoding and the checks of reader, rate, channels,
 * length and sound, so another format is one more row. Further tests read a song from the middle
 * of a memory stream, expect no reader for broken, foreign or playlist files, and play songs cut
 * in half. An empty string from makeWithFfmpeg means success; every test that encodes asserts it
 * first, as nothing after it makes sense without the files.
 */
#include "platform/SongFormats.h"
#include "MediaMaker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using GM::Test::makeWithFfmpeg;
    using GM::Test::sineInput;

    // The name a reader must report when JUCE's own formats do not take the file. A row fails if
    // the wrong format opens it, even when the sound is right.
    constexpr const char* ffmpegReader = "FFmpeg audio file";

    // One row: how to encode the file, and what its reader must say about it.
    struct Song
    {
        const char* file;
        const char* options;        // ffmpeg's output options, besides the rate
        int rate;
        int channels;
        // Zero demands exactly one second, 44100 samples at 44100 Hz, so any delay or padding the
        // encoder added must already be trimmed by the reader.
        int lengthSlack;            // samples the length may differ from one second
        const char* reader;         // the format that must read it
    };

    // Every song extension the program takes, and what JUCE's own readers refuse.
    const Song songs[] = {
        { "song.mp3",   "-ac 2 -c:a libmp3lame",                    44100, 2, 0,    ffmpegReader },
        { "mono48.mp3", "-c:a libmp3lame",                          48000, 1, 0,    ffmpegReader },
        { "cover.mp3",  "-map 1:v -frames:v 1 -c:v mjpeg -disposition:v attached_pic -id3v2_version 3 "
                        "-ac 2 -c:a libmp3lame",
                                                                    44100, 2, 0,    ffmpegReader },
        { "song.m4a",   "-ac 2 -c:a aac",                           44100, 2, 0,    ffmpegReader },
        // Raw AAC keeps the encoder's delay and padding: nothing in the file says how long they are.
        { "song.aac",   "-ac 2 -c:a aac",                           44100, 2, 2048, ffmpegReader },
        { "song.alac",  "-ac 2 -c:a alac -f ipod",                  44100, 2, 0,    ffmpegReader },
        { "song.caf",   "-ac 2 -c:a alac",                          44100, 2, 0,    ffmpegReader },
        { "song.wav",   "-ac 2",                                    44100, 2, 0,    "WAV file" },
        { "song.wave",  "-ac 2 -f wav",                             44100, 2, 0,    ffmpegReader },
        // ADPCM comes in whole blocks of 1017 samples.
        { "adpcm.wav",  "-ac 2 -c:a adpcm_ima_wav",                 44100, 2, 1017, ffmpegReader },
        { "song.aif",   "-ac 2",                                    44100, 2, 0,    "AIFF file" },
        { "song.aiff",  "-ac 1",                                    22050, 1, 0,    "AIFF file" },
        { "song.aifc",  "-ac 2 -c:a pcm_s16le -f aiff",             44100, 2, 0,    ffmpegReader },
        { "float.aifc", "-ac 2 -c:a pcm_f32be -f aiff",             44100, 2, 0,    ffmpegReader },
        { "song.flac",  "-ac 1",                                    48000, 1, 0,    "FLAC file" },
        { "song.ogg",   "-ac 2 -c:a libvorbis",                     44100, 2, 0,    "Ogg-Vorbis file" },
        { "opus.ogg",   "-ac 2 -c:a libopus",                       48000, 2, 0,    ffmpegReader },
    };

    // The manager cannot be copied, so it is handed out through a pointer. Only addSongFormats
    // fills it, which means the choice between readers is the one the program itself gets.
    std::unique_ptr<juce::AudioFormatManager> songFormats()
    {
        auto formats = std::make_unique<juce::AudioFormatManager>();
        GM::Platform::addSongFormats (*formats);
        return formats;
    }

    /** Every song of the table, one second of sine each, in one run of ffmpeg. */
    juce::String makeSongs (const GM::Test::TempFolder& temp)
    {
        // Each output maps the sine and sets the row's own rate. The red picture is a second input
        // that only cover.mp3 maps, to show that embedded artwork does not get in the way of the
        // sound.
        std::vector<GM::Test::Output> outputs;
        for (const auto& song : songs)
            outputs.push_back ({ juce::String ("-map 0:a ") + song.options + " -ar " + juce::String (song.rate),
                                 temp.file (song.file) });
        return makeWithFfmpeg (sineInput (44100) + " -f lavfi -i color=c=red:s=64x64:d=1", outputs);
    }

    /** The whole song, read the way playback reads it: block after block. */
    juce::AudioBuffer<float> readInBlocks (juce::AudioFormatReader& reader, int block)
    {
        // Sized from what the reader claims, so a wrong length shows up in the samples too. The
        // cast to int is enough for the few seconds used here.
        juce::AudioBuffer<float> all ((int) reader.numChannels, (int) reader.lengthInSamples);
        for (int at = 0; at < all.getNumSamples(); at += block)
        {
            // The last block is shorter: 44100 samples in blocks of 512 make 86 full ones and a
            // rest of 68.
            const int n = std::min (block, all.getNumSamples() - at);
            // Refers into the big buffer from this position on and owns no samples, so the read
            // lands in place without a copy.
            juce::AudioBuffer<float> part (all.getArrayOfWritePointers(), all.getNumChannels(), at, n);
            reader.read (&part, 0, n, at, true, true);
        }
        return all;
    }

    // Counts changes of sign, with zero taken as positive, so the result does not depend on the
    // level. A sine changes sign twice a period: 440 Hz over half a second is 220 periods and
    // gives about 440. A wrong speed or a doubled block would move the count. Fewer than two
    // samples give 0.
    int zeroCrossings (const float* samples, int count)
    {
        int crossings = 0;
        for (int i = 1; i < count; ++i)
            crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
        return crossings;
    }

    // Each row is first read straight through, and that copy then serves as the reference for the
    // reads at scattered positions.
    TEST (SongFormats, EverySongFormatDecodesWithItsLengthAndSound)
    {
        GM::Test::TempFolder temp;
        auto formats = songFormats();
        ASSERT_EQ (makeSongs (temp), "");

        for (const auto& song : songs)
        {
            SCOPED_TRACE (song.file);
            const auto file = temp.file (song.file);

            std::unique_ptr<juce::AudioFormatReader> reader (formats->createReaderFor (file));
            // Ends the whole test, not just this row, because the lines below use the reader; the
            // trace above tells which file it was.
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->getFormatName(), song.reader);
            EXPECT_EQ (reader->sampleRate, song.rate);
            EXPECT_EQ ((int) reader->numChannels, song.channels);
            EXPECT_NEAR ((double) reader->lengthInSamples, song.rate, song.lengthSlack);

            // A 440 Hz sine at ffmpeg's level (1/8, and -3 dB when spread over two channels).
            const auto all = readInBlocks (*reader, 512);
            // For two channels this is 0.125 / 1.414, about 0.088. The RMS of a sine is its
            // amplitude over the root of two, so about 0.0625 is expected below, give or take
            // 0.013.
            const double amplitude = song.channels == 2 ? 0.125 / std::sqrt (2.0) : 0.125;
            // Measures the middle half second, samples 11025 to 33075 at 44100 Hz, well clear of
            // the ends, where raw AAC may carry up to 2048 samples more.
            const int from = song.rate / 4, count = song.rate / 2;
            for (int c = 0; c < all.getNumChannels(); ++c)
            {
                EXPECT_NEAR (all.getRMSLevel (c, from, count), amplitude / std::sqrt (2.0), amplitude * 0.15) << "channel " << c;
                EXPECT_NEAR (zeroCrossings (all.getReadPointer (c, from), count), 440, 4) << "channel " << c;
            }

            // Reads anywhere give the same samples as reading straight through, on a
            // reader that has just read to the end and on a fresh one. (A sample off
            // would differ by 0.006 or more; lossy decoders may differ by a hair after
            // starting again.)
            std::unique_ptr<juce::AudioFormatReader> fresh (formats->createReaderFor (file));
            ASSERT_NE (fresh, nullptr);
            // The fresh reader comes first, so its very first read is already a jump into the
            // song; the other one has to come back from the end.
            for (auto* r : { fresh.get(), reader.get() })
            {
                // The positions go back and forth: at 44100 Hz they are 26460, 4410, 38890, 15435
                // and 5. The furthest read ends at 39590, inside even the shortest length the
                // table allows, so none of them compares samples beyond the end.
                for (const int at : { song.rate * 6 / 10, song.rate / 10, song.rate * 9 / 10 - 800, song.rate * 35 / 100, 5 })
                {
                    juce::AudioBuffer<float> part (all.getNumChannels(), 700);
                    r->read (&part, 0, 700, at, true, true);
                    for (int c = 0; c < all.getNumChannels(); ++c)
                    {
                        // Keeping only the largest difference gives one message for each channel
                        // instead of up to 700.
                        float worst = 0;
                        for (int i = 0; i < 700; ++i)
                            worst = std::max (worst, std::abs (part.getSample (c, i) - all.getSample (c, at + i)));
                        EXPECT_LT (worst, 1.0e-3f) << "read at " << at << ", channel " << c;
                    }
                }
            }
        }
    }

    // Covers songs that are handed over as a stream rather than a file, where the reader has no
    // name or extension to go by.
    TEST (SongFormats, ReadsFromAStreamInMemory)
    {
        GM::Test::TempFolder temp;
        auto formats = songFormats();
        const auto m4a = temp.file ("song.m4a"), mp3 = temp.file ("song.mp3");
        ASSERT_EQ (makeWithFfmpeg (sineInput (44100), { { "-ac 2", m4a }, { "-ac 2", mp3 } }), "");

        for (const auto& file : { m4a, mp3 })
        {
            SCOPED_TRACE (file.getFileName());
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes));

            // A stream that does not start at the file's first byte, as a song inside another file would.
            juce::MemoryOutputStream shifted;
            // Filler before the song: a reader that jumped to the stream's own start, instead of
            // to where it was handed over, would find these bytes in place of a header. The m4a is
            // the harder case, since its index at the end makes the reader jump about.
            shifted.writeRepeatedByte (0x55, 1000);
            shifted.write (bytes.getData(), bytes.getSize());
            // The flag makes the stream keep its own copy of the data, so it does not depend on
            // the output stream's memory.
            auto stream = std::make_unique<juce::MemoryInputStream> (shifted.getMemoryBlock(), true);
            stream->setPosition (1000);

            // The manager takes ownership of the stream, which is null here afterwards.
            std::unique_ptr<juce::AudioFormatReader> reader (formats->createReaderFor (std::move (stream)));
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->getFormatName(), ffmpegReader);
            EXPECT_EQ (reader->lengthInSamples, 44100);
            juce::AudioBuffer<float> part (2, 1000);
            // Jumps to the middle first and then back to the start, so both directions of seeking
            // are tried. The sine's RMS is about 0.0625 in each of two channels, so 0.05 tells
            // sound from silence with some room for loss.
            reader->read (&part, 0, 1000, 20000, true, true);
            EXPECT_GT (part.getRMSLevel (0, 0, 1000), 0.05f);
            reader->read (&part, 0, 1000, 0, true, true);
            // Leaves out the first 200 samples, where a lossy codec may not have reached full
            // level yet.
            EXPECT_GT (part.getRMSLevel (0, 200, 800), 0.05f);
        }
    }

    // Each file has a song's extension but no playable song in it, so a reader that trusts the
    // name alone would fail here.
    TEST (SongFormats, BrokenAndForeignFilesGiveNoReader)
    {
        GM::Test::TempFolder temp;
        auto formats = songFormats();

        const auto mp3 = temp.file ("whole.mp3"), m4a = temp.file ("whole.m4a"), caf = temp.file ("whole.caf"),
                   flac = temp.file ("whole.flac"), png = temp.file ("picture.png");
        ASSERT_EQ (makeWithFfmpeg (sineInput (44100) + " -f lavfi -i testsrc=s=64x48:d=1",
                                   { { "-map 0:a", mp3 }, { "-map 0:a", m4a }, { "-map 0:a -c:a alac", caf },
                                     { "-map 0:a", flac }, { "-map 1:v -frames:v 1", png } }), "");

        // make writes the bad file and returns whether that worked. The result is asserted, so a
        // file that could not be written does not pass as one that was refused.
        struct Case { const char* file; std::function<bool (const juce::File&)> make; };
        const Case cases[] = {
            { "empty.mp3",    [] (auto& f) { return f.create().wasOk(); } },
            { "noise.mp3",    [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 1); } },
            { "noise.m4a",    [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 2); } },
            { "noise.aac",    [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 3); } },
            { "noise.wav",    [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 4); } },
            { "noise.caf",    [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 5); } },
            { "text.ogg",     [] (auto& f) { return f.replaceWithText (juce::String::repeatedString ("not a song\n", 500)); } },
            { "picture.m4a",  [&] (auto& f) { return png.copyFileTo (f); } },
            // m4a keeps its index at the end: without it nothing can be found.
            { "start.m4a",    [&] (auto& f) { return GM::Test::writeStart (m4a, 4000, f); } },
            { "head.mp3",     [&] (auto& f) { return GM::Test::writeStart (mp3, 40, f); } },
            { "head.caf",     [&] (auto& f) { return GM::Test::writeStart (caf, 60, f); } },
            { "head.flac",    [&] (auto& f) { return GM::Test::writeStart (flac, 30, f); } },
            // Lists that name other files (in the working folder): they are never followed.
            { "list.mp3",     [] (auto& f) { return f.replaceWithText ("ffconcat version 1.0\nfile 'whole.mp3'\n"); } },
            { "list.m4a",     [] (auto& f) { return f.replaceWithText ("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                                                        "whole.mp3\n#EXT-X-ENDLIST\n"); } },
        };

        // The lists name whole.mp3 by a relative path. With the temp folder as working folder that
        // song really can be found, so a null reader shows the list was not followed, rather than
        // that its target was missing.
        const auto workingFolder = juce::File::getCurrentWorkingDirectory();
        temp.folder.setAsCurrentWorkingDirectory();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file);
            const auto file = temp.file (c.file);
            ASSERT_TRUE (c.make (file));
            std::unique_ptr<juce::AudioFormatReader> reader (formats->createReaderFor (file));
            EXPECT_EQ (reader, nullptr);
        }
        // The working folder belongs to the whole process, so later tests would otherwise start
        // inside this test's folder.
        workingFolder.setAsCurrentWorkingDirectory();
    }

    TEST (SongFormats, ACutSongPlaysWhatIsThere)
    {
        GM::Test::TempFolder temp;
        auto formats = songFormats();
        const char* names[] = { "whole.mp3", "whole.aac", "whole.flac", "whole.ogg", "opus.ogg" };
        std::vector<GM::Test::Output> outputs;
        // Opus has to be asked for by name, because whole.ogg has the same extension and takes
        // ffmpeg's default codec.
        for (auto* name : names)
            outputs.push_back ({ juce::String ("-ac 2") + (juce::String (name) == "opus.ogg" ? " -c:a libopus" : ""), temp.file (name) });
        ASSERT_EQ (makeWithFfmpeg (sineInput (48000, 4), outputs), "");

        for (auto* name : names)
        {
            SCOPED_TRACE (name);
            const auto whole = temp.file (name), half = temp.file (juce::String ("half-") + name);
            // Half the bytes, wherever that falls, so the cut may well go through the middle of a
            // frame.
            ASSERT_TRUE (GM::Test::writeStart (whole, whole.getSize() / 2, half));

            std::unique_ptr<juce::AudioFormatReader> reader (formats->createReaderFor (half));
            ASSERT_NE (reader, nullptr);
            const auto all = readInBlocks (*reader, 4096);
            // What was kept still sounds; reading past it gives silence, never noise.
            // About a second is kept (a cut Vorbis file keeps a little more).
            const int kept = std::min (48000, all.getNumSamples() - 2000);
            // The level is measured over kept samples after skipping 2000, and taking 2000 off the
            // length keeps that range inside the buffer: 60000 samples give min (48000, 58000), so
            // it ends at 50000. The check makes sure more than half a second at 48000 Hz is left
            // to measure.
            ASSERT_GT (kept, 24000);
            EXPECT_GT (all.getRMSLevel (0, 2000, kept), 0.05f);
            // Goes over the whole claimed length, which can reach past the cut if the header still
            // gives the full song. A value that is not finite or lies beyond 1 would be heard as a
            // loud crack; the assert stops at the first and prints its index.
            for (int c = 0; c < all.getNumChannels(); ++c)
                for (int i = 0; i < all.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (all.getSample (c, i)) && std::abs (all.getSample (c, i)) <= 1.0f) << i;
        }
    }
}
