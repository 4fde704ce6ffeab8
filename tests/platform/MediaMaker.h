#pragma once

#include "TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// Media files for the loader tests, made at test time with Debian's own tools
// (ffmpeg's test sources, exiftool). A missing tool is a failure, not a skip.

namespace GM::Test
{
    /** Runs a command; empty when it succeeded, else what went wrong. */
    inline juce::String runTool (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return command[0] + " could not be started: is it installed?";
        const auto output = process.readAllProcessOutput();
        if (! process.waitForProcessToFinish (60000))
        {
            process.kill();
            return command[0] + " did not finish";
        }
        if (process.getExitCode() != 0)
            return command.joinIntoString (" ") + " failed: " + output;
        return {};
    }

    /** One file for ffmpeg to make: its output options (split at spaces) and where. */
    struct Output
    {
        juce::String options;
        juce::File file;
    };

    /** Makes every output from the same inputs in one run of ffmpeg (each run
        costs more to start than these small files cost to make). */
    inline juce::String makeWithFfmpeg (const juce::String& inputs, const std::vector<Output>& outputs)
    {
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y" };
        command.addTokens (inputs, " ", "");
        for (const auto& output : outputs)
        {
            command.addTokens (output.options, " ", "");
            command.add (output.file.getFullPathName());
        }
        command.removeEmptyStrings();
        if (auto problem = runTool (command); problem.isNotEmpty())
            return problem;
        for (const auto& output : outputs)
            if (output.file.getSize() <= 0)
                return "ffmpeg made no " + output.file.getFileName();
        return {};
    }

    inline juce::String makeWithFfmpeg (const juce::String& arguments, const juce::File& out)
    {
        return makeWithFfmpeg (arguments, std::vector<Output> { { {}, out } });
    }

    /** A 440 Hz sine at the rate, as ffmpeg's input arguments. */
    inline juce::String sineInput (int rate, int seconds = 1)
    {
        return "-f lavfi -i sine=frequency=440:duration=" + juce::String (seconds) + ":sample_rate=" + juce::String (rate);
    }

    /** A copy of the file's first `bytes` bytes. */
    inline bool writeStart (const juce::File& source, juce::int64 bytes, const juce::File& out)
    {
        juce::MemoryBlock data;
        if (! source.loadFileAsData (data))
            return false;
        data.setSize ((size_t) juce::jlimit<juce::int64> (0, (juce::int64) data.getSize(), bytes));
        return out.replaceWithData (data.getData(), data.getSize());
    }

    /** Bytes from a fixed seed, for garbage files. */
    inline bool writeNoise (const juce::File& out, int bytes, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::MemoryBlock data ((size_t) bytes);
        random.fillBitsRandomly (data.getData(), data.getSize());
        return out.replaceWithData (data.getData(), data.getSize());
    }
}
