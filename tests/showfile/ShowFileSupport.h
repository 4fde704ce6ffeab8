#pragma once

#include "TestSupport.h"
#include "platform/MediaTools.h"

#include "app/AppCore.h"
#include "showfile/ShowReading.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// Real shows for the archive tests: media made on disk (pictures, a two-page
// PDF used by two slides, a song, a logo), a show that uses them, and the
// independent readers (Python's zipfile, Info-ZIP) that check what was written.

namespace GM::Test
{
    inline bool writePicture (const juce::File& file, const juce::Image& image)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        if (file.hasFileExtension ("jpg;jpeg"))
        {
            juce::JPEGImageFormat jpeg;
            jpeg.setQuality (0.9f);
            return jpeg.writeImageToStream (image, out);
        }
        juce::PNGImageFormat png;
        return png.writeImageToStream (image, out);
    }

    inline bool writeSong (const juce::File& file, double seconds)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100, 2, 16, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        juce::AudioBuffer<float> buffer (2, (int) (44100 * seconds));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.3f * std::sin ((float) i * 0.0627f)), buffer.setSample (1, i, buffer.getSample (0, i));
        return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    /** The media of a small show, made in a folder. */
    struct ShowMedia
    {
        explicit ShowMedia (const juce::File& folder)
            : red (folder.getChildFile ("12_red.png")), blue (folder.getChildFile ("blue.jpg")),
              pdf (folder.getChildFile ("pages.pdf")), song (folder.getChildFile ("tune.wav")),
              logo (folder.getChildFile ("logo.png"))
        {
            EXPECT_TRUE (writePicture (red, solidImage (64, 48, juce::Colours::red)));
            EXPECT_TRUE (writePicture (blue, solidImage (80, 60, juce::Colours::blue, juce::Image::RGB)));
            EXPECT_TRUE (writePdf (pdf, { { "0 0 200 100", {}, 0, pdfFill ("0 1 0", 0, 0, 200, 100) },
                                          { "0 0 200 100", {}, 0, pdfFill ("1 1 0", 0, 0, 200, 100) } }));
            EXPECT_TRUE (writeSong (song, 0.5));
            EXPECT_TRUE (writePicture (logo, solidImage (32, 32, juce::Colours::white.withAlpha (0.5f))));
        }

        juce::File red, blue, pdf, song, logo;
    };

    /** A show on the media: four slides (one with an extra picture, two pages of
        the PDF), two chapters, a song and a logo, with values off the defaults. */
    inline void fillShow (Show& show, const ShowMedia& media)
    {
        auto slide = [] (const juce::File& file, int page, int chapter)
        {
            Slide s;
            s.name = file.getFileNameWithoutExtension();
            s.file = file;
            s.page = page;
            s.chapter = chapter;
            s.picture = solidImage (8, 8, juce::Colours::grey);
            return s;
        };

        show.chapters = { Chapter { 4, "Opening", false, true, {} }, Chapter { 2, "Credits", false, true, {} } };
        show.chapters[1].title.words.set ("l1", "The end");
        show.nextChapterId = 5;

        show.slides = { slide (media.red, -1, 4), slide (media.pdf, 1, 4), slide (media.pdf, 2, 2), slide (media.blue, -1, 2) };
        show.slides[0].seconds = 7.5;
        show.slides[0].notes = "Say \"hello\"\nthen wait";
        show.slides[0].moreFiles = { media.blue };
        show.slides[0].morePictures = { solidImage (4, 4, juce::Colours::blue) };
        show.slides[0].points = { "one", "two" };
        show.slides[1].layout = "split";
        show.slides[1].titleMode = 1;
        show.slides[1].titleVis = 2;
        show.slides[1].ownTitle.colour = juce::Colour (0x80123456);
        show.slides[1].ownTitle.words.set ("l1", juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x9c\x93"));
        show.slides[3].noLogo = true;

        Song song;
        song.id = 1;
        song.name = "Tune";
        song.file = media.song;
        song.start = 0.1;
        song.end = 0.4;
        song.playFor = 0.25;     // as a measured song has it: opening fits 0 to the part's length
        show.songs = { song };

        show.grade.look = "warm";
        show.grade.brightness = 12.5f;
        show.grade.lut = 3;
        show.grade.lutAmount = 0.25f;
        show.transition = "slide";
        show.transitionSeconds = 1.25;
        show.autoPlay = false;
        show.loopMode = "song";
        show.crossfade = 2;
        show.songVolume = 0.5f;
        show.scenes = true;

        show.logo.file = media.logo;
        show.logo.anim = stillAnim (solidImage (32, 32, juce::Colours::white));
        show.logo.pos = "free";
        show.logo.x = 0.25f;
        show.logo.y = 0.75f;
    }

    /** Debian's own Python (python3-minimal is part of every Debian system). */
    inline juce::String python()
    {
        return juce::File ("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";
    }

    /** Runs a command and gives its standard output; a failure fails the test. */
    inline juce::String outputOf (const juce::StringArray& command, int* exitCode = nullptr)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << command[0] << " could not be started";
            return {};
        }
        auto out = process.readAllProcessOutput();
        process.waitForProcessToFinish (600000);
        if (exitCode != nullptr)
            *exitCode = (int) process.getExitCode();
        return out;
    }

    /** Python's zipfile's view of an archive: per entry its name, method, size,
        DOS time, external attributes, whether its CRC checks (when checkData),
        whether it carries a ZIP64 extra field, and a SHA-256 of its content. */
    inline juce::var pythonZipView (const juce::File& archive, bool checkData = true)
    {
        const char* script = R"PY(
import hashlib, json, struct, sys, zipfile
def has64(extra):
    k = 0
    while k + 4 <= len(extra):
        hid, size = struct.unpack("<HH", extra[k:k+4])
        if hid == 1:
            return True
        k += 4 + size
    return False
out = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        e = {"name": i.filename, "method": i.compress_type, "size": i.file_size,
             "time": list(i.date_time), "attr": i.external_attr >> 16, "dir": i.is_dir(),
             "zip64": has64(i.extra)}
        if sys.argv[2] == "1":
            h = hashlib.sha256()
            with z.open(i) as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            e["sha"] = h.hexdigest()
        out.append(e)
print(json.dumps(out))
)PY";
        int code = 0;
        const auto text = outputOf ({ python(), "-c", script, archive.getFullPathName(), checkData ? "1" : "0" }, &code);
        EXPECT_EQ (code, 0) << text;
        // Python escapes names past U+FFFF as surrogate pairs, which JUCE's parser reads as two broken halves.
        return parseShowJson (text, 64);
    }

    inline juce::String sha256Of (const juce::File& file)
    {
        return outputOf ({ "sha256sum", file.getFullPathName() }).upToFirstOccurrenceOf (" ", false, false);
    }

    /** The names of everything in a folder, sorted. */
    inline juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            names.add (entry.getFile().getFileName());
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*", juce::File::findFilesAndDirectories))
            names.addIfNotAlreadyThere (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    /** Runs a Python script with the archive's path as sys.argv[1]; its output. */
    inline juce::String runPython (const juce::File& archive, const juce::String& script, const juce::StringArray& more = {})
    {
        juce::StringArray command { python(), "-c", "import json, struct, sys, zipfile\n" + script, archive.getFullPathName() };
        command.addArray (more);
        int code = 0;
        const auto out = outputOf (command, &code);
        EXPECT_EQ (code, 0) << out;
        return out;
    }

    /** Where each entry's data lie in the file, and where the central directory starts. */
    inline juce::var entryLayout (const juce::File& archive)
    {
        return juce::JSON::parse (runPython (archive, R"PY(
z = zipfile.ZipFile(sys.argv[1])
data = open(sys.argv[1], "rb").read()
out = {"cd": z.start_dir}
for i in z.infolist():
    n, e = struct.unpack("<HH", data[i.header_offset + 26 : i.header_offset + 30])
    start = i.header_offset + 30 + n + e
    out[i.filename] = [start, start + i.compress_size]
print(json.dumps(out))
)PY"));
    }

    inline void flipByteIn (const juce::File& archive, const juce::String& entry)
    {
        const auto span = entryLayout (archive)[entry.toRawUTF8()];
        runPython (archive, R"PY(
data = bytearray(open(sys.argv[1], "rb").read())
data[int(sys.argv[2])] ^= 0x01
open(sys.argv[1], "wb").write(bytes(data))
)PY", { juce::String (((int) span[0] + (int) span[1]) / 2) });
    }

    /** Pumps messages until the controller's save has finished (at most 60 s). */
    inline void waitForSave (AppCore& core)
    {
        EXPECT_TRUE (pumpUntil ([&] { return ! core.isSaving(); })) << "the save did not finish";
    }
}
