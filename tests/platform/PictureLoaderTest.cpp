/*
 * Makes picture files with command-line tools in a temporary folder, loads them through
 * GM::Platform and probes a few pixels of what comes back. The fixture draws the base picture
 * before each test; most tests then go through a table of file names and the commands that make
 * them. Together they cover formats, stored orientation, transparency in stills and in moving
 * pictures, alpha on request, unreadable input and the size limit. The commands must run before
 * the load, and both use the same folder.
 */
#include "platform/Platform.h"
#include "platform/PixelRows.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>

// Pictures of every accepted format, made with Debian's tools from one 40 x 20
// base picture: a green band over the top five rows, red on the left half and
// blue on the right half below it. Probing the four corners shows size,
// colours and orientation at once.

namespace
{
    using GM::Test::colourAt;

    // Each test gets its own fixture and folder, so equal names such as photo.jpg or scan.tif in
    // different tests do not meet.
    struct PictureFolder : ::testing::Test
    {
        void SetUp() override
        {
            // The two 20 x 20 squares are joined side by side to 40 x 20. The rectangle's corners
            // are inclusive, so 0,0 to 39,4 covers the full width and rows 0 to 4. A fatal failure
            // here keeps the test body from running.
            ASSERT_TRUE (make ("convert -size 20x20 xc:red -size 20x20 xc:blue +append "
                               "-fill lime -draw 'rectangle 0,0 39,4' base.png"));
        }

        // Commands run inside the temporary folder, so a bare name in a command and file (name)
        // mean the same file.
        bool make (const juce::String& command) { return GM::Test::runIn (temp.folder, command); }
        juce::File file (const juce::String& name) const { return temp.file (name); }

        /** Expects exactly one upright 40 x 20 copy of the base picture. */
        static void expectBase (const std::vector<GM::Platform::Loaded>& loaded, const juce::String& name)
        {
            // A failing ASSERT leaves only this helper, not the test that called it, so a caller
            // that indexes the result afterwards must check for itself that it is not empty.
            ASSERT_EQ (loaded.size(), 1u) << name;
            const auto& image = loaded[0].image;
            // Page 0 marks a picture that is not a page of a document; PDF pages count from 1.
            EXPECT_EQ (loaded[0].page, 0) << name;
            ASSERT_EQ (image.getWidth(), 40) << name;
            ASSERT_EQ (image.getHeight(), 20) << name;
            // Row 1 lies inside the green band and row 14 well below it. The points keep away from
            // the borders between colours, where lossy formats blur, so one set of probes serves
            // them all.
            EXPECT_EQ (colourAt (image, 3, 1), "green") << name;
            EXPECT_EQ (colourAt (image, 36, 1), "green") << name;
            EXPECT_EQ (colourAt (image, 5, 14), "red") << name;
            EXPECT_EQ (colourAt (image, 34, 14), "blue") << name;
        }

        GM::Test::TempFolder temp;
    };

    TEST_F (PictureFolder, EveryFormatLoadsAtFullSizeOpaque)
    {
        struct Case { const char* name; const char* command; };
        // Some cases hold more than their format. The second frame of frames.gif and moving.webp
        // is the negative, so only the first frame passes the colour checks. misnamed.jpg holds
        // PNG data, so the contents must decide the decoder, not the extension. inks.jpg is CMYK
        // and must come out as RGB.
        const Case cases[] = {
            { "plain.png",       "cp base.png plain.png" },
            { "interlaced.png",  "convert base.png -interlace PNG interlaced.png" },
            { "photo.jpg",       "convert base.png -quality 95 photo.jpg" },
            { "photo.jpeg",      "convert base.png -quality 95 -interlace JPEG photo.jpeg" },
            { "inks.jpg",        "convert base.png -colorspace CMYK -quality 95 inks.jpg" },
            // heif-enc misreads palette PNGs: it gets a full-colour copy.
            { "phone.heic",      "convert base.png PNG24:rgb.png && heif-enc -q 95 rgb.png -o phone.heic" },
            { "phone.heif",      "convert base.png PNG24:rgb.png && heif-enc -q 95 rgb.png -o phone.heif" },
            { "scan.tif",        "convert base.png -compress lzw scan.tif" },
            { "scan.tiff",       "convert base.png -compress zip -depth 16 scan.tiff" },
            { "colour.tif",      "convert base.png -type TrueColor -compress lzw colour.tif" },
            { "web.webp",        "cwebp -quiet -lossless base.png -o web.webp" },
            { "lossy.webp",      "cwebp -quiet -q 95 base.png -o lossy.webp" },
            { "still.gif",       "convert base.png still.gif" },
            { "frames.gif",      "convert -delay 10 base.png \\( base.png -negate \\) frames.gif" },
            { "moving.webp",     "convert base.png -negate other.png && img2webp -lossless base.png other.png -o moving.webp" },
            { "windows.bmp",     "convert base.png windows.bmp" },
            { "old.bmp",         "convert base.png BMP3:old.bmp" },
            { "misnamed.jpg",    "cp base.png misnamed.jpg" },
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (make (c.command));
            const auto loaded = GM::Platform::loadPictures (file (c.name), false);
            expectBase (loaded, c.name);
            // Needed because expectBase returns here even when it found nothing, and loaded[0]
            // would then read past the end.
            if (! loaded.empty())
            {
                EXPECT_EQ (loaded[0].name, file (c.name).getFileNameWithoutExtension());
                EXPECT_EQ (loaded[0].image.getFormat(), juce::Image::RGB) << c.name;
            }
        }
    }

    TEST_F (PictureFolder, StoredOrientationTurnsPicturesUpright)
    {
        // Each picture is stored turned the other way, and tagged so that a viewer turns it back.
        struct Case { const char* name; int orientation; const char* undo; };
        // Orientation 6 asks the viewer to turn the picture 90 degrees clockwise, so it is stored
        // turned by -90, as 20 x 40. Values 5 to 8 swap the sides: if such a tag is ignored, the
        // size check fails before the colours are looked at.
        const Case cases[] = {
            { "mirror.jpg",     2, "-flop" },
            { "upside.jpg",     3, "-rotate 180" },
            { "flipped.jpg",    4, "-flip" },
            { "transpose.jpg",  5, "-transpose" },
            { "right.jpg",      6, "-rotate -90" },
            { "transverse.jpg", 7, "-transverse" },
            { "left.jpg",       8, "-rotate 90" },
            { "right.tif",      6, "-rotate -90" },
            { "left.tif",       8, "-rotate 90" },
            { "upside.tif",     3, "-rotate 180" },
            { "colour.tif",     6, "-type TrueColor -rotate -90" },
            { "mirror.tif",     2, "-type TrueColor -flop" },
            { "right.png",      6, "-rotate -90" },
            { "right.webp",     6, "-rotate -90" },
        };
        // One exiftool run tags every file: it starts slowly.
        juce::String tags;
        for (const auto& c : cases)
        {
            const auto name = juce::String (c.name);
            // WebP files go through a turned PNG first, here right.webp.png, which cwebp then
            // encodes under the final name; only that final file is tagged.
            const auto stored = name.endsWith (".webp") ? name + ".png" : name;
            auto command = "convert base.png " + juce::String (c.undo) + " -quality 95 " + stored;
            if (name.endsWith (".webp"))
                command << " && cwebp -quiet -lossless " << stored << " -o " << name;
            ASSERT_TRUE (make (command));
            // An exiftool argument file holds one argument a line, and -execute ends the work on
            // one picture. -n lets the orientation be given as its number, and -overwrite_original
            // keeps no backup copies.
            tags << "-q\n-n\n-overwrite_original\n-Orientation=" << c.orientation << "\n" << name << "\n-execute\n";
        }
        file ("tags.txt").replaceWithText (tags);
        ASSERT_TRUE (make ("exiftool -@ tags.txt"));

        // Loading waits for a second loop because no file carries its tag until the single
        // exiftool run is over.
        for (const auto& c : cases)
            expectBase (GM::Platform::loadPictures (file (c.name), false), c.name);
    }

    TEST_F (PictureFolder, TransparencyIsKeptOnRequestAndBlackOtherwise)
    {
        // One rule for every still, the way JUCE's own RGB conversion and the
        // moving pictures' frames lay a see-through picture: over black.
        ASSERT_TRUE (make ("convert -size 40x20 xc:none -fill red -draw 'rectangle 0,0 19,19' clear.png"));
        struct Case { const char* name; const char* command; };
        // clear.png was already made above, so its command is just "true". The others convert from
        // it, and all have red in columns 0 to 19 and nothing in 20 to 39.
        const Case cases[] = {
            { "clear.png",  "true" },
            { "clear.webp", "cwebp -quiet -lossless -exact clear.png -o clear.webp" },
            { "clear.heic", "convert clear.png PNG32:rgba.png && heif-enc -q 95 rgba.png -o clear.heic" },
            { "clear.tif",  "convert clear.png clear.tif" },
            { "clear.gif",  "convert clear.png clear.gif" },
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (make (c.command));
            const auto kept = GM::Platform::loadPictures (file (c.name), true);
            ASSERT_EQ (kept.size(), 1u) << c.name;
            EXPECT_EQ (kept[0].image.getFormat(), juce::Image::ARGB) << c.name;
            EXPECT_EQ (colourAt (kept[0].image, 5, 10), "red") << c.name;
            EXPECT_EQ (colourAt (kept[0].image, 34, 10), "clear") << c.name;

            const auto flat = GM::Platform::loadPictures (file (c.name), false);
            ASSERT_EQ (flat.size(), 1u) << c.name;
            EXPECT_EQ (flat[0].image.getFormat(), juce::Image::RGB) << c.name;
            EXPECT_EQ (colourAt (flat[0].image, 5, 10), "red") << c.name;
            EXPECT_EQ (colourAt (flat[0].image, 34, 10), "black") << c.name;

            // The picture the TV's cache decodes, and a shrunk copy (a thumbnail's road).
            for (const auto cover : { juce::Point<int> (40, 20), juce::Point<int> (10, 5) })
            {
                // The probe scales with the size that comes back: x = 34 in a picture 40 wide, 10
                // x 34 / 40 = 8 in one 10 wide. Both lie in the see-through right half.
                const auto decoded = GM::Platform::loadPicture (file (c.name), -1, false, cover);
                ASSERT_TRUE (decoded.isValid()) << c.name;
                const auto x = decoded.getWidth() * 34 / 40, y = decoded.getHeight() / 2;
                EXPECT_EQ (colourAt (decoded, x, y), "black") << c.name << " at " << decoded.getWidth();
            }
        }
    }

    TEST_F (PictureFolder, AMovingPicturesStillAndFramesAreBlackBehindTransparency)
    {
        // Its held picture and thumbnail come from the still decoder, its frames
        // from the frame decoder: the TV must not switch from one background to
        // another when the frames start.
        ASSERT_TRUE (make ("convert -size 40x20 xc:none -fill red -draw 'rectangle 0,0 19,19' one.png"
                           " && convert -size 40x20 xc:none -fill blue -draw 'rectangle 0,0 19,19' two.png"));
        struct Case { const char* name; const char* command; };
        // Red in the first frame and blue in the second tell the frames apart, and the right half
        // is see-through in both. The GIF clears each frame before the next, so nothing of the old
        // one is left.
        const Case cases[] = {
            { "moving.gif",  "convert -delay 10 -dispose Background one.png two.png -loop 0 moving.gif" },
            { "moving.webp", "img2webp -lossless -d 100 one.png two.png -o moving.webp" },
            { "moving.apng", "convert one.png PNG32:frame1.png && convert two.png PNG32:frame2.png && ffmpeg -loglevel error -y -framerate 10"
                             " -start_number 1 -i frame%d.png -plays 0 -f apng moving.apng" },
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (make (c.command)) << c.name;

            // The still must be the first frame: red, not blue, on the left.
            const auto still = GM::Platform::loadPicture (file (c.name), -1, false, { 40, 20 });
            ASSERT_TRUE (still.isValid()) << c.name;
            EXPECT_EQ (colourAt (still, 5, 10), "red") << c.name;
            EXPECT_EQ (colourAt (still, 34, 10), "black") << c.name;

            const auto small = GM::Platform::loadSmallPictures (file (c.name), { 20, 10 });
            ASSERT_EQ (small.size(), 1u) << c.name;
            // The size of the small picture is not asserted, so the probe is taken from its own
            // right edge, in the see-through half.
            EXPECT_EQ (colourAt (small[0].image, small[0].image.getWidth() - 2, small[0].image.getHeight() / 2), "black")
                << c.name;

            const auto frames = GM::Platform::loadFrames (file (c.name), { 40, 20 }, 0);
            // Fatal, because the loop below indexes the first two frames. More than two are
            // accepted.
            ASSERT_GE (frames.frames.size(), 2u) << c.name;
            for (size_t i = 0; i < 2; ++i)
            {
                const auto& frame = frames.frames[i];
                EXPECT_EQ (frame.getFormat(), juce::Image::RGB) << c.name << " frame " << i;
                EXPECT_EQ (colourAt (frame, 5, 10), i == 0 ? "red" : "blue") << c.name << " frame " << i;
                EXPECT_EQ (colourAt (frame, 34, 10), "black") << c.name << " frame " << i;
            }
        }
    }

    TEST_F (PictureFolder, OpaquePicturesAskedWithAlphaComeOpaqueInTheirColours)
    {
        // Decoders write straight into the image's own layout: a channel order or alpha
        // byte gone wrong shows here as swapped red and blue or a see-through picture.
        struct Case { const char* name; const char* command; };
        const Case cases[] = {
            { "photo.jpg",  "convert base.png -quality 95 photo.jpg" },
            { "photo.webp", "cwebp -quiet -q 95 base.png -o photo.webp" },
            { "photo.heic", "convert base.png PNG24:rgb.png && heif-enc -q 95 rgb.png -o photo.heic" },
            { "scan.tif",   "convert base.png -type TrueColor scan.tif" },
            { "grey.tif",   "convert base.png -colorspace Gray -type Grayscale grey.tif" },
            { "plain.png",  "convert base.png PNG24:plain.png" },
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (make (c.command)) << c.name;
            const auto kept = GM::Platform::loadPictures (file (c.name), true);
            ASSERT_EQ (kept.size(), 1u) << c.name;
            const auto& image = kept[0].image;
            EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << c.name;
            ASSERT_EQ (image.getWidth(), 40) << c.name;
            // Two opposite corners and a point inside the red must be fully opaque, since none of
            // these files has any transparency.
            for (auto [x, y] : { std::pair { 0, 0 }, { 39, 19 }, { 5, 14 } })
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << c.name << " at " << x << ", " << y;
            // A grey picture has no red, green or blue to name, so it gets its own checks and
            // skips the ones below.
            if (juce::String (c.name).startsWith ("grey"))
            {
                // Red and blue turn into two different greys, green into a light one.
                const auto left = image.getPixelAt (5, 14), right = image.getPixelAt (34, 14);
                EXPECT_EQ (left.getRed(), left.getBlue()) << c.name;
                EXPECT_NE (left.getRed(), right.getRed()) << c.name;
                continue;
            }
            EXPECT_EQ (colourAt (image, 3, 1), "green") << c.name;
            EXPECT_EQ (colourAt (image, 5, 14), "red") << c.name;
            EXPECT_EQ (colourAt (image, 34, 14), "blue") << c.name;
        }
    }

    TEST_F (PictureFolder, NothingToReadGivesNothing)
    {
        // Each file fails in its own way: no bytes, bytes of no picture format, a folder with a
        // picture's name, a path that does not exist and a default juce::File. All must give an
        // empty list.
        file ("empty.png").create();
        file ("words.jpg").replaceWithText ("not a picture at all, only words");
        ASSERT_TRUE (make ("mkdir pictures.png"));
        EXPECT_TRUE (GM::Platform::loadPictures (file ("missing.png"), false).empty());
        EXPECT_TRUE (GM::Platform::loadPictures (file ("empty.png"), false).empty());
        EXPECT_TRUE (GM::Platform::loadPictures (file ("words.jpg"), false).empty());
        EXPECT_TRUE (GM::Platform::loadPictures (file ("pictures.png"), false).empty());
        EXPECT_TRUE (GM::Platform::loadPictures (juce::File(), false).empty());
    }

    /** Writes a w x h PNG, red on the left half and blue on the right, through libpng (one bit a pixel, so it is quick). */
    bool writeLargePng (const juce::File& file, int w, int h)
    {
        std::FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
        if (out == nullptr)
            return false;
        png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct (png);
        // libpng reports an error by jumping back to this point, where setjmp then returns
        // non-zero. The branch frees both structs, closes the file and returns false, so the
        // ASSERT in the test stops before loading.
        if (setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_write_struct (&png, &info);
            std::fclose (out);
            return false;
        }
        png_init_io (png, out);
        png_set_compression_level (png, 1);
        // With a bit depth of 1 and a palette, each pixel is one bit that picks an entry: 0 is
        // red, 1 is blue.
        png_set_IHDR (png, info, (png_uint_32) w, (png_uint_32) h, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[2] = { { 255, 0, 0 }, { 0, 0, 255 } };
        png_set_PLTE (png, info, colours, 2);
        png_write_info (png, info);
        // The length is rounded up to whole bytes, 1375 for a width of 11000. Zero bits leave the
        // whole row red at first.
        std::vector<png_byte> row ((size_t) (w + 7) / 8, 0);
        // PNG puts the leftmost pixel in the highest bit. For w = 11000 the blue starts at x =
        // 5500: byte 687, and 5500 % 8 = 4 gives the mask 0x08.
        for (int x = w / 2; x < w; ++x)
            row[(size_t) x / 8] |= (png_byte) (0x80 >> (x % 8));
        // All lines are the same, so one buffer is written h times and the picture is never held
        // whole.
        for (int y = 0; y < h; ++y)
            png_write_row (png, row.data());
        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        // Buffered data may reach the disk only at fclose, so its result decides whether the file
        // counts as written.
        return std::fclose (out) == 0;
    }

    TEST_F (PictureFolder, PictureBeyondTheLimitComesSmallerWithItsShape)
    {
        // 11000 x 6200 is 68 million pixels: above the 64-million limit.
        ASSERT_TRUE (writeLargePng (file ("huge.png"), 11000, 6200));
        const auto loaded = GM::Platform::loadPictures (file ("huge.png"), false);
        ASSERT_EQ (loaded.size(), 1u);
        const auto& image = loaded[0].image;
        EXPECT_LE ((juce::int64) image.getWidth() * image.getHeight(), GM::Platform::Pixels::maxPicturePixels);
        // Shrinking to 64 million pixels scales each side by the root of 64 / 68.2, about 0.97,
        // giving a width near 10656. The lower bound catches a picture reduced much further than
        // the limit asks, for example to half size.
        EXPECT_GT (image.getWidth(), 10500);
        EXPECT_NEAR ((double) image.getWidth() / image.getHeight(), 11000.0 / 6200.0, 0.01);
        EXPECT_EQ (colourAt (image, 10, 10), "red");
        EXPECT_EQ (colourAt (image, image.getWidth() - 10, image.getHeight() - 10), "blue");
    }
}
