#pragma once

// What several benchmark programs share: a wall clock, the median of runs,
// the grade the grading benchmarks measure, a made-up photo, random media
// files, timed runs of the reference tools and the folder the galleries write
// to.

#include "show/Records.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace GM::Bench
{
    using Clock = std::chrono::steady_clock;

    inline double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    /** Runs the message loop until done() or the time is up; false on time-out. */
    template <typename Done>
    bool pumpUntil (Done done, double seconds)
    {
        const auto start = Clock::now();
        while (! done())
        {
            if (secondsSince (start) > seconds)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        return true;
    }

    inline double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }

    /** The machine's load averages over 1, 5 and 15 minutes, as uptime prints
        them: other programs on the machine slow every figure down. */
    inline juce::String loadAverage()
    {
        auto fields = juce::StringArray::fromTokens (juce::File ("/proc/loadavg").loadFileAsString(), false);
        fields.removeRange (3, fields.size());
        return fields.joinIntoString (" ");
    }

    /** A full grade: a look with a vignette, all four adjustments and a LUT at 0.7. */
    inline GM::Grade fullGrade()
    {
        GM::Grade grade;
        grade.look = "golden";
        grade.brightness = 12;
        grade.contrast = 18;
        grade.saturation = -15;
        grade.warmth = 25;
        grade.lut = 5;
        grade.lutAmount = 0.7f;
        return grade;
    }

    /** A made-up photo of w x h: a diagonal gradient from a to b under a
        half-white ellipse, so that its pixels differ across the picture. */
    inline juce::Image photo (juce::Colour a, juce::Colour b, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, (float) w, (float) h, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillEllipse ((float) w / 4, (float) h / 4, (float) w / 2, (float) h / 2);
        return image;
    }

    /** A file of random bytes, written a megabyte at a time. */
    inline bool writeRandom (const juce::File& file, juce::int64 bytes, juce::Random& random)
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        juce::HeapBlock<char> block (1 << 20);
        for (juce::int64 done = 0; done < bytes;)
        {
            const auto n = (int) std::min<juce::int64> (1 << 20, bytes - done);
            random.fillBitsRandomly (block.get(), (size_t) n);
            out.write (block.get(), (size_t) n);
            done += n;
        }
        return out.getStatus().wasOk();
    }

    /** Runs a command and returns its wall time in seconds, or -1 when it
        failed or ran longer than timeoutMs (15 minutes unless given); a failure
        prints its errors. */
    inline double timedRun (const juce::StringArray& command, int timeoutMs = 900000)
    {
        juce::ChildProcess process;
        const auto start = Clock::now();
        if (! process.start (command, juce::ChildProcess::wantStdErr))
            return -1;
        const auto errors = process.readAllProcessOutput();
        const bool ok = process.waitForProcessToFinish (timeoutMs) && process.getExitCode() == 0;
        const double seconds = secondsSince (start);
        if (! ok)
            std::cerr << command.joinIntoString (" ") << "\n" << errors << "\n";
        return ok ? seconds : -1;
    }

    /** Where a gallery writes its pictures: the folder given on the command
        line, else bench/out/<name> of the source tree (the program sits in
        build/<flavour>/bench/); made when missing. */
    inline juce::File galleryFolder (int argc, char** argv, const juce::String& name)
    {
        const auto tree = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getParentDirectory().getParentDirectory().getParentDirectory().getParentDirectory();
        const auto out = tree.getChildFile ("bench").getChildFile ("out");
        const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                     : (name.isEmpty() ? out : out.getChildFile (name));
        folder.createDirectory();
        return folder;
    }
}
