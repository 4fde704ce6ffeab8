// Opening crafted show files that must be refused or read quickly, one row of
// the table at the end each: an archive of a million empty entries, whole and
// cut short by one byte; a million slides that are no objects; seven million
// texts in "files"; notes of ten million U+2028, opened and then saved over;
// and, beside them, an ordinary show of a thousand pictures saved over.
// Each is opened (and saved) through the controller as the open command does
// it, and the row prints the status line, the seconds until it, the longest
// time the message thread was busy at one go, and the memory it took at its
// peak, beside the goal. The archives are made in a temporary folder, removed
// at the end.

#include "BenchSupport.h"
#include "../tests/AppCoreProbe.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace
{
    using namespace GM::Bench;

    /** Starts the peak of resident memory afresh from what is resident now. */
    void resetPeak()
    {
        if (auto* f = std::fopen ("/proc/self/clear_refs", "w"))
        {
            std::fputs ("5", f);
            std::fclose (f);
        }
    }

    /** The process's resident memory now, in MB. */
    double residentMegabytes()
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        const auto line = status.fromFirstOccurrenceOf ("VmRSS:", false, false).upToFirstOccurrenceOf ("\n", false, false);
        return line.trim().getLargeIntValue() / 1024.0;
    }

    /** The process's peak resident memory since resetPeak, in MB. */
    double peakMegabytes()
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        const auto line = status.fromFirstOccurrenceOf ("VmHWM:", false, false).upToFirstOccurrenceOf ("\n", false, false);
        return line.trim().getLargeIntValue() / 1024.0;
    }

    /** A million stored, empty entries and a show.json, with the ZIP64 records such a count needs. */
    bool writeMillion (const juce::File& file)
    {
        constexpr int count = 1000000;
        juce::MemoryOutputStream local, directory;
        auto header = [] (juce::MemoryOutputStream& out, bool central, const juce::String& name, const juce::String& data, juce::int64 at)
        {
            const auto crc = (juce::uint32) juce::String (data).hashCode();     // not checked: the file is refused first
            out.writeInt (central ? 0x02014b50 : 0x04034b50);
            if (central)
                out.writeShort (20);
            out.writeShort (20); out.writeShort (0); out.writeShort (0); out.writeShort (0); out.writeShort (0x5021);
            out.writeInt ((int) crc); out.writeInt (data.length()); out.writeInt (data.length());
            out.writeShort ((short) name.length()); out.writeShort (0);
            if (central)
            {
                out.writeShort (0); out.writeShort (0); out.writeShort (0); out.writeInt (0); out.writeInt ((int) at);
            }
            out << name;
        };
        juce::int64 at = 0;
        for (int i = 0; i <= count; ++i)
        {
            const auto name = i < count ? "f/" + juce::String (i) : juce::String ("show.json");
            const auto data = i < count ? juce::String() : juce::String ("{}");
            header (local, false, name, data, at);
            local << data;
            header (directory, true, name, data, at);
            at = (juce::int64) local.getDataSize();
        }
        juce::MemoryOutputStream end;
        end.writeInt (0x06064b50); end.writeInt64 (44); end.writeShort (45); end.writeShort (45); end.writeInt (0); end.writeInt (0);
        end.writeInt64 (count + 1); end.writeInt64 (count + 1);
        end.writeInt64 ((juce::int64) directory.getDataSize()); end.writeInt64 (at);
        end.writeInt (0x07064b50); end.writeInt (0); end.writeInt64 (at + (juce::int64) directory.getDataSize()); end.writeInt (1);
        end.writeInt (0x06054b50); end.writeShort (0); end.writeShort (0); end.writeShort ((short) 0xffff); end.writeShort ((short) 0xffff);
        end.writeInt ((int) directory.getDataSize()); end.writeInt (-1); end.writeShort (0);

        juce::FileOutputStream out (file);
        return out.openedOk() && out.write (local.getData(), local.getDataSize())
               && out.write (directory.getData(), directory.getDataSize()) && out.write (end.getData(), end.getDataSize());
    }

    bool writeMillionCut (const juce::File& file)
    {
        return writeMillion (file) && ::truncate (file.getFullPathName().toRawUTF8(), (off_t) file.getSize() - 1) == 0;
    }

    /** A show archive of one small picture, "files/0_a.png", and this show.json. */
    bool writeShow (const juce::File& file, const juce::MemoryBlock& showJson)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (photo (juce::Colours::red, juce::Colours::blue, 64, 48), png);
        juce::ZipFile::Builder zip;
        zip.addEntry (new juce::MemoryInputStream (png.getMemoryBlock(), true), 0, "files/0_a.png", juce::Time::getCurrentTime());
        zip.addEntry (new juce::MemoryInputStream (showJson, true), 9, "show.json", juce::Time::getCurrentTime());
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && zip.writeToStream (out, nullptr);
    }

    /** show.json: head, then the piece `count` times with commas between, then tail. */
    bool writeRepeated (const juce::File& file, const char* head, const juce::String& piece, int count, const char* tail)
    {
        juce::MemoryOutputStream json;
        json << head;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                json << ",";
            json << piece;
        }
        json << tail;
        return writeShow (file, json.getMemoryBlock());
    }

    /** A thousand pictures, each a slide: an ordinary large show. */
    bool writeThousandPictures (const juce::File& file)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (photo (juce::Colours::red, juce::Colours::blue, 64, 48), png);
        juce::ZipFile::Builder zip;
        juce::StringArray names, slides;
        for (int i = 0; i < 1000; ++i)
        {
            names.add ("\"files/" + juce::String (i) + "_photo.png\"");
            slides.add ("{\"file\": " + juce::String (i) + ", \"notes\": \"Slide " + juce::String (i) + "\"}");
            zip.addEntry (new juce::MemoryInputStream (png.getMemoryBlock(), true), 0, "files/" + juce::String (i) + "_photo.png",
                          juce::Time::getCurrentTime());
        }
        const auto json = "{\"files\": [" + names.joinIntoString (",") + "], \"slides\": [" + slides.joinIntoString (",") + "]}";
        zip.addEntry (new juce::MemoryInputStream (json.toRawUTF8(), json.getNumBytesAsUTF8(), true), 9, "show.json",
                      juce::Time::getCurrentTime());
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && zip.writeToStream (out, nullptr);
    }

    bool writeScalarSlides (const juce::File& file)
    {
        return writeRepeated (file, R"({"files": ["files/0_a.png"], "slides": [)", "0", 1000000, "]}");
    }

    bool writeFileTexts (const juce::File& file)
    {
        return writeRepeated (file, R"({"files": ["files/0_a.png", )", "\"\"", 7000000, "]}");
    }

    bool writeLineSeparators (const juce::File& file)
    {
        const auto notes = juce::String::repeatedString (juce::String::charToString (0x2028), 10000000);
        return writeRepeated (file, R"({"files": ["files/0_a.png"], "slides": [{"file": 0, "notes": ")", notes, 1, "\"}]}");
    }

    /** One row: the file, made by `make`; saved over after it opened when `save`. */
    struct Row
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
        bool save;
        const char* goal;
    };

    /** The message thread's own processor time in s: unlike the wall time,
        other programs on a busy machine do not count in it. */
    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec / 1.0e9;
    }

    /** The longest turn of the message thread: its wall time, and its own processor time. */
    struct Busy
    {
        double wall = 0, own = 0;
        void add (double w, double o) { wall = std::max (wall, w); own = std::max (own, o); }
    };

    struct Figures
    {
        juce::String said;          // the last status line
        double seconds = 0;         // until it
        Busy opening, saving;       // the longest the message thread was busy at one go
        double peakMegabytes = 0;   // more than before, at the peak
    };

    /** Opens the file as the open command does (and saves it over itself),
        pumping the message thread and timing each turn of it. */
    Figures openAndSave (const juce::File& file, bool save)
    {
        Figures f;
        GM::Test::AppCoreProbe core { false };
        juce::StringArray said;
        core.onSay = [&] (const juce::String& s) { said.add (s); };

        resetPeak();
        const auto before = residentMegabytes();
        const auto start = Clock::now();
        auto* busy = &f.opening;
        auto onMessageThread = [&] (const std::function<void()>& work)
        {
            const auto at = Clock::now();
            const auto own = threadSeconds();
            work();
            busy->add (secondsSince (at), threadSeconds() - own);
        };
        auto pumpUntil = [&] (const std::function<bool()>& done)
        {
            while (! done() && secondsSince (start) < 600)
                onMessageThread ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (2); });
        };
        auto saidOneOf = [&] (std::initializer_list<const char*> starts)
        {
            for (auto* s : starts)
                if (said.size() > 1 && said[said.size() - 1].startsWith (s))
                    return true;
            return false;
        };

        onMessageThread ([&] { core.readShow (file); });
        pumpUntil ([&] { return said.size() > 1; });
        if (save && said[said.size() - 1].startsWith ("SHOW OPENED"))
        {
            busy = &f.saving;
            onMessageThread ([&] { core.saveShow(); });
            pumpUntil ([&] { return ! core.isSaving() && saidOneOf ({ "SAVED", "NOT SAVED", "THE SHOW COULD NOT" }); });
        }

        f.seconds = secondsSince (start);
        f.peakMegabytes = peakMegabytes() - before;
        f.said = said[said.size() - 1];
        return f;
    }
}

int main (int argc, char** argv)
{
    // A word on the command line runs only the rows whose name holds it.
    const juce::String only = argc > 1 ? juce::String (argv[1]) : juce::String();
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench-crafted", "");
    folder.createDirectory();
    // The working folders of the openings go into the temporary folder too.
    ::setenv ("XDG_DATA_HOME", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);

    const char* refusedQuickly = "refused, under 1 s and 100 MB";
    const char* neverBusy = "opened or refused, message thread busy under 1 s at a time";
    const Row rows[] = {
        { "a million entries, whole", writeMillion, false, refusedQuickly },
        { "a million entries, cut by a byte", writeMillionCut, false, refusedQuickly },
        { "a million slides that are no objects", writeScalarSlides, false, neverBusy },
        { "seven million texts in \"files\"", writeFileTexts, false, neverBusy },
        { "notes of ten million U+2028, saved over", writeLineSeparators, true, neverBusy },
        { "a thousand pictures, saved over", writeThousandPictures, true, neverBusy },
    };

    std::printf ("machine load (1, 5, 15 min): %s\n", loadAverage().toRawUTF8());
    for (auto& row : rows)
    {
        if (! juce::String (row.name).contains (only))
            continue;
        const auto file = folder.getChildFile ("Crafted.glimmerly");
        if (! row.make (file))
        {
            std::printf ("%-42s could not be written\n", row.name);
            continue;
        }
        const auto f = openAndSave (file, row.save);
        std::printf ("%-42s %7.2f s  busy at most %5.2f s (%.2f s its own)  %6.0f MB more at peak  (goal: %s)\n",
                     row.name, f.seconds, std::max (f.opening.wall, f.saving.wall), std::max (f.opening.own, f.saving.own),
                     f.peakMegabytes, row.goal);
        if (row.save)
            std::printf ("%44sbusy at most %.2f s (%.2f s its own) opening, %.2f s (%.2f s) saving\n", "",
                         f.opening.wall, f.opening.own, f.saving.wall, f.saving.own);
        std::printf ("%44s%s\n", "", f.said.toRawUTF8());
        file.deleteFile();
        folder.getChildFile ("data").deleteRecursively();
    }

    folder.deleteRecursively();
    return 0;
}
