#include "app/AppCore.h"
#include "show/Fonts.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

// Stands in for another instance of the program in the tests of what an
// instance removes on its own: a process of its own that holds a save or a
// show as the program does, until the test writes a line to it, closes its
// input or kills it. What it does is printed a line at a time.
//
//   save <show file> <media file>
//       saves a show of the one media file with the program's writer, and
//       stops after its first block: prints "WRITING", waits, then finishes
//       and prints "SAVED" or "NOT SAVED: <why>".
//   show <show file>
//       opens the show as the program does (into the shows folder that
//       XDG_DATA_HOME gives): prints what the controller says, then
//       "HOLDING", and waits.

namespace
{
    void tell (const std::string& line)
    {
        std::cout << line << std::endl;
    }

    void waitForALine()
    {
        std::string line;
        std::getline (std::cin, line);
    }

    int save (const juce::File& target, const juce::File& media)
    {
        std::atomic<bool> stopped { false };
        GM::ArchiveWriteHooks hooks;
        hooks.afterBlock = [&] (int, juce::int64)
        {
            if (! stopped.exchange (true))
            {
                tell ("WRITING");
                waitForALine();
            }
        };

        const auto json = juce::JSON::parse (R"({"slides": [{"file": 0}], "files": []})");
        json["files"].getArray()->add (GM::mediaEntryName (0, media));
        const auto written = GM::writeShowArchive (target, { media }, juce::JSON::toString (json).toStdString(), hooks);
        tell (written.ok ? "SAVED" : ("NOT SAVED: " + written.problem).toStdString());
        return written.ok ? 0 : 1;
    }

    int show (const juce::File& file)
    {
        GM::AppCore core (false);
        std::atomic<bool> opened { false };
        core.sayThrough ([&] (const juce::String& line)
        {
            tell (line.toStdString());
            if (! line.startsWith ("OPENING"))
                opened = true;
        });
        core.readShow (file);

        const auto end = juce::Time::getMillisecondCounter() + 120000;
        while (! opened && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        if (! opened)
            return 1;

        tell ("HOLDING");
        waitForALine();
        return 0;
    }
}

int main (int argc, char** argv)
{
    // As in the tests: no display, and none of a developer's real screens.
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        ::setenv ("DISPLAY", ":no-display", 1);

    const std::string command = argc > 1 ? argv[1] : "";
    int result = 2;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        if (command == "save" && argc == 4)
            result = save (juce::File (juce::String::fromUTF8 (argv[2])), juce::File (juce::String::fromUTF8 (argv[3])));
        else if (command == "show" && argc == 3)
            result = show (juce::File (juce::String::fromUTF8 (argv[2])));
        else
            std::cerr << "usage: save <show file> <media file> | show <show file>" << std::endl;

        juce::Typeface::clearTypefaceCache();
        GM::Fonts::get().release();
    }
    return result;
}
