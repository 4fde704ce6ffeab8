// Grading speed: one 6000 x 4000 picture graded with a look, all four
// adjustments and a LUT at 0.7, against FFmpeg's lut3d filter (tetrahedral,
// raw RGBA in, null out, as many threads as ours) applying a LUT of the same
// size, and against one plain copy of the picture's bytes on one thread.
// Goals: at most 0.40 of FFmpeg's time and at most 8 times the copy's.
//
// Ours does more per pixel than lut3d: it interpolates the LUT between eight
// grid points (lut3d's tetrahedral mode reads four) and applies the look and
// the adjustments as well. It runs with the widest vectors the processor has;
// the SSE2 line shows what a processor without AVX2 gets.
//
// FFmpeg's filter time is measured as the difference between two runs of the
// `ffmpeg` program that read the picture once and repeat it as frames (the loop
// filter), one through lut3d and one through the null filter, so that starting
// the program and reading the input cancel out.

#include "BenchSupport.h"
#include "show/Grading.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
    using namespace GM::Bench;

    constexpr int width = 6000, height = 4000;
    constexpr int repeats = 7;

    /** A photo-like picture: smooth colour fields with fine texture, opaque. */
    juce::Image makePicture()
    {
        juce::Image picture (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);
        juce::uint32 seed = 12345;
        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<juce::uint32*> (bits.getLinePointer (y));
            const float v = (float) y / height;
            for (int x = 0; x < width; ++x)
            {
                const float u = (float) x / width;
                seed = seed * 1664525u + 1013904223u;
                const int grain = (int) (seed >> 28) - 8;
                const auto channel = [grain] (float f) { return (juce::uint32) std::clamp ((int) (f * 255.0f) + grain, 0, 255); };
                const float r = 0.5f + 0.4f * std::sin (u * 7.0f + v * 3.0f);
                const float g = 0.45f + 0.35f * std::sin (u * 4.0f - v * 5.0f + 1.0f);
                const float b = 0.5f + 0.45f * std::cos (u * 3.0f + v * 6.0f);
                row[x] = 0xff000000u | (channel (r) << 16) | (channel (g) << 8) | channel (b);
            }
        }
        return picture;
    }

    /** The picture's bytes in RGBA order, as FFmpeg's raw input wants them. */
    std::vector<juce::uint8> rgbaBytes (const juce::Image& picture)
    {
        std::vector<juce::uint8> bytes ((size_t) width * height * 4);
        const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readOnly);
        size_t i = 0;
        for (int y = 0; y < height; ++y)
        {
            const juce::uint8* p = bits.getLinePointer (y);
            for (int x = 0; x < width; ++x, p += 4, i += 4)
            {
                bytes[i] = p[2];
                bytes[i + 1] = p[1];
                bytes[i + 2] = p[0];
                bytes[i + 3] = p[3];
            }
        }
        return bytes;
    }

    /** LUT i of the bank as a .cube file (red fastest, as the bank keeps it). */
    bool writeCube (const juce::File& file, int lut)
    {
        juce::String text ("LUT_3D_SIZE 33\n");
        const float* values = GM::LutBank::get().lut (lut);
        for (int i = 0; i < GM::LutBank::valuesPerLut; i += 3)
            text << juce::String (values[i], 6) << " " << juce::String (values[i + 1], 6) << " "
                 << juce::String (values[i + 2], 6) << "\n";
        return file.replaceWithText (text);
    }

    /** Seconds for one run of ffmpeg that passes `frames` copies of the picture
        through the filter, or -1 when ffmpeg fails. */
    double timeFfmpeg (const juce::File& raw, const juce::String& filter, int threads, int frames)
    {
        return timedRun ({ "ffmpeg", "-nostdin", "-v", "error", "-filter_threads", juce::String (threads),
                           "-f", "rawvideo", "-pix_fmt", "rgba",
                           "-s", juce::String (width) + "x" + juce::String (height),
                           "-i", raw.getFullPathName(),
                           "-vf", "loop=loop=" + juce::String (frames - 1) + ":size=1:start=0," + filter,
                           "-f", "null", "-" },
                         600000);
    }
}

int main()
{
    const juce::String lutStatus = GM::LutBank::get().load();
    if (lutStatus.isNotEmpty())
    {
        std::cerr << lutStatus << "\n";
        return 1;
    }

    const int threads = GM::gradeThreadCount ((int) std::thread::hardware_concurrency());
    const juce::Image picture = makePicture();

    const GM::Grade grade = fullGrade();

    // Ours: the whole call, allocation of the new picture included.
    const auto timeOurs = [&] (const juce::Image& source, GM::GradeVectors vectors)
    {
        GM::gradeImage (source, grade, GM::LutBank::get(), vectors);
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i)
        {
            const auto start = Clock::now();
            const juce::Image graded = GM::gradeImage (source, grade, GM::LutBank::get(), vectors);
            times.push_back (secondsSince (start));
        }
        return median (times);
    };
    const double ourTime = timeOurs (picture, GM::GradeVectors::widest);
    const double sse2Time = timeOurs (picture, GM::GradeVectors::sse2);
    // Opaque pictures are kept with three bytes a pixel in the program.
    const double rgbTime = timeOurs (picture.convertedToFormat (juce::Image::RGB), GM::GradeVectors::widest);

    // One plain copy of the picture's bytes, on one thread, into memory already in
    // use. The copy is never read afterwards, so the compiler is told that its
    // destination escapes: otherwise it may drop the copy altogether.
    const size_t byteCount = (size_t) width * height * 4;
    std::vector<juce::uint8> copy (byteCount, 1);
    const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readOnly);
    std::vector<double> copies;
    for (int i = 0; i < repeats; ++i)
    {
        const auto start = Clock::now();
        std::memcpy (copy.data(), bits.data, byteCount);
        asm volatile ("" : : "r" (copy.data()) : "memory");
        copies.push_back (secondsSince (start));
    }

    // FFmpeg: lut3d minus null over the same frames, best of three each.
    const juce::TemporaryFile cube (".cube"), raw (".rgba");
    const auto rgba = rgbaBytes (picture);
    if (! writeCube (cube.getFile(), grade.lut) || ! raw.getFile().replaceWithData (rgba.data(), rgba.size()))
    {
        std::cerr << "could not write the inputs for ffmpeg\n";
        return 1;
    }
    constexpr int frames = 16;
    const juce::String lut3d = "lut3d=file=" + cube.getFile().getFullPathName() + ":interp=tetrahedral";
    double withLut = 1e9, withNull = 1e9;
    for (int i = 0; i < 3; ++i)
    {
        const double a = timeFfmpeg (raw.getFile(), lut3d, threads, frames);
        const double b = timeFfmpeg (raw.getFile(), "null", threads, frames);
        if (a < 0 || b < 0)
        {
            std::cerr << "ffmpeg did not run (scripts/install-deps installs it)\n";
            return 1;
        }
        withLut = std::min (withLut, a);
        withNull = std::min (withNull, b);
    }
    const double ffmpeg = std::max (1e-6, (withLut - withNull) / frames);

    const double copyTime = median (copies);
    const char* widest = __builtin_cpu_supports ("avx2") ? "AVX2" : "SSE2";
    std::printf ("picture %d x %d, look \"%s\", brightness %g, contrast %g, saturation %g, warmth %g, LUT %d at %g, %d threads\n",
                 width, height, grade.look.toRawUTF8(), (double) grade.brightness, (double) grade.contrast,
                 (double) grade.saturation, (double) grade.warmth, grade.lut, (double) grade.lutAmount, threads);
    std::printf ("LUT of 33 points a side on both sides, %d threads on both; load average %s\n", threads,
                 loadAverage().toRawUTF8());
    std::printf ("ours, %s (gradeImage, median of %d):       %8.2f ms   trilinear LUT, look and adjustments\n",
                 widest, repeats, ourTime * 1000);
    std::printf ("ours, SSE2 only (median of %d):             %8.2f ms\n", repeats, sse2Time * 1000);
    std::printf ("ours, %s, from a 3-byte RGB picture:       %8.2f ms\n", widest, rgbTime * 1000);
    std::printf ("ffmpeg lut3d tetrahedral (per frame of %d):   %8.2f ms   tetrahedral LUT alone\n", frames, ffmpeg * 1000);
    std::printf ("plain copy of the bytes (memcpy, median):     %8.2f ms   one thread\n", copyTime * 1000);
    std::printf ("ours / ffmpeg: %.2f   (goal <= 0.40)   SSE2 only: %.2f   from RGB: %.2f\n", ourTime / ffmpeg,
                 sse2Time / ffmpeg, rgbTime / ffmpeg);
    std::printf ("ours / copy:   %.2f   (goal <= 8)      SSE2 only: %.2f\n", ourTime / copyTime, sse2Time / copyTime);
    return 0;
}
