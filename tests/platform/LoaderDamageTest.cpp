/*
 * Loads damaged copies of ten small samples, which the fixture makes and checks anew for each
 * test. One test applies damage that must give empty results; the other applies random damage that
 * may still load, and so checks only the limits on size, count and delay. A damaged copy keeps its
 * sample's extension, and the random generators start from fixed seeds.
 */
#include "platform/Platform.h"
#include "platform/PixelRows.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

// Outside files can be hostile. One small sample of every format is made,
// then cut short, filled with garbage or mutated at random: the loaders must
// give empty results for damage, and never fault, hang or break their limits.

namespace
{
    struct Sample
    {
        juce::String name;
        bool moving;
    };

    struct DamageFolder : ::testing::Test
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
        // or unreadable sample.
        void SetUp() override
        {
            // The && chain makes one failed tool fail the whole command. Order matters: still.png
            // feeds most later steps, and other.png must exist before moving.webp is made.
            ASSERT_TRUE (GM::Test::runIn (temp.folder,
                "convert -size 40x20 xc:red -size 40x20 xc:blue +append PNG24:still.png"
                " && convert still.png -quality 90 still.jpg"
                " && heif-enc -q 90 still.png -o still.heic"
                " && convert still.png -compress lzw still.tif"
                " && cwebp -quiet -q 90 still.png -o still.webp"
                " && convert still.png BMP3:still.bmp"
                " && convert -delay 10 still.png \\( still.png -negate \\) \\( still.png -flop \\) moving.gif"
                " && convert still.png -negate PNG24:other.png"
                " && img2webp -lossy -d 50 still.png other.png -o moving.webp"
                " && ffmpeg -v error -y -f lavfi -i testsrc=size=48x32:rate=10 -frames:v 3 -plays 0 -f apng moving.png"));
            ASSERT_TRUE (GM::Test::writePdf (temp.file ("deck.pdf"),
                { { "0 0 1920 1080", "", 0, GM::Test::pdfFill ("1 0 0", 0, 0, 960, 1080) } }));

            // Each sample must load whole before its damaged copies mean anything.
            for (const auto& s : samples)
            {
                const auto file = temp.file (s.name);
                ASSERT_FALSE (GM::Platform::loadPictures (file, false).empty()) << s.name;
                if (s.moving)
                {
                    ASSERT_GE (GM::Platform::loadFrames (file).frames.size(), 2u) << s.name;
                }
            }
        }

        /** A copy of a sample under a new name (same extension) with other contents. */
        juce::File copyOf (const Sample& s, const juce::String& label, const juce::MemoryBlock& bytes)
        {
            // The label goes in front, as in "cut0.3-still.png", so that the extension stays at
            // the end.
            const auto file = temp.file (label + "-" + s.name);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        juce::MemoryBlock bytesOf (const Sample& s) const
        {
            juce::MemoryBlock bytes;
            temp.file (s.name).loadFileAsData (bytes);
            return bytes;
        }

        const std::vector<Sample> samples {
            { "still.png", false }, { "still.jpg", false }, { "still.heic", false }, { "still.tif", false },
            { "still.webp", false }, { "still.bmp", false }, { "deck.pdf", false },
            { "moving.gif", true }, { "moving.webp", true }, { "moving.png", true },
        };
        GM::Test::TempFolder temp;
    };

    TEST_F (DamageFolder, CutShortOrGarbageGivesNothing)
    {
        // One generator serves all samples in turn, so adding or moving a sample changes the
        // garbage of those after it.
        juce::Random random (42);
        for (const auto& s : samples)
        {
            const auto whole = bytesOf (s);
            std::vector<std::pair<juce::String, juce::MemoryBlock>> damaged;
            // The length is rounded down to whole bytes, so 0.3 of 1001 bytes keeps 300. Even a
            // file with nine tenths left must give nothing rather than a partial picture.
            for (double part : { 0.3, 0.6, 0.9 })
                damaged.push_back ({ "cut" + juce::String (part), juce::MemoryBlock (whole.getData(), (size_t) (whole.getSize() * part)) });

            juce::MemoryBlock garbage (whole.getSize());
            random.fillBitsRandomly (garbage.getData(), garbage.getSize());
            damaged.push_back ({ "garbage", garbage });

            juce::MemoryBlock headed (garbage);   // the right first bytes, then garbage
            // Sixteen bytes are copied, so each sample must be at least that long. They let a file
            // pass a check of its first bytes and bring the garbage to the decoder behind it.
            headed.copyFrom (whole.getData(), 0, 16);
            damaged.push_back ({ "headed", headed });

            for (const auto& [label, bytes] : damaged)
            {
                const auto file = copyOf (s, label, bytes);
                // Pictures are loaded with both values of the flag, as each may take its own way
                // through a loader.
                EXPECT_TRUE (GM::Platform::loadPictures (file, false).empty()) << label << " " << s.name;
                EXPECT_TRUE (GM::Platform::loadPictures (file, true).empty()) << label << " " << s.name;
                EXPECT_TRUE (GM::Platform::loadFrames (file).frames.empty()) << label << " " << s.name;
            }
        }
    }

    /** What every result must respect, however odd the file. */
    void expectWithinLimits (const std::vector<GM::Platform::Loaded>& loaded, const GM::Platform::Frames& frames,
                             const juce::String& label)
    {
        juce::int64 bytes = 0;
        for (const auto& l : loaded)
        {
            ASSERT_TRUE (l.image.isValid()) << label;
            const auto pixels = (juce::int64) l.image.getWidth() * l.image.getHeight();
            EXPECT_LE (pixels, GM::Platform::Pixels::maxPicturePixels) << label;
            // Four bytes are counted for each pixel whatever the image's format, so the sum is
            // never below what RGB or ARGB pixels need.
            bytes += pixels * 4;
        }
        EXPECT_LE (bytes, GM::Platform::Pixels::keptBytes) << label;

        EXPECT_EQ (frames.frames.size(), frames.delays.size()) << label;
        // A single frame is no moving picture, so a result has either no frames or at least two.
        EXPECT_NE (frames.frames.size(), 1u) << label;
        EXPECT_LE (frames.frames.size(), 900u) << label;
        // Pictures and frames are each held to the budget on their own, so the sum starts again.
        bytes = 0;
        for (size_t i = 0; i < frames.frames.size(); ++i)
        {
            ASSERT_TRUE (frames.frames[i].isValid()) << label;
            bytes += (juce::int64) frames.frames[i].getWidth() * frames.frames[i].getHeight() * 4;
            // The count check above is an EXPECT and does not stop the function, so this guard
            // keeps a mismatch from reading past the delays.
            if (i < frames.delays.size())
            {
                // Delays shorter than 0.02 s are replaced by 0.1 s, so none below 0.02 may come
                // out.
                EXPECT_GE (frames.delays[i], 0.02) << label;
            }
        }
        EXPECT_LE (bytes, GM::Platform::Pixels::keptBytes) << label;
    }

    TEST_F (DamageFolder, MutatedCopiesNeverFault)
    {
        // Flipped bytes, runs of 0xff, cut tails and all three together; runs under the sanitizers too.
        constexpr int mutationsPerSample = 24;
        for (size_t index = 0; index < samples.size(); ++index)
        {
            const auto& s = samples[index];
            const auto whole = bytesOf (s);
            // Each sample has its own seed, so its mutations do not depend on how many random
            // numbers the others used.
            juce::Random random ((juce::int64) (1000 + index));
            for (int m = 0; m < mutationsPerSample; ++m)
            {
                juce::MemoryBlock bytes (whole);
                auto* data = static_cast<juce::uint8*> (bytes.getData());
                // The kinds take turns, so 24 mutations give six of each: 0 flips, 1 writes a run,
                // 2 cuts, and 3 does all of them.
                const int kind = m % 4;
                // Up to eight bytes are changed. The XOR value is never zero, so each flip really
                // alters its byte.
                if (kind == 0 || kind == 3)
                    for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                        data[random.nextInt ((int) bytes.getSize())] ^= (juce::uint8) (1 + random.nextInt (255));
                if (kind == 1 || kind == 3)
                {
                    const int at = random.nextInt ((int) bytes.getSize());
                    // The end is drawn anew on every pass but lies at least one past the start, so
                    // the run has one to six bytes, and the minimum keeps it inside the block.
                    for (int i = at; i < std::min ((int) bytes.getSize(), at + 1 + random.nextInt (6)); ++i)
                        data[i] = 0xff;
                }
                // The cut comes last because resizing may move the block and leave data pointing
                // at old memory. At least one byte remains.
                if (kind == 2 || kind == 3)
                    bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize()) + 1);

                const auto file = copyOf (s, "mutant" + juce::String (m), bytes);
                const auto label = s.name + " mutation " + juce::String (m);
                expectWithinLimits (GM::Platform::loadPictures (file, random.nextBool()), GM::Platform::loadFrames (file), label);
                file.deleteFile();
            }
        }
    }
}
