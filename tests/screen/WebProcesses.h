#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

// The WebKit web processes this test program started, as the system lists them.

namespace GM::Test
{
    inline std::vector<int> webProcessIds()
    {
        auto self = juce::String (getpid());
        std::vector<int> ids;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
            // After the name: state, then the parent's id.
            if (fields.size() > 2 && fields[2] == self && fields[1] != "Z"
                  && entry.getFile().getChildFile ("cmdline").loadFileAsString().contains ("WebProcess"))
                ids.push_back (entry.getFile().getFileName().getIntValue());
        }
        return ids;
    }

    /** Those that were not running when before was taken. */
    inline std::vector<int> webProcessesSince (const std::vector<int>& before)
    {
        std::vector<int> started;
        for (auto id : webProcessIds())
            if (std::find (before.begin(), before.end(), id) == before.end())
                started.push_back (id);
        return started;
    }
}
