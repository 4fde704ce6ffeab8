// Figures for the loaders: every picture format and PDF pages beside the
// reference decoder on the same file in the same run (djpeg, dwebp,
// heif-convert, tifftopnm, pngtopnm, pdftoppm at the same pixel size); how long
// a song takes to open (raw MP3 and AAC are counted packet by packet on
// opening), to jump to a place in it, and to decode straight on, against its
// own length; and how long a phone-sized video takes to give its length and
// first frame. Phone pictures tagged Display P3 show what turning their
// colours into sRGB costs. The media are made with ffmpeg and Debian's
// picture tools in a temporary folder; the PDFs are documentation PDFs found
// on this machine, or a made one when none is found.

#include "platform/Platform.h"
#include "platform/SongFormats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <lcms2.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        // The clock is steady, so a change of the system time cannot bend a figure, and the count
        // in double keeps fractions of a millisecond.
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // Makes one media file with ffmpeg. The arguments are split at each space with no quoting, so
    // no single argument may hold a space; the output path is added afterwards as one piece and
    // may. True only when ffmpeg exits with 0 and the file holds something.
    bool make (const juce::String& arguments, const juce::File& out)
    {
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y" };
        command.addTokens (arguments, " ", "");
        command.add (out.getFullPathName());
        juce::ChildProcess process;
        if (! process.start (command))
            return false;
        // Reading until the child closes its output keeps it from blocking on a full pipe.
        process.readAllProcessOutput();
        return process.getExitCode() == 0 && out.getSize() > 0;
    }

    /** Runs a shell line in the folder; true when it exits with 0. */
    bool shell (const juce::File& folder, const juce::String& line)
    {
        juce::ChildProcess process;
        // The && makes a failed cd fail the whole line, so no tool runs in the wrong folder; the
        // single quotes keep a path with spaces in one piece. Only the error stream is captured.
        if (! process.start (juce::StringArray { "sh", "-c", "cd '" + folder.getFullPathName() + "' && " + line },
                             juce::ChildProcess::wantStdErr))
            return false;
        process.readAllProcessOutput();
        // The wait has no time limit, and the exit code is asked for only once the process has
        // ended.
        return process.waitForProcessToFinish (-1) && process.getExitCode() == 0;
    }

    /** The best of a few runs, in milliseconds (the machine may be busy); negative when one fails. */
    template <typename Run>
    double bestOf (int runs, Run run)
    {
        // Larger than any real time, so the first run that succeeds replaces it.
        double best = 1.0e30;
        for (int i = 0; i < runs; ++i)
        {
            const auto start = Clock::now();
            // One failed run ends the series, even after good ones. The -1 cannot be mistaken for
            // a time, and printRow turns it into a message.
            if (! run())
                return -1;
            best = std::min (best, millisecondsSince (start));
        }
        return best;
    }

    // Prints one row of either table. The ratio is ours over the reference: 300 ms against 250 ms
    // gives 1.20, and less than 1 means ours was faster. A negative time on either side replaces
    // the figures with a message, so no ratio is worked out from a failure; when both failed, ours
    // is the one named.
    void printRow (const juce::String& what, const juce::String& size, double ours, const juce::String& tool, double reference)
    {
        if (ours < 0 || reference < 0)
        {
            // The joined text is a temporary that lives until the printf call is over, so its
            // pointer holds for as long as it is read.
            std::printf ("%-26s %-18s %s\n", what.toRawUTF8(), size.toRawUTF8(),
                         ours < 0 ? "ours failed" : (tool + " failed").toRawUTF8());
            return;
        }
        std::printf ("%-26s %-18s %10.1f %10.1f %7.2f   %s\n", what.toRawUTF8(), size.toRawUTF8(), ours, reference,
                     ours / reference, tool.toRawUTF8());
    }

    // The first picture's size stands for all of them, followed by the count when there are
    // several: a PDF of three pages might give "1240 x 1754 x3".
    juce::String sizeOf (const std::vector<GM::Platform::Loaded>& loaded)
    {
        if (loaded.empty())
            return "nothing";
        juce::String text;
        text << loaded[0].image.getWidth() << " x " << loaded[0].image.getHeight();
        if (loaded.size() > 1)
            text << " x" << (int) loaded.size();
        return text;
    }

    /** Display P3 as an ICC profile: its primaries, D65 and sRGB's curve. */
    void writeDisplayP3 (const juce::File& file)
    {
        const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
        const cmsCIExyYTRIPLE primaries { { 0.680, 0.320, 1.0 }, { 0.265, 0.690, 1.0 }, { 0.150, 0.060, 1.0 } };
        // Parameters of lcms2's curve type 4 in the order g, a, b, c, d: from d upwards the result
        // is (a x + b)^g, below it c x. So 0.5 gives (0.555 / 1.055)^2.4, about 0.214, and 0.04
        // gives 0.04 / 12.92, about 0.0031.
        const double srgb[] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
        cmsToneCurve* curve = cmsBuildParametricToneCurve (nullptr, 4, srgb);
        // All three channels point to the same curve, which is why it is freed once, and only
        // after the profile has been made and saved from it.
        cmsToneCurve* curves[3] = { curve, curve, curve };
        if (cmsHPROFILE profile = cmsCreateRGBProfile (&white, &primaries, curves))
        {
            cmsSaveProfileToFile (profile, file.getFullPathName().toRawUTF8());
            cmsCloseProfile (profile);
        }
        cmsFreeToneCurve (curve);
    }

    // Makes each case's file, then times our loader and the reference tool on it and prints one
    // row. Only the loading is timed, not the making.
    void pictures (const juce::File& folder)
    {
        // A camera's and a phone's photos: a moving test picture under noise has a photo's entropy.
        const auto photo = [] (int w, int h)
        {
            // The command is left open at its end: each case adds its quality setting and file
            // name.
            return "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + juce::String (w) + "x" + juce::String (h)
                   + " -frames:v 1 -vf noise=alls=12:allf=t+u";
        };
        // The make and reference members are whole shell lines run inside the folder; what and
        // tool are only printed, and file is the name that our loader opens.
        struct Case { const char* what; const char* file; juce::String make; const char* tool; juce::String reference; };
        // The order matters, since later cases are built from files of earlier ones: camera.jpg
        // and phone.jpg feed most of the table, photo.webp feeds photo-p3.webp, and photo-p3.png
        // feeds the last HEIC. A new case must come after the one whose file it uses.
        const Case cases[] = {
            { "JPEG baseline", "camera.jpg", photo (6000, 4000) + " -q:v 3 camera.jpg",
              "djpeg", "djpeg -outfile /dev/null camera.jpg" },
            { "JPEG progressive", "progressive.jpg", "jpegtran -progressive -outfile progressive.jpg camera.jpg",
              "djpeg", "djpeg -outfile /dev/null progressive.jpg" },
            { "JPEG turned (EXIF 6)", "turned.jpg", "cp camera.jpg turned.jpg && exiftool -q -n -overwrite_original -Orientation=6 turned.jpg",
              "djpeg", "djpeg -outfile /dev/null turned.jpg" },
            { "JPEG 12 MP phone", "phone.jpg", photo (4000, 3000) + " -q:v 3 phone.jpg",
              "djpeg", "djpeg -outfile /dev/null phone.jpg" },
            // The same pictures tagged Display P3, as phones store them: turned into sRGB.
            { "JPEG 12 MP, Display P3", "phone-p3.jpg",
              "cp phone.jpg phone-p3.jpg && exiftool -q -overwrite_original '-ICC_Profile<=p3.icc' phone-p3.jpg",
              "djpeg", "djpeg -outfile /dev/null phone-p3.jpg" },
            { "JPEG 24 MP, Display P3", "camera-p3.jpg",
              "cp camera.jpg camera-p3.jpg && exiftool -q -overwrite_original '-ICC_Profile<=p3.icc' camera-p3.jpg",
              "djpeg", "djpeg -outfile /dev/null camera-p3.jpg" },
            { "WebP lossy", "photo.webp", "cwebp -quiet -q 85 phone.jpg -o photo.webp",
              "dwebp -ppm", "dwebp -quiet photo.webp -ppm -o /dev/null" },
            { "WebP lossy, Display P3", "photo-p3.webp", "webpmux -set icc p3.icc photo.webp -o photo-p3.webp",
              "dwebp -ppm", "dwebp -quiet photo-p3.webp -ppm -o /dev/null" },
            { "WebP lossless", "flat.webp", "convert -size 4000x3000 gradient:red-blue -draw 'circle 2000,1500 2000,300' flat.png"
                                             " && cwebp -quiet -lossless flat.png -o flat.webp",
              "dwebp -ppm", "dwebp -quiet flat.webp -ppm -o /dev/null" },
            { "HEIC phone", "phone.heic", "heif-enc -q 80 phone.jpg -o phone.heic",
              "heif-convert y4m", "heif-convert --quiet phone.heic out.y4m" },
            { "TIFF LZW", "scan.tif", "convert camera.jpg -compress lzw scan.tif",
              "tifftopnm", "tifftopnm -quiet scan.tif > /dev/null" },
            { "TIFF plain", "plain.tif", "convert phone.jpg -compress none plain.tif",
              "tifftopnm", "tifftopnm -quiet plain.tif > /dev/null" },
            { "PNG", "photo.png", "convert phone.jpg -quality 91 photo.png",
              "pngtopnm", "pngtopnm photo.png > /dev/null" },
            { "PNG, Display P3", "photo-p3.png", "convert photo.png -profile p3.icc -quality 91 photo-p3.png",
              "pngtopnm", "pngtopnm photo-p3.png > /dev/null" },
            { "HEIC phone, Display P3", "phone-p3.heic", "heif-enc -q 80 photo-p3.png -o phone-p3.heic",
              "heif-convert y4m", "heif-convert --quiet phone-p3.heic out.y4m" },
        };

        // Has to be written before the loop, because the Display P3 cases read p3.icc while they
        // are made.
        writeDisplayP3 (folder.getChildFile ("p3.icc"));
        std::printf ("pictures beside the reference decoder (goal: ratio at most 1.2; the references\n"
                     "do not turn tagged colours into sRGB)\n");
        std::printf ("%-26s %-18s %10s %10s %7s   %s\n", "picture", "size", "ours ms", "ref ms", "ratio", "reference");
        for (const auto& c : cases)
        {
            // A case that cannot be made, perhaps for want of its tool, costs its own row and
            // those of later cases that need its file; the others still run.
            if (! shell (folder, c.make))
            {
                std::printf ("%-26s could not be made\n", c.what);
                continue;
            }
            const auto file = folder.getChildFile (c.file);
            std::vector<GM::Platform::Loaded> loaded;
            // The pictures of the last run stay in loaded, so their size can be printed without
            // loading again.
            const double ours = bestOf (3, [&] { loaded = GM::Platform::loadPictures (file, false); return ! loaded.empty(); });
            // The reference time includes starting the shell and the tool, while our loader runs
            // inside this process.
            const double reference = bestOf (3, [&] { return shell (folder, c.reference); });
            printRow (c.what, sizeOf (loaded), ours, c.tool, reference);
        }
    }

    /** Documentation PDFs from Debian's packages, or a made text PDF when there are none. */
    juce::Array<juce::File> pdfs (const juce::File& folder)
    {
        juce::Array<juce::File> found;
        for (auto path : { "/usr/share/doc/libtasn1-doc/libtasn1.pdf",
                           "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
                           "/usr/share/doc/libimage-exiftool-perl/html/MIE1.1-20070121.pdf" })
            if (juce::File (path).existsAsFile())
                found.add (juce::File (path));
        if (found.isEmpty())
        {
            // Twenty pages of text set in the standard typefaces.
            juce::String postscript = "%!PS\n";
            for (int page = 1; page <= 20; ++page)
            {
                // Set again on every page, because the heading at the end of the page before
                // leaves the bold typeface chosen.
                postscript << "/Times-Roman findfont 11 scalefont setfont\n";
                for (int line = 0; line < 60; ++line)
                    postscript << "72 " << (740 - line * 11) << " moveto (Line " << line
                               << " of page " << page << ": the quick brown fox jumps over the lazy dog 0123456789) show\n";
                postscript << "/Helvetica-Bold findfont 24 scalefont setfont 72 760 moveto (Chapter " << page << ") show showpage\n";
            }
            folder.getChildFile ("made.ps").replaceWithText (postscript);
            // If ps2pdf fails too, the list stays empty and the PDF table has only its heading.
            if (shell (folder, "ps2pdf made.ps made.pdf"))
                found.add (folder.getChildFile ("made.pdf"));
        }
        return found;
    }

    // Loads each PDF twice over, without and with the loader's second argument set, and compares
    // both with the same kind of pdftoppm run.
    void pages (const juce::File& folder)
    {
        std::printf ("\n%-26s %-18s %10s %10s %7s   %s\n", "PDF", "pages", "ours ms", "ref ms", "ratio", "reference");
        for (const auto& pdf : pdfs (folder))
        {
            for (const bool keep : { false, true })
            {
                std::vector<GM::Platform::Loaded> loaded;
                const double ours = bestOf (2, [&] { loaded = GM::Platform::loadPictures (pdf, keep); return ! loaded.empty(); });
                // Checked before the first page is used below, since its size decides how the
                // reference is run.
                if (loaded.empty())
                {
                    std::printf ("%-26s nothing loaded\n", pdf.getFileName().toRawUTF8());
                    continue;
                }
                // pdftoppm renders every page at our first page's pixel size.
                const auto& first = loaded[0].image;
                // The PDF may lie outside the folder, so its full path is given, quoted for the
                // shell.
                const auto line = "pdftoppm -scale-to-x " + juce::String (first.getWidth()) + " -scale-to-y "
                                  + juce::String (first.getHeight()) + " '" + pdf.getFullPathName() + "' > /dev/null";
                const double reference = bestOf (2, [&] { return shell (folder, line); });
                // The name is cut shorter when the suffix follows it, to spare the columns after
                // it.
                printRow (pdf.getFileNameWithoutExtension().substring (0, keep ? 14 : 26) + (keep ? " (see-through)" : ""),
                          sizeOf (loaded), ours, "pdftoppm", reference);
            }
        }
    }
}

// Without an argument everything runs. "pictures" or "pdf" runs that part alone, and "load" with a
// file times just that file. Any other word runs no part and still returns 0.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // A name not yet taken, so that the recursive delete on each way out removes only what this
    // run made.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench", "");
    folder.createDirectory();

    const auto only = juce::String (argc > 1 ? argv[1] : "");
    if (only == "load" && argc > 2)
    {
        // One file loaded a few times, to profile a loader on its own.
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        for (int i = 0; i < 3; ++i)
        {
            const auto start = Clock::now();
            // Any further argument, whatever it says, sets the loader's second parameter.
            const auto loaded = GM::Platform::loadPictures (file, argc > 3);
            std::printf ("%s: %s in %.1f ms\n", file.getFileName().toRawUTF8(), sizeOf (loaded).toRawUTF8(), millisecondsSince (start));
        }
        folder.deleteRecursively();
        return 0;
    }
    if (only.isEmpty() || only == "pictures")
        pictures (folder);
    if (only.isEmpty() || only == "pdf")
        pages (folder);
    // A named part ends here, so songs and videos are measured only in a full run.
    if (only.isNotEmpty())
    {
        folder.deleteRecursively();
        return 0;
    }
    std::printf ("\n");

    constexpr int songSeconds = 300;
    // Ends in a space so that the codec options can be added straight on.
    const auto song = "-f lavfi -i sine=frequency=440:duration=" + juce::String (songSeconds) + " -ac 2 ";
    // ffmpeg picks the container from the file's extension: song.m4a and song.aac share their
    // options and differ only in that.
    const struct { const char* name; juce::String options; } songs[] = {
        { "song.mp3", song + "-c:a libmp3lame -b:a 192k" },
        { "song.m4a", song + "-c:a aac -b:a 192k" },
        { "song.aac", song + "-c:a aac -b:a 192k" },
        { "song.caf", song + "-c:a alac" },
        { "song.ogg", song + "-c:a libopus" },
        { "song.wav", song },
    };

    juce::AudioFormatManager formats;
    // Must come before the loop, as createReaderFor can only offer a file to formats already
    // registered.
    GM::Platform::addSongFormats (formats);
    std::printf ("songs of %d s, stereo 44.1 kHz (48 kHz for Opus)\n", songSeconds);
    std::printf ("%-10s %-18s %10s %12s %14s %12s\n", "file", "reader", "open ms", "jump ms", "decode ms", "x real time");
    for (const auto& s : songs)
    {
        const auto file = folder.getChildFile (s.name);
        if (! make (s.options, file))
        {
            std::printf ("%-10s could not be made\n", s.name);
            continue;
        }

        auto start = Clock::now();
        // Only the opening falls between the two clock readings, so whatever a format counts or
        // scans at this point shows up in the open column.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        const double openMs = millisecondsSince (start);
        if (reader == nullptr)
        {
            std::printf ("%-10s no reader\n", s.name);
            continue;
        }

        // Ten jumps to places spread over the song, 4096 samples read at each.
        juce::AudioBuffer<float> block (2, 4096);
        start = Clock::now();
        // (i * 7) % 10 gives 0, 7, 4, 1, 8, 5, 2, 9, 6, 3: each tenth of the song once, both
        // forwards and backwards. In a song of 300 s the first jumps go to 0, 210, 120 and 30 s.
        // The multiplication comes before the division and is done in 64 bits, so the place is
        // neither rounded early nor overflows.
        for (int i = 0; i < 10; ++i)
            reader->read (&block, 0, 4096, reader->lengthInSamples * ((i * 7) % 10) / 10, true, true);
        // The mean of the ten jumps, each with the decoding of its 4096 samples included.
        const double jumpMs = millisecondsSince (start) / 10;

        start = Clock::now();
        // Reads from the start again, block by block. The last block may reach past the end:
        // 13,230,000 samples (300 s at 44.1 kHz) take 3230 blocks, 80 samples more than the song
        // has.
        for (juce::int64 at = 0; at < reader->lengthInSamples; at += 4096)
            reader->read (&block, 0, 4096, at, true, true);
        const double decodeMs = millisecondsSince (start);

        // The last column divides the song's nominal length by the decoding time: 300 s decoded in
        // 1500 ms is 200 times real time.
        std::printf ("%-10s %-18s %10.1f %12.2f %14.1f %12.0f\n", s.name, reader->getFormatName().toRawUTF8(),
                     openMs, jumpMs, decodeMs, songSeconds * 1000.0 / decodeMs);
    }

    const struct { const char* name; const char* options; } videos[] = {
        { "phone.mp4", "-f lavfi -i testsrc2=s=1920x1080:d=3:r=30 -f lavfi -i sine=duration=3 -c:v libx264 -pix_fmt yuv420p -c:a aac" },
        { "phone.mov", "-f lavfi -i testsrc2=s=3840x2160:d=2:r=30 -c:v libx264 -pix_fmt yuv420p" },
        { "camera.mts", "-f lavfi -i testsrc2=s=1920x1080:d=3:r=25 -c:v libx264 -pix_fmt yuv420p -f mpegts" },
    };
    std::printf ("\n%-11s %10s %12s %10s\n", "video", "probe ms", "poster", "length s");
    for (const auto& v : videos)
    {
        const auto file = folder.getChildFile (v.name);
        if (! make (v.options, file))
        {
            std::printf ("%-11s could not be made\n", v.name);
            continue;
        }
        const auto start = Clock::now();
        // Timed once, not as the best of several runs, so a busy machine shows directly in this
        // figure.
        const auto info = GM::Platform::openVideo (file);
        const double probeMs = millisecondsSince (start);
        std::printf ("%-11s %10.1f %7d x %-4d %10.2f\n", v.name, probeMs, info.poster.getWidth(), info.poster.getHeight(), info.duration);
    }

    folder.deleteRecursively();
    return 0;
}
