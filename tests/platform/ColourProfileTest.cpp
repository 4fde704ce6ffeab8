/*
 * The helpers write ICC profiles with lcms2 and splice profile bytes or PNG chunks into pictures
 * made by command-line tools. The fixture first fills a temporary folder with the profiles, and
 * the tests then make pictures there, because every command refers to its files by bare name. Each
 * check compares two paths to the same colour: the program's own loader reads the middle pixel of
 * a picture, and ImageMagick converts one pixel of the stored colour through the same profile.
 * Failures along either path come back as a colour of -1, -1, -1. The last test repeats the
 * comparison from several threads at once, with profiles made just for it.
 */
#include "platform/Platform.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <lcms2.h>
#include <libheif/heif.h>
#include <zlib.h>

#include <array>
#include <functional>

// Pictures that say in which colours they were stored: an embedded ICC
// profile (JPEG, PNG, TIFF, WebP, HEIC, APNG and animated WebP), PNG's stated
// primaries and gamma, or HEIF's stated colours (nclx). Each is a flat
// picture of one stored colour, tagged with a wide profile, beside an
// untagged twin made the same way. The twin loads as stored; the tagged one
// loads as ImageMagick turns the twin's colour into sRGB through the same
// profile, unless it is tagged sRGB or its description cannot be used, when
// it loads as stored too. Profiles are made here with lcms2 from their
// published primaries.

namespace
{
    namespace T = GM::Test;

    using Rgb = std::array<int, 3>;

    /** An RGB profile from primaries and white (x, y of red, green, blue, white) and a gamma (0: sRGB's curve). */
    bool writeRgbProfile (const juce::File& file, const std::array<double, 8>& xy, double gamma)
    {
        // The array holds red, green, blue and then white, so white is read from places 6 and 7.
        // The third number is the luminance, which is 1 for all four.
        const cmsCIExyY white { xy[6], xy[7], 1.0 };
        const cmsCIExyYTRIPLE primaries { { xy[0], xy[1], 1.0 }, { xy[2], xy[3], 1.0 }, { xy[4], xy[5], 1.0 } };
        // The parameters of lcms2's parametric curve type 4, in the order gamma, a, b, c, d: from
        // d up the curve is (a * x + b) ^ gamma, and below d it is c * x. With these numbers it is
        // sRGB's curve, straight up to 0.04045 and a power of 2.4 above.
        const double srgb[] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
        cmsToneCurve* curve = gamma > 0 ? cmsBuildGamma (nullptr, gamma) : cmsBuildParametricToneCurve (nullptr, 4, srgb);
        // One curve serves all three channels. The array holds the same pointer three times, so
        // the curve must be freed once and not once per entry.
        cmsToneCurve* curves[3] = { curve, curve, curve };
        cmsHPROFILE profile = cmsCreateRGBProfile (&white, &primaries, curves);
        // The profile keeps its own copy of the curve, so the curve can go before the profile is
        // saved.
        cmsFreeToneCurve (curve);
        const bool ok = profile != nullptr && cmsSaveProfileToFile (profile, file.getFullPathName().toRawUTF8());
        if (profile != nullptr)
            cmsCloseProfile (profile);
        return ok;
    }

    // A profile with one channel, a D50 white and a plain power curve. The tests pass 1.0, which
    // makes stored values proportional to light: a stored 102 (40%) is 0.4 of full light, and sRGB
    // writes that as about 170, so a loader that ignores the profile is far off.
    bool writeGreyProfile (const juce::File& file, double gamma)
    {
        cmsToneCurve* curve = cmsBuildGamma (nullptr, gamma);
        cmsHPROFILE profile = cmsCreateGrayProfile (cmsD50_xyY(), curve);
        cmsFreeToneCurve (curve);
        const bool ok = profile != nullptr && cmsSaveProfileToFile (profile, file.getFullPathName().toRawUTF8());
        if (profile != nullptr)
            cmsCloseProfile (profile);
        return ok;
    }

    // This profile has two uses: it is the target of each ImageMagick reference conversion, and it
    // tags the JPEG that must load as stored.
    bool writeSrgbProfile (const juce::File& file)
    {
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        const bool ok = profile != nullptr && cmsSaveProfileToFile (profile, file.getFullPathName().toRawUTF8());
        if (profile != nullptr)
            cmsCloseProfile (profile);
        return ok;
    }

    // PNG stores its numbers with the highest byte first, whatever the machine does. For example,
    // 100000 becomes 00 01 86 a0.
    void appendBigEndian (juce::MemoryBlock& block, juce::uint32 value)
    {
        const juce::uint8 bytes[] = { (juce::uint8) (value >> 24), (juce::uint8) (value >> 16), (juce::uint8) (value >> 8), (juce::uint8) value };
        block.append (bytes, 4);
    }

    /** Puts a chunk into a PNG right after its header chunk. */
    bool insertPngChunk (const juce::File& file, const char* type, const juce::MemoryBlock& body)
    {
        juce::MemoryBlock png;
        // A PNG begins with an 8-byte signature and an IHDR chunk of 25 bytes (length 4, type 4,
        // body 13, checksum 4), 33 in all. Anything shorter has no complete header to insert
        // after.
        if (! file.loadFileAsData (png) || png.getSize() < 33)
            return false;
        juce::MemoryBlock chunk;
        // The length counts the body alone, without type or checksum. A 4-byte gAMA body therefore
        // gives a length of 4 in a chunk of 16 bytes.
        appendBigEndian (chunk, (juce::uint32) body.getSize());
        chunk.append (type, 4);
        chunk.append (body.getData(), body.getSize());
        // PNG's checksum covers the type and the body but not the length, so the first 4 bytes are
        // skipped. With a wrong checksum a reader may drop the chunk, and the test would no longer
        // be about the profile.
        const auto crc = crc32 (0, static_cast<const Bytef*> (chunk.getData()) + 4, (uInt) (chunk.getSize() - 4));
        appendBigEndian (chunk, (juce::uint32) crc);
        juce::MemoryBlock out (png.getData(), 33);   // signature and IHDR
        out.append (chunk.getData(), chunk.getSize());
        out.append (static_cast<const char*> (png.getData()) + 33, png.getSize() - 33);
        return file.replaceWithData (out.getData(), out.getSize());
    }

    /** An iCCP chunk's body: a name, compression method 0 and the deflated profile. */
    juce::MemoryBlock iccpBody (const juce::File& profile)
    {
        juce::MemoryBlock icc;
        profile.loadFileAsData (icc);
        // compressBound gives the largest size the deflated data can have, so the buffer is big
        // enough whatever the profile holds. compress2 then sets size to the bytes really used,
        // and only those go into the body.
        std::vector<Bytef> packed (compressBound ((uLong) icc.getSize()));
        auto size = (uLongf) packed.size();
        compress2 (packed.data(), &size, static_cast<const Bytef*> (icc.getData()), (uLong) icc.getSize(), 9);
        // The 6 bytes are the four letters of the name, the zero that ends it and the zero for the
        // compression method. The count has to be given, since the text contains zeros itself.
        juce::MemoryBlock body ("wide\0\0", 6);
        body.append (packed.data(), size);
        return body;
    }

    /** Puts an APP2 ICC profile block of these bytes into a JPEG right after its start. */
    bool insertJpegProfile (const juce::File& file, const juce::MemoryBlock& profile)
    {
        juce::MemoryBlock jpeg;
        if (! file.loadFileAsData (jpeg) || jpeg.getSize() < 4)
            return false;
        // A JPEG segment's length counts its own 2 bytes but not the marker before it. The 14 are
        // the name "ICC_PROFILE" with its closing zero (12), the block's number and the count of
        // blocks. The 600 bytes of noise give 616, stored as 02 68. The field has 16 bits, so a
        // profile for this helper can have at most 65519 bytes.
        const auto length = 2 + 14 + profile.getSize();
        // The head repeats the start marker ff d8 ahead of the APP2 marker ff e2, which is why the
        // old file is copied from its third byte on.
        const juce::uint8 head[] = { 0xff, 0xd8, 0xff, 0xe2, (juce::uint8) (length >> 8), (juce::uint8) length };
        juce::MemoryBlock out (head, sizeof (head));
        // The two ones say block 1 of 1: the whole profile sits in this one segment.
        out.append ("ICC_PROFILE\0\x01\x01", 14);
        out.append (profile.getData(), profile.getSize());
        out.append (static_cast<const char*> (jpeg.getData()) + 2, jpeg.getSize() - 2);
        return file.replaceWithData (out.getData(), out.getSize());
    }

    /** A flat HEIC written through libheif with stated colours (nclx): Display P3's primaries, sRGB's curve. */
    bool writeStatedHeic (const juce::File& file, Rgb colour)
    {
        heif_context* context = heif_context_alloc();
        heif_image* image = nullptr;
        heif_encoder* encoder = nullptr;
        heif_encoding_options* options = heif_encoding_options_alloc();
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        // The chain stops at the first failure, so a plane is added only to an image that exists,
        // and the pixels below are touched only when the plane was made.
        bool ok = context != nullptr && options != nullptr && nclx != nullptr
                  && heif_image_create (64, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok
                  && heif_image_add_plane (image, heif_channel_interleaved, 64, 64, 8).code == heif_error_Ok;
        if (ok)
        {
            // Rows may be longer than the 192 bytes that 64 pixels need, so each row starts at y *
            // stride and not at y * 192.
            int stride = 0;
            auto* pixels = heif_image_get_plane (image, heif_channel_interleaved, &stride);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int c = 0; c < 3; ++c)
                        pixels[y * stride + x * 3 + c] = (uint8_t) colour[(size_t) c];
            heif_nclx_color_profile_set_color_primaries (nclx, 12);             // SMPTE EG 432-1: Display P3
            heif_nclx_color_profile_set_transfer_characteristics (nclx, 13);    // sRGB's curve
            heif_nclx_color_profile_set_matrix_coefficients (nclx, 6);
            nclx->full_range_flag = 1;
            heif_image_set_nclx_color_profile (image, nclx);
            // The options hold only a pointer to the colours, so nclx has to live until the image
            // is encoded and is freed at the end.
            options->output_nclx_profile = nclx;
            // When this workaround is on, libheif may leave the nclx box out of the file, and then
            // there would be nothing stated to test.
            options->macOS_compatibility_workaround_no_nclx_profile = 0;
            ok = heif_context_get_encoder_for_format (context, heif_compression_HEVC, &encoder).code == heif_error_Ok
                 && heif_encoder_set_lossy_quality (encoder, 95).code == heif_error_Ok
                 && heif_encoder_set_parameter_string (encoder, "chroma", "444").code == heif_error_Ok
                 && heif_context_encode_image (context, image, encoder, options, nullptr).code == heif_error_Ok
                 && heif_context_write_to_file (context, file.getFullPathName().toRawUTF8()).code == heif_error_Ok;
        }
        // The encoder and the image are still null when an earlier step failed, so they are
        // released only if they were made.
        if (encoder != nullptr) heif_encoder_release (encoder);
        if (image != nullptr)   heif_image_release (image);
        heif_nclx_color_profile_free (nclx);
        heif_encoding_options_free (options);
        heif_context_free (context);
        return ok;
    }

    /** True when the HEIF file carries stated colours (an nclx colour box) and no ICC profile. */
    bool statesItsColours (const juce::File& file)
    {
        // An ICC profile in the file could supply the colours instead of the nclx box. Requiring a
        // profile size of 0 makes sure that the test using this file is about the stated colours;
        // primaries 12 are the ones writeStatedHeic sets.
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_color_profile_nclx* nclx = nullptr;
        const bool ok = heif_context_read_from_file (context, file.getFullPathName().toRawUTF8(), nullptr).code == heif_error_Ok
                        && heif_context_get_primary_image_handle (context, &handle).code == heif_error_Ok
                        && heif_image_handle_get_raw_color_profile_size (handle) == 0
                        && heif_image_handle_get_nclx_color_profile (handle, &nclx).code == heif_error_Ok
                        && nclx != nullptr && nclx->color_primaries == 12;
        heif_nclx_color_profile_free (nclx);
        if (handle != nullptr)
            heif_image_handle_release (handle);
        heif_context_free (context);
        return ok;
    }

    struct ColourProfiles : ::testing::Test
    {
        void SetUp() override
        {
            // Published primaries and white points.
            ASSERT_TRUE (writeRgbProfile (file ("adobe.icc"), { 0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290 }, 563.0 / 256));
            // The gamma of 1.8 and these primaries return as cHRM and gAMA values in the test of
            // stated colours, which uses this profile as its reference. Change one and the other
            // has to follow.
            ASSERT_TRUE (writeRgbProfile (file ("prophoto.icc"), { 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585 }, 1.8));
            ASSERT_TRUE (writeRgbProfile (file ("widegamut.icc"), { 0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177, 0.3457, 0.3585 }, 563.0 / 256));
            // A gamma of 0 selects sRGB's curve, so this profile describes the same colours as the
            // nclx box of writeStatedHeic.
            ASSERT_TRUE (writeRgbProfile (file ("p3.icc"), { 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290 }, 0));
            ASSERT_TRUE (writeGreyProfile (file ("linear-grey.icc"), 1.0));
            ASSERT_TRUE (writeSrgbProfile (file ("srgb.icc")));
        }

        juce::File file (const juce::String& name) const { return temp.file (name); }
        bool make (const juce::String& command) const { return T::runIn (temp.folder, command); }

        /** The colour at the middle of the picture (or of the first frame of a moving one). */
        Rgb colourOf (const juce::String& name, bool frames) const
        {
            juce::Image image;
            if (frames)
            {
                // A moving picture counts as loaded only with two frames or more. A file that was
                // read as a still therefore fails here instead of passing by its first frame.
                const auto loaded = GM::Platform::loadFrames (file (name));
                if (loaded.frames.size() >= 2)
                    image = loaded.frames[0];
            }
            else if (const auto loaded = GM::Platform::loadPictures (file (name), true); loaded.size() == 1)
                image = loaded[0].image;
            // No real colour has a negative channel, so callers can tell a picture that did not
            // load by looking at red alone.
            if (! image.isValid())
                return { -1, -1, -1 };
            const auto c = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            return { c.getRed(), c.getGreen(), c.getBlue() };
        }

        /** The colour ImageMagick makes of `stored` in the profile, in sRGB. */
        Rgb convertedByImageMagick (Rgb stored, const juce::String& profile) const
        {
            const auto colour = "rgb(" + juce::String (stored[0]) + "," + juce::String (stored[1]) + "," + juce::String (stored[2]) + ")";
            const auto out = file ("converted.txt");
            // A result left from an earlier case must not be read as this one's if the command
            // writes nothing.
            out.deleteFile();
            // The new pixel has no profile, so the first -profile only says what its numbers mean,
            // and the second converts them to sRGB. The format scales each channel to 0..255 and
            // rounds by adding a half before cutting off: 0.7059 gives 180.
            if (! make ("convert -size 1x1 xc:'" + colour + "' -profile " + profile + " -profile srgb.icc -depth 8 "
                        "-format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:converted.txt"))
                return { -1, -1, -1 };
            juce::StringArray numbers;
            numbers.addTokens (out.loadFileAsString(), " ", "");
            if (numbers.size() != 3)
                return { -1, -1, -1 };
            return { numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue() };
        }

        static juce::String text (Rgb c)
        {
            return juce::String (c[0]) + "," + juce::String (c[1]) + "," + juce::String (c[2]);
        }

        // The largest difference in any one channel, so a tolerance holds for red, green and blue
        // separately: 180,120,60 and 183,119,60 are 3 apart.
        static int distance (Rgb a, Rgb b)
        {
            return std::max ({ std::abs (a[0] - b[0]), std::abs (a[1] - b[1]), std::abs (a[2] - b[2]) });
        }

        T::TempFolder temp;
    };

    // Each row of the table makes a twin and a tagged picture of one format, and the loop below
    // takes them all through the same comparison. A new format needs only a new row.
    TEST_F (ColourProfiles, APictureTaggedWithAWideProfileLoadsAsItsSrgbConversion)
    {
        const juce::String flat = "-size 48x32 xc:'rgb(180,120,60)'";
        const auto jpeg = "convert " + flat + " -quality 100 twin.jpg";
        struct Case
        {
            const char* format;
            // This also picks the tolerance: 3 for a converted picture, 1 for one that stays as
            // stored.
            const char* profile;        // what the reference turns the twin's colour through; none: it stays as stored
            juce::String twin;          // commands making twin.* untagged
            juce::String tagged;        // commands making tagged.* from it
            const char* extension;
            bool frames = false;
            // Runs after both commands, because it changes the tagged file they have made.
            std::function<bool()> then = {};    // what the tools cannot do
        };
        juce::MemoryBlock noise (600), cut, grey, gamma;
        // The fixed seed gives the same noise in each run, so a failure can be repeated.
        juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
        ASSERT_TRUE (file ("prophoto.icc").loadFileAsData (cut));
        // The first 300 bytes still contain the complete 128-byte ICC header, so the block begins
        // like a real profile and the loader has to notice that the rest is missing.
        cut.setSize (300);
        ASSERT_TRUE (file ("linear-grey.icc").loadFileAsData (grey));
        // gAMA holds the gamma times 100000, so this states 1.0. The value is far from sRGB's on
        // purpose of the case: if the loader applied it, the colour would visibly move.
        appendBigEndian (gamma, 100000);

        // The moving pictures need at least two frames for colourOf: the APNG has three (0.3 s at
        // 10 a second), and the WebP's second frame differs from the first by one step of blue.
        // The colour 0xB4783C is the same 180,120,60 as in the other rows.
        const Case cases[] = {
            { "JPEG Adobe RGB", "adobe.icc", jpeg, "convert " + flat + " -quality 100 -profile adobe.icc tagged.jpg", "jpg" },
            { "JPEG ProPhoto", "prophoto.icc", jpeg, "convert " + flat + " -quality 100 -profile prophoto.icc tagged.jpg", "jpg" },
            { "JPEG Wide Gamut", "widegamut.icc", jpeg, "convert " + flat + " -quality 100 -profile widegamut.icc tagged.jpg", "jpg" },
            { "JPEG Display P3", "p3.icc", jpeg, "convert " + flat + " -quality 100 -profile p3.icc tagged.jpg", "jpg" },
            { "JPEG grey, linear", "linear-grey.icc", "convert -size 48x32 xc:'gray(40%)' -colorspace gray -quality 100 twin.jpg",
              "convert -size 48x32 xc:'gray(40%)' -colorspace gray -quality 100 -profile linear-grey.icc tagged.jpg", "jpg" },
            // (ImageMagick's -strip would keep the profile out too.)
            { "PNG iCCP", "prophoto.icc", "convert " + flat + " PNG24:twin.png",
              "convert " + flat + " -profile prophoto.icc PNG24:tagged.png", "png" },
            { "PNG iCCP, see-through", "adobe.icc", "convert " + flat + " -alpha set -channel A -evaluate set 80% +channel PNG32:twin.png",
              "convert " + flat + " -alpha set -channel A -evaluate set 80% +channel -profile adobe.icc PNG32:tagged.png", "png" },
            { "TIFF", "widegamut.icc", "convert " + flat + " -compress lzw twin.tif",
              "convert " + flat + " -compress lzw -profile widegamut.icc tagged.tif", "tif" },
            { "TIFF 16-bit", "adobe.icc", "convert " + flat + " -depth 16 twin.tif",
              "convert " + flat + " -depth 16 -profile adobe.icc tagged.tif", "tif" },
            { "WebP", "p3.icc", "convert " + flat + " -define webp:lossless=true twin.webp",
              "webpmux -set icc p3.icc twin.webp -o tagged.webp", "webp" },
            { "HEIC ICC", "adobe.icc", "convert " + flat + " PNG24:flat.png && heif-enc -q 95 -p chroma=444 flat.png -o twin.heic",
              "convert " + flat + " -profile adobe.icc PNG24:wide.png && heif-enc -q 95 -p chroma=444 wide.png -o tagged.heic", "heic" },
            { "APNG iCCP", "prophoto.icc",
              "ffmpeg -nostdin -v error -f lavfi -i color=c=0xB4783C:s=48x32:r=10:d=0.3 -pix_fmt rgb24 -plays 0 -f apng twin.png",
              "cp twin.png tagged.png", "png", true,
              [this] { return insertPngChunk (file ("tagged.png"), "iCCP", iccpBody (file ("prophoto.icc"))); } },
            { "animated WebP", "adobe.icc",
              "convert " + flat + " -strip PNG24:f1.png && convert -size 48x32 xc:'rgb(180,120,61)' -strip PNG24:f2.png"
              " && img2webp -lossless f1.png f2.png -o twin.webp",
              "webpmux -set icc adobe.icc twin.webp -o tagged.webp", "webp", true },

            // Pictures that stay as stored: tagged sRGB, with what ImageMagick writes
            // by itself (sRGB's primaries and gamma), or with a description that
            // cannot be used.
            { "JPEG sRGB", nullptr, jpeg, "convert " + flat + " -quality 100 -profile srgb.icc tagged.jpg", "jpg" },
            { "PNG as ImageMagick writes it", nullptr, "convert " + flat + " -strip PNG24:twin.png",
              "convert " + flat + " PNG24:tagged.png", "png" },
            { "PNG with a gamma alone", nullptr, "convert " + flat + " -strip PNG24:twin.png", "cp twin.png tagged.png", "png", false,
              [&] { return insertPngChunk (file ("tagged.png"), "gAMA", gamma); } },
            { "JPEG, noise as its profile", nullptr, jpeg, "cp twin.jpg tagged.jpg", "jpg", false,
              [&] { return insertJpegProfile (file ("tagged.jpg"), noise); } },
            { "JPEG, a profile cut short", nullptr, jpeg, "cp twin.jpg tagged.jpg", "jpg", false,
              [&] { return insertJpegProfile (file ("tagged.jpg"), cut); } },
            { "JPEG colours, a grey profile", nullptr, jpeg, "cp twin.jpg tagged.jpg", "jpg", false,
              [&] { return insertJpegProfile (file ("tagged.jpg"), grey); } },
        };

        for (const auto& c : cases)
        {
            const juce::String twin = juce::String ("twin.") + c.extension, tagged = juce::String ("tagged.") + c.extension;
            // Many rows share the names twin.jpg or twin.png. Without deleting them, a command
            // that made nothing could leave the last row's picture to be tested again.
            file (twin).deleteFile();
            file (tagged).deleteFile();
            // The twin comes first, since several of the second commands copy it or add a profile
            // to it.
            ASSERT_TRUE (make (c.twin)) << c.format;
            ASSERT_TRUE (make (c.tagged)) << c.format;
            if (c.then)
                ASSERT_TRUE (c.then()) << c.format;

            // The starting colour is read from the twin and not taken as 180,120,60, because JPEG
            // and HEIC may change it slightly. Both pictures go through the same encoder, so that
            // change drops out of the comparison.
            const auto stored = colourOf (twin, c.frames);
            ASSERT_GE (stored[0], 0) << c.format << ": the twin did not load";
            auto expected = stored;
            if (c.profile != nullptr)
            {
                expected = convertedByImageMagick (stored, c.profile);
                ASSERT_GE (expected[0], 0) << c.format;
                // The profile has to move the colour by at least 8 while the check below allows 3.
                // A loader that ignored the profile would return the stored colour and so could
                // not pass.
                ASSERT_GE (distance (stored, expected), 8) << c.format << ": the profile hardly moves " << text (stored);
            }

            const auto got = colourOf (tagged, c.frames);
            EXPECT_LE (distance (got, expected), c.profile != nullptr ? 3 : 1)
                << c.format << ": stored " << text (stored) << ", loaded " << text (got) << ", in sRGB " << text (expected);
        }
    }

    TEST_F (ColourProfiles, StatedColoursLoadAsTheProfileOfThoseColours)
    {
        // PNG's cHRM and gAMA, and HEIF's nclx, state primaries and a curve; they load
        // as an ICC profile of the same primaries and curve does.
        ASSERT_TRUE (make ("convert -size 48x32 xc:'rgb(180,120,60)' -strip PNG24:twin.png && cp twin.png stated.png"));
        juce::MemoryBlock gamma, chromaticities;
        // 100000 / 1.8 is 55555.6, rounded up.
        appendBigEndian (gamma, 55556);   // 1 / 1.8
        // cHRM wants white first and then red, green and blue, unlike writeRgbProfile, which takes
        // white last. The products are rounded and not cut, as 0.3457 * 100000 may come out just
        // under 34570.
        for (const double v : { 0.3457, 0.3585, 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001 })
            appendBigEndian (chromaticities, (juce::uint32) std::lround (v * 100000));
        ASSERT_TRUE (insertPngChunk (file ("stated.png"), "cHRM", chromaticities));
        // Each chunk goes in directly after the header, so gAMA ends up ahead of cHRM. Both stand
        // before the picture data, where PNG requires them.
        ASSERT_TRUE (insertPngChunk (file ("stated.png"), "gAMA", gamma));
        const auto stored = colourOf ("twin.png", false);
        // PNG is lossless and the twin has no profile, so here the colour must come back exactly.
        EXPECT_EQ (stored, (Rgb { 180, 120, 60 }));
        const auto expected = convertedByImageMagick (stored, "prophoto.icc");
        EXPECT_LE (distance (colourOf ("stated.png", false), expected), 3) << "PNG cHRM and gAMA, in sRGB " << text (expected);

        ASSERT_TRUE (writeStatedHeic (file ("p3.heic"), { 180, 120, 60 }));
        ASSERT_TRUE (statesItsColours (file ("p3.heic")));
        // The HEIC has no untagged twin. Its stored colour is found by decoding it with another
        // tool and stripping what the PNG says about colour, so that the loader returns the plain
        // numbers.
        ASSERT_TRUE (make ("heif-convert --quiet p3.heic p3.png && convert p3.png -strip PNG24:untagged.png"));
        const auto decoded = colourOf ("untagged.png", false);
        const auto inSrgb = convertedByImageMagick (decoded, "p3.icc");
        // As in the table, the conversion must move the colour by more than the tolerance of 3, or
        // the last check would prove nothing.
        ASSERT_GE (distance (decoded, inSrgb), 8);
        EXPECT_LE (distance (colourOf ("p3.heic", false), inSrgb), 3) << "HEIC nclx, in sRGB " << text (inSrgb);
    }
}

#include <atomic>
#include <thread>

namespace
{
    using ColourProfilesThreads = ColourProfiles;

    // The alias gives this test a suite name of its own, while the fixture and its SetUp stay the
    // same.
    TEST_F (ColourProfilesThreads, ManyThreadsLoadingPicturesOfNewProfilesAtOnceAllGetTheirSrgbColours)
    {
        // Profiles no other test uses, so that their conversions are made here,
        // by threads that ask for each one at the same time. The pictures are
        // large enough to be converted in bands on helper threads as well.
        struct Tagged { juce::String name; Rgb expected; };
        std::vector<Tagged> pictures;
        const double gammas[] = { 1.6, 1.9, 2.4, 2.6 };
        for (int i = 0; i < 4; ++i)
        {
            const auto profile = "gamma" + juce::String (i) + ".icc";
            // The primaries are those of widegamut.icc, but the white point and the gammas differ,
            // so these are four distinct profiles.
            ASSERT_TRUE (writeRgbProfile (file (profile), { 0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177, 0.3127, 0.3290 }, gammas[i]));
            const auto name = "busy" + juce::String (i) + ".png";
            ASSERT_TRUE (make ("convert -size 2400x1800 xc:'rgb(180,120,60)' -profile " + profile + " PNG24:" + name));
            // The references are worked out before any thread starts, because
            // convertedByImageMagick writes and reads one converted.txt for all calls. PNG keeps
            // 180,120,60 exactly, so no twin is needed.
            pictures.push_back ({ name, convertedByImageMagick ({ 180, 120, 60 }, profile) });
        }

        // The list of pictures is complete by now and is only read from here on. The threads share
        // this counter for their results, and it is atomic since several may add to it at once.
        std::atomic<int> wrong { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back ([&, t]
            {
                for (int k = 0; k < 2; ++k)
                {
                    // In the first round threads 0 and 4 both take picture 0, and threads 1 and 5
                    // take picture 1, so a profile is asked for by two threads at about the same
                    // time. In the second round each thread moves on to the next picture.
                    const auto& picture = pictures[(size_t) ((t + k) % 4)];
                    if (distance (colourOf (picture.name, false), picture.expected) > 3)
                        ++wrong;
                }
            });
        // The count is final only once every thread has ended.
        for (auto& t : threads)
            t.join();
        EXPECT_EQ (wrong.load(), 0);
    }
}
