// Opening crafted show files that must be refused or read quickly, each the
// largest of its kind that the reader's limits let through. Two tables:
//
// - rows opened (and saved over) through the controller as the open command
//   does it, without its window: an archive of a million empty entries, whole
//   and cut short by one byte; a million slides that are no objects; seven
//   million texts in "files"; notes of ten million U+2028; and, beside them,
//   an ordinary show of a thousand pictures. Each prints the status line, the
//   seconds until it, the longest time the message thread was busy at one go,
//   and the memory it took at its peak, beside the goal;
// - shows opened by the controller with its control window, as the program
//   opens them (read on the pool, installed, laid out and painted): their
//   seconds until the show is opened, the longest time the message thread
//   kept a message waiting, the most processor time it spent in one go, and
//   the memory the opening took at its peak. A row there is one line in
//   `opened` below.
//
// Run it under scripts/with-display to have the window painted too; without a
// display the views are refreshed but not painted. A word on the command line
// runs only the rows whose name holds it. The archives are made in a
// temporary folder, removed at the end.

#include "BenchSupport.h"
#include "../tests/AppCoreProbe.h"
#include "app/AppCore.h"
#include "app/MainWindow.h"
#include "app/ScaledHolder.h"
#include "show/Fonts.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowReading.h"
#include "ui/control/ControlWindow.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    //==============================================================================
    // Shows opened by the controller.

    /** show.json of `slides` slides on the one picture, each in its own chapter, the
        chapters listed in the opposite order to their slides and the file keeping
        no chapter order: every chapter is placed by its slides. Every slide and
        chapter is one object, so that the two fill the reader's limit of objects. */
    std::string chaptersJson (int slides)
    {
        std::string json = R"({"files": ["files/0_red.png"], "slides": [)";
        for (int i = 0; i < slides; ++i)
            json += (i > 0 ? "," : "") + std::string (R"({"file":0,"chapter":)") + std::to_string (slides - i) + "}";
        json += R"(], "chapters": [)";
        for (int i = 0; i < slides; ++i)
            json += (i > 0 ? "," : "") + std::string (R"({"id":)") + std::to_string (i + 1) + "}";
        return json + "]}";
    }

    /** show.json of one slide on the picture whose notes are `length` times one character. */
    std::string notesJson (const char* character, int length)
    {
        std::string notes;
        notes.reserve ((size_t) length * std::char_traits<char>::length (character));
        for (int i = 0; i < length; ++i)
            notes += character;
        return R"({"files": ["files/0_red.png"], "slides": [{"file": 0, "notes": ")" + notes + R"("}]})";
    }

    /** One row of the second table: a show.json text for the show. */
    struct Opened
    {
        const char* name;
        std::string (*json)();
    };

    const Opened opened[] = {
        // The largest of its kind that opens, and one far past what a save could hold.
        { "20,000 slides in 20,000 chapters", [] { return chaptersJson (20000); } },
        { "249,000 slides in 249,000 chapters", [] { return chaptersJson (249000); } },
        { "a word of 400,000 characters in notes", [] { return notesJson ("x", 400000); } },
        { "4 million DEL characters in notes", [] { return notesJson ("\x7f", 4000000); } },
    };

    /** Asks the message thread every few milliseconds to run a small call, and
        keeps the longest time one of them waited: the message thread was busy
        with something else, or asleep in a long call, for at least that long. */
    class MessageWaits
    {
    public:
        MessageWaits()
        {
            watcher = std::thread ([state = state]
            {
                while (! state->done)
                {
                    const auto asked = Clock::now();
                    auto pending = std::make_shared<std::atomic<bool>> (true);
                    juce::MessageManager::callAsync ([state, asked, pending]
                    {
                        const auto waited = secondsSince (asked);
                        const std::lock_guard<std::mutex> hold (state->lock);
                        if (asked >= state->since)
                            state->longest = std::max (state->longest, waited);
                        *pending = false;
                    });
                    // One call at a time: a call that waits is measured from when it was asked.
                    while (*pending && ! state->done)
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                }
            });
        }

        ~MessageWaits()
        {
            state->done = true;
            watcher.join();
        }

        /** The longest wait of a call asked since the last restart, in seconds. */
        double longest()
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            return state->longest;
        }

        void restart()
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            state->longest = 0;
            state->since = Clock::now();
        }

    private:
        // Shared with the calls, which may run after this is gone.
        struct State
        {
            std::mutex lock;
            double longest = 0;
            Clock::time_point since = Clock::now();
            std::atomic<bool> done { false };
        };
        std::shared_ptr<State> state = std::make_shared<State>();
        std::thread watcher;
    };

    /** Runs the message loop until done() or the time is up (false then), and
        keeps in `longest` the most processor time the message thread spent
        in one round of the loop: its longest busy stretch, which the load of
        the machine does not lengthen as it does the waits. */
    template <typename Done>
    bool pumpMeasuring (Done done, double seconds, double& longest)
    {
        const auto start = Clock::now();
        while (! done())
        {
            if (secondsSince (start) > seconds)
                return false;
            const auto before = threadSeconds();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
            longest = std::max (longest, threadSeconds() - before);
        }
        return true;
    }

    bool writeRedPng (const juce::File& file)
    {
        juce::Image red (juce::Image::RGB, 64, 48, true);
        red.clear (red.getBounds(), juce::Colours::red);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (red, out);
    }

    /** Opens each show through the controller, as the program does, and prints what it cost. */
    void openThroughTheController (const juce::File& folder, const juce::String& only)
    {
        const auto media = folder.getChildFile ("media");
        media.createDirectory();
        const auto red = media.getChildFile ("red.png");
        if (! writeRedPng (red))
        {
            std::printf ("could not write the picture\n");
            return;
        }

        // The working folders go into this folder, not the operator's.
        ::setenv ("XDG_DATA_HOME", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);

        GM::Fonts::get().load();
        GM::AppCore core (false);
        GM::ControlWindow window (core.currentShow(), core);
        core.attachControlWindow (&window);
        juce::String said;
        core.sayThrough ([&said] (const juce::String& text) { said = text; });
        core.startTimer (33);

        // With a display the window is on it, and painted as the program's is.
        std::unique_ptr<GM::ScaledHolder> holder;
        std::unique_ptr<GM::MainWindow> main;
        const bool display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
        if (display)
        {
            holder = std::make_unique<GM::ScaledHolder> (window);
            main = std::make_unique<GM::MainWindow> ("crafted archives", *holder);
        }
        else
        {
            window.setSize (1920, 1080);
        }
        window.changeListenerCallback (nullptr);
        pumpUntil ([] { return false; }, 1.0);

        std::printf ("\nopened by the controller with its window (%s):\n", display ? "painted on the display" : "no display: not painted");
        std::printf ("%-40s %9s %9s %9s %9s\n", "", "seconds", "longest", "longest", "MB more");
        std::printf ("%-40s %9s %9s %9s %9s   %s\n", "", "to open", "wait", "busy", "at peak", "(goal: busy and wait under 1 s)");

        MessageWaits waits;
        for (auto& row : opened)
        {
            if (! juce::String (row.name).containsIgnoreCase (only))
                continue;

            const auto archive = folder.getChildFile ("show.glimmerly");
            if (! GM::writeShowArchive (archive, { red }, row.json()).ok)
            {
                std::printf ("%-40s could not write the show\n", row.name);
                continue;
            }

            said.clear();
            resetPeak();
            const auto before = residentMegabytes();
            waits.restart();
            double busy = 0;
            const auto start = Clock::now();
            core.readShow (archive);
            const bool answered = pumpMeasuring ([&] { return said.isNotEmpty() && ! said.startsWith ("OPENING"); }, 1800, busy);
            const auto seconds = secondsSince (start);

            // The views refresh and paint after the show is in, and ask for their thumbnails.
            pumpMeasuring ([] { return false; }, 3.0, busy);

            std::printf ("%-40s %9.2f %9.2f %9.2f %9.0f   %s\n", row.name, seconds, waits.longest(), busy,
                         peakMegabytes() - before, answered ? said.substring (0, 40).toRawUTF8() : "NOT OPENED IN 30 MINUTES");
            std::fflush (stdout);
        }
        core.stopTimer();
        main.reset();
        holder.reset();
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

    openThroughTheController (folder, only);
    std::printf ("machine load (1, 5, 15 min): %s\n", loadAverage().toRawUTF8());

    folder.deleteRecursively();
    return 0;
}
