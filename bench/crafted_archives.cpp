// Opening crafted show files that must be refused or read quickly: an archive
// of a million empty entries, whole and cut short by one byte. Prints the
// seconds and the memory each opening takes beside the goal. The archives are
// made in a temporary folder, removed at the end.

#include "BenchSupport.h"
#include "showfile/ShowReading.h"

#include <cstdio>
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
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench-crafted", "");
    folder.createDirectory();
    const auto whole = folder.getChildFile ("Million.glimmerly");
    const auto cut = folder.getChildFile ("Million cut.glimmerly");
    if (! writeMillion (whole) || ! whole.copyFileTo (cut)
        || ::truncate (cut.getFullPathName().toRawUTF8(), (off_t) whole.getSize() - 1) != 0)
    {
        std::printf ("could not write the archives\n");
        folder.deleteRecursively();
        return 1;
    }

    std::printf ("machine load (1, 5, 15 min): %s\n", loadAverage().toRawUTF8());
    for (auto& file : { whole, cut })
    {
        resetPeak();
        const auto before = residentMegabytes();
        const auto start = Clock::now();
        const auto read = GM::readShowFile (file, folder.getChildFile ("Shows"));
        const auto seconds = secondsSince (start);
        std::printf ("%-40s %6.2f s  %6.0f MB more at peak  (goal: refused, under 1 s and 100 MB)  %s\n",
                     (file == whole ? "a million entries, whole" : "a million entries, cut by a byte"),
                     seconds, peakMegabytes() - before,
                     read.status == GM::ReadStatus::tooMany ? "refused" : "NOT REFUSED");
    }

    folder.deleteRecursively();
    return 0;
}
