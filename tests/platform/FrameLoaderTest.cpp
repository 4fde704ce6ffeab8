/*
 * Makes small moving pictures in a temporary folder, loads them with loadFrames and checks that
 * whole, composed frames come back with one delay each, in seconds. A test first makes its files
 * with shell commands and asserts that this worked, then loads them by name. Two GIFs with an
 * extreme frame count or canvas are written directly with giflib instead. The size rule,
 * frameSize, is also tested on bare numbers, and the tests on real files then show its effect in
 * decoded frames.
 */
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

// Moving pictures: GIF (with its frame disposal), animated WebP and APNG made
// with ImageMagick, libwebp's img2webp and FFmpeg; the delay rule, the
// 900-frame cap and the kept-pixels budget.

namespace
{
    using GM::Test::colourAt;

    // GoogleTest builds a new fixture for each test, so every test has its own folder and may
    // reuse names such as red.png or anim.gif.
    struct FrameFolder : ::testing::Test
    {
        bool make (const juce::String& command) { return GM::Test::runIn (temp.folder, command); }
        GM::Platform::Frames frames (const juce::String& name) { return GM::Platform::loadFrames (temp.file (name)); }

        /** Single-colour 20 x 10 PNGs named after their colour. */
        void makeColours()
        {
            // Full-strength green is called lime here, while colourAt reports it as "green". A
            // failed ASSERT leaves only this helper and not the calling test.
            ASSERT_TRUE (make ("for c in red lime blue white; do convert -size 20x10 xc:$c PNG24:$c.png; done"));
        }

        // Both counts are asserted before the loop because it indexes frames and delays by the
        // position in colours. The format must be ARGB, which is what a load without a cover
        // gives.
        static void expectFrames (const GM::Platform::Frames& f, const std::vector<const char*>& colours,
                                  const std::vector<double>& delays, const juce::String& label)
        {
            ASSERT_EQ (f.frames.size(), colours.size()) << label;
            ASSERT_EQ (f.delays.size(), delays.size()) << label;
            for (size_t i = 0; i < colours.size(); ++i)
            {
                EXPECT_EQ (f.frames[i].getWidth(), 20) << label;
                EXPECT_EQ (f.frames[i].getHeight(), 10) << label;
                EXPECT_EQ (f.frames[i].getFormat(), juce::Image::ARGB) << label;
                EXPECT_EQ (colourAt (f.frames[i], 10, 5), colours[i]) << label << " frame " << i;
                EXPECT_NEAR (f.delays[i], delays[i], 1e-6) << label << " frame " << i;
            }
        }

        GM::Test::TempFolder temp;
    };

    TEST_F (FrameFolder, EveryMovingFormatGivesItsFramesAndDelays)
    {
        makeColours();
        // Stored delays of 0.02 s stay; 0.01 s and none become 0.1 s.
        ASSERT_TRUE (make ("convert -delay 2 red.png -delay 1 lime.png -delay 0 blue.png -delay 7 white.png -loop 0 anim.gif"));
        // The -delay option counts hundredths of a second, so 2 gives 0.02 and 7 gives 0.07, while
        // 1 and 0 both end as 0.1.
        expectFrames (frames ("anim.gif"), { "red", "green", "blue", "white" }, { 0.02, 0.1, 0.1, 0.07 }, "gif");

        // Here -d counts milliseconds and holds for the pictures after it: 40 gives 0.04, 10 falls
        // under the same rule as in the GIF and gives 0.1, and 70 gives 0.07.
        ASSERT_TRUE (make ("img2webp -lossless -d 40 red.png -d 10 lime.png -d 70 blue.png -o anim.webp"));
        expectFrames (frames ("anim.webp"), { "red", "green", "blue" }, { 0.04, 0.1, 0.07 }, "webp");

        // FFmpeg reads a picture sequence by number, hence the copies f1 to f3. At 25 frames a
        // second each lasts 1 / 25 = 0.04 s. The copy named .apng has the same bytes, so both
        // names must give the same frames.
        ASSERT_TRUE (make ("cp red.png f1.png && cp lime.png f2.png && cp blue.png f3.png && "
                           "ffmpeg -v error -y -framerate 25 -i f%d.png -plays 0 -f apng anim.png && cp anim.png anim.apng"));
        expectFrames (frames ("anim.png"), { "red", "green", "blue" }, { 0.04, 0.04, 0.04 }, "apng");
        expectFrames (frames ("anim.apng"), { "red", "green", "blue" }, { 0.04, 0.04, 0.04 }, "apng extension");

        // FFmpeg's own test source, as a moving PNG of ten frames.
        ASSERT_TRUE (make ("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=50 -frames:v 10 -plays 0 -f apng test.png"));
        const auto test = frames ("test.png");
        ASSERT_EQ (test.frames.size(), 10u);
        // At 50 frames a second each delay is exactly 0.02 s, the edge of the delay rule: if the
        // rule replaced that value too, these would read 0.1.
        for (size_t i = 0; i < test.frames.size(); ++i)
        {
            EXPECT_EQ (test.frames[i].getWidth(), 64);
            EXPECT_NEAR (test.delays[i], 0.02, 1e-6);
        }
    }

    TEST_F (FrameFolder, GifFramesFollowTheirDisposal)
    {
        // A red 20 x 10 frame, then a blue 5 x 5 patch at (5, 2) disposed as the case says, then a
        // green patch at (12, 2): what the third frame shows where the blue patch was.
        struct Case { const char* disposal; const char* left; };
        // The disposal says what happens to the blue patch after its frame was shown: None leaves
        // it, Background clears it to transparent instead of uncovering the red, and Previous
        // brings back the red that was there before.
        const Case cases[] = { { "None", "blue" }, { "Background", "clear" }, { "Previous", "red" } };
        // This part needs no file: it asks for 100 full HD frames within 256 MiB, counted as
        // opaque.
        GM::Platform::Formats::FrameAsk within;
        within.cover = { 1920, 1080 };
        within.keptBytes = std::int64_t (256) << 20;
        within.opaque = true;
        const auto small = GM::Platform::Formats::frameSize (1920, 1080, 100, within);
        EXPECT_LE ((std::int64_t) small.x * small.y * 3 * 100, within.keptBytes) << "the bytes asked for hold all frames";
        // 268435456 bytes over 100 frames leave about 894784 pixels a frame at three bytes each,
        // or roughly 1261 x 709. At four bytes the width would be only about 1092, so passing 1200
        // shows that opaque frames are counted at three.
        EXPECT_GT (small.x, 1200);

        for (const auto& c : cases)
        {
            const auto name = juce::String ("dispose-") + c.disposal + ".gif";
            // Each -dispose and -page holds for the pictures after it, so the case's disposal must
            // stand before the blue patch and None must be set again before the green one.
            ASSERT_TRUE (make (juce::String ("convert -delay 10 -dispose None -size 20x10 xc:red -dispose ") + c.disposal
                               + " -page +5+2 -size 5x5 xc:blue -dispose None -page +12+2 -size 5x5 xc:lime " + name));
            const auto f = frames (name);
            ASSERT_EQ (f.frames.size(), 3u) << c.disposal;
            // The stored patch is only 5 wide, so a width of 20 shows that it was drawn onto the
            // full screen.
            EXPECT_EQ (f.frames[1].getWidth(), 20);
            // Disposal acts only after a frame was shown, so the second frame looks the same in
            // all three cases. Blue covers x 5 to 9 and y 2 to 6, which holds (6, 3) but not (1,
            // 1).
            EXPECT_EQ (colourAt (f.frames[1], 1, 1), "red") << c.disposal;
            EXPECT_EQ (colourAt (f.frames[1], 6, 3), "blue") << c.disposal;
            EXPECT_EQ (colourAt (f.frames[2], 6, 3), c.left) << c.disposal;
            // Green covers x 12 to 16 and y 2 to 6, clear of the blue patch, so each sample point
            // tests one patch alone.
            EXPECT_EQ (colourAt (f.frames[2], 13, 3), "green") << c.disposal;
            EXPECT_EQ (colourAt (f.frames[2], 1, 8), "red") << c.disposal;
        }
    }

    TEST_F (FrameFolder, StillPicturesAndOtherFilesGiveNoFrames)
    {
        makeColours();
        ASSERT_TRUE (make ("convert red.png one.gif && convert red.png photo.jpg && cwebp -quiet red.png -o still.webp"
                           " && convert -delay 10 red.png lime.png two.gif && cp two.gif moving.bmp"));
        // moving.bmp holds the bytes of a moving GIF, so its empty result comes from its name, and
        // missing.gif is never made. One-frame files count as still.
        for (const char* name : { "one.gif", "photo.jpg", "red.png", "still.webp", "moving.bmp", "missing.gif" })
        {
            const auto f = frames (name);
            EXPECT_TRUE (f.frames.empty()) << name;
            EXPECT_TRUE (f.delays.empty()) << name;
        }
        // The same bytes as moving.bmp, under their proper extension, do move; this shows that the
        // sample itself was good.
        EXPECT_EQ (frames ("two.gif").frames.size(), 2u);
    }

    /** A GIF of the given screen and frame count, written with giflib: each frame a 1 x 1 pixel at
        the top left corner, red and blue in turn, shown for the given hundredths of a second. */
    bool writeGif (const juce::File& file, int screen, int count, int delay)
    {
        int error = 0;
        GifFileType* gif = EGifOpenFileName (file.getFullPathName().toRawUTF8(), false, &error);
        if (gif == nullptr)
            return false;
        GifColorType colours[2] = { { 255, 0, 0 }, { 0, 0, 255 } };
        ColorMapObject* map = GifMakeMapObject (2, colours);
        // From here on ok carries the first failure: it ends the loop, but the closing and freeing
        // below still run.
        bool ok = EGifPutScreenDesc (gif, screen, screen, 1, 0, map) == GIF_OK;
        for (int i = 0; i < count && ok; ++i)
        {
            GraphicsControlBlock gcb { DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR };
            GifByteType extension[4];
            EGifGCBToExtension (&gcb, extension);
            GifPixelType pixel = (GifPixelType) (i % 2);
            // The graphics control extension applies to the next image, so it must be written
            // before the image description, and the pixel line must follow that description.
            ok = EGifPutExtension (gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK
                 && EGifPutImageDesc (gif, 0, 0, 1, 1, false, nullptr) == GIF_OK
                 && EGifPutLine (gif, &pixel, 1) == GIF_OK;
        }
        // The close stands left of the && so that it runs even after a failed write; the other way
        // round, a failure would leave the file open.
        ok = EGifCloseFile (gif, &error) == GIF_OK && ok;
        GifFreeMapObject (map);
        return ok;
    }

    TEST_F (FrameFolder, AThousandFramesGiveNineHundred)
    {
        // On a 4 x 4 screen 900 frames take only 4 x 4 x 4 x 900 = 57600 bytes, so the frame cap
        // and not the pixel budget does the cutting.
        ASSERT_TRUE (writeGif (temp.file ("many.gif"), 4, 1000, 1));
        const auto f = frames ("many.gif");
        EXPECT_EQ (f.frames.size(), 900u);
        ASSERT_EQ (f.delays.size(), 900u);
        EXPECT_DOUBLE_EQ (f.delays.back(), 0.1);
    }

    TEST (FrameBudget, NineHundredFullHdFramesFitTheBudget)
    {
        const auto size = GM::Platform::Formats::frameSize (1920, 1080, 900);
        // The cast comes first so that the whole product is 64-bit: unshrunk, 1920 x 1080 x 4 x
        // 900 is about 7.5 billion and would overflow an int.
        EXPECT_LE ((juce::int64) size.x * size.y * 4 * 900, GM::Platform::Pixels::keptBytes);
        // Whole pixels cannot keep the ratio exactly, hence the tolerance. The lower bound on the
        // width stops a needlessly tiny size from passing.
        EXPECT_NEAR ((double) size.x / size.y, 1920.0 / 1080.0, 0.01);
        EXPECT_GT (size.x, 500);
        EXPECT_EQ (GM::Platform::Formats::frameSize (320, 240, 900), juce::Point<int> (320, 240));   // small ones stay whole
    }

    TEST_F (FrameFolder, FramesOfAHugeCanvasComeSmallerWithinTheBudget)
    {
        // Three frames of a 12000 x 12000 screen would hold 1.7 GB.
        ASSERT_TRUE (writeGif (temp.file ("wide.gif"), 12000, 3, 5));
        const auto f = frames ("wide.gif");
        ASSERT_EQ (f.frames.size(), 3u);
        juce::int64 bytes = 0;
        for (const auto& frame : f.frames)
        {
            bytes += (juce::int64) frame.getWidth() * frame.getHeight() * 4;
            EXPECT_EQ (frame.getWidth(), frame.getHeight());
            EXPECT_LT (frame.getWidth(), 12000);
            // The lower bound shows that the budget is really used: three frames of 8000 x 8000
            // already take 768 MB.
            EXPECT_GT (frame.getWidth(), 8000);
        }
        EXPECT_LE (bytes, GM::Platform::Pixels::keptBytes);
        // Only one source pixel is painted in each frame, and it must still show at the corner
        // after shrinking. The rest of the screen was never painted, so it stays clear.
        EXPECT_EQ (colourAt (f.frames[0], 0, 0), "red");
        EXPECT_EQ (colourAt (f.frames[1], 0, 0), "blue");
        EXPECT_EQ (colourAt (f.frames[1], 100, 100), "clear");
        EXPECT_NEAR (f.delays[0], 0.05, 1e-6);
    }

    TEST (FrameBudget, FramesComeNoLargerThanTheCoverAsks)
    {
        struct Case { int w, h, n; juce::Point<int> cover, expected; };
        // A frame must cover the asked area, so the larger of the two scales wins. For 8000 x 2000
        // they are 1920 / 8000 = 0.24 and 1080 / 2000 = 0.54, and 0.54 gives 4320 x 1080. In the
        // 900-frame case the cover is larger than the canvas and changes nothing, so the expected
        // size is that of a call without an ask.
        const Case cases[] {
            { 3840, 2160, 10, { 1920, 1080 }, { 1920, 1080 } },     // a 4K canvas for a full HD TV
            { 8000, 2000, 10, { 1920, 1080 }, { 4320, 1080 } },     // wide: covers the TV's height
            { 320, 240, 10, { 1920, 1080 }, { 320, 240 } },         // never made larger
            { 1920, 1080, 900, { 3840, 2160 }, GM::Platform::Formats::frameSize (1920, 1080, 900) },   // the budget still holds
            { 3840, 2160, 10, { 0, 0 }, { 3840, 2160 } },           // no cover: as before
        };
        for (const auto& c : cases)
        {
            GM::Platform::Formats::FrameAsk ask;
            ask.cover = c.cover;
            EXPECT_EQ (GM::Platform::Formats::frameSize (c.w, c.h, c.n, ask), c.expected) << c.w << "x" << c.h;
        }
    }

    TEST_F (FrameFolder, EveryMovingFormatIsDecodedOnlyAsLargeAsTheCoverAsks)
    {
        ASSERT_TRUE (make ("for c in red lime blue; do convert -size 200x100 xc:$c PNG24:$c.png; done"));
        ASSERT_TRUE (make ("convert -delay 10 red.png lime.png blue.png -loop 0 anim.gif"));
        ASSERT_TRUE (make ("img2webp -lossless -d 100 red.png lime.png blue.png -o anim.webp"));
        ASSERT_TRUE (make ("cp red.png f1.png && cp lime.png f2.png && cp blue.png f3.png && "
                           "ffmpeg -v error -y -framerate 10 -i f%d.png -plays 0 -f apng anim.apng"));
        for (const auto* name : { "anim.gif", "anim.webp", "anim.apng" })
        {
            // The scales are 50 / 200 = 0.25 and 20 / 100 = 0.2; the larger one covers the area,
            // so 200 x 100 becomes 50 x 25 and not 40 x 20.
            const auto f = GM::Platform::loadFrames (temp.file (name), { 50, 20 }, 0);
            ASSERT_EQ (f.frames.size(), 3u) << name;
            EXPECT_EQ (f.frames[0].getWidth(), 50) << name;
            EXPECT_EQ (f.frames[0].getHeight(), 25) << name;
            EXPECT_EQ (f.frames[2].getFormat(), juce::Image::RGB) << name << " frames for a slide are opaque";
            EXPECT_EQ (colourAt (f.frames[1], 25, 12), "green") << name;
            EXPECT_EQ (GM::Platform::loadFrames (temp.file (name)).frames[0].getWidth(), 200) << name << " whole without a cover";
        }
    }
}
