/*
 * Loads ten files once on a single thread, then on four threads at once, and requires the same
 * result from all of them. Each load is boiled down to text, with one line for each picture or
 * frame, so whole results compare as strings and a mismatch shows the differing line.
 */
#include "platform/Platform.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <thread>

// The loaders run on the job pool and the message thread at once: several
// threads loading the same files side by side must each get what one thread
// alone gets. Runs under ThreadSanitizer too.

namespace
{
    // Gives the size and eight pixels along the diagonal, alpha included. For 32 x 16 these are
    // (0, 0), (4, 2) and so on to (28, 14); the last index is 7 / 8 of each side, so it stays
    // inside the image.
    juce::String fingerprint (const juce::Image& image)
    {
        juce::String text;
        text << image.getWidth() << "x" << image.getHeight();
        for (int i = 0; i < 8; ++i)
            text << " " << juce::String::toHexString ((int) image.getPixelAt (i * image.getWidth() / 8, i * image.getHeight() / 8).getARGB());
        return text;
    }

    // Uses only its argument and local values, so the threads can call it together without a lock.
    juce::String loadAll (const std::vector<juce::File>& files)
    {
        juce::String text;
        for (const auto& file : files)
        {
            for (const auto& l : GM::Platform::loadPictures (file, true))
                text << l.name << " " << fingerprint (l.image) << "\n";
            const auto frames = GM::Platform::loadFrames (file);
            for (size_t i = 0; i < frames.frames.size(); ++i)
                text << fingerprint (frames.frames[i]) << " " << frames.delays[i] << "\n";
        }
        return text;
    }

    TEST (LoaderThreads, LoadersSideBySideGiveWhatOneGivesAlone)
    {
        GM::Test::TempFolder temp;
        ASSERT_TRUE (GM::Test::runIn (temp.folder,
            "convert -size 32x16 gradient:red-blue PNG24:a.png && convert a.png a.jpg && convert a.png a.tif"
            " && heif-enc -q 80 a.png -o a.heic && cwebp -quiet a.png -o a.webp && convert a.png a.bmp"
            " && convert -delay 5 a.png \\( a.png -negate \\) a.gif && img2webp -d 30 a.png a.jpg -o m.webp"
            " && ffmpeg -v error -y -f lavfi -i testsrc=size=32x16:rate=10 -frames:v 3 -plays 0 -f apng m.png"));
        ASSERT_TRUE (GM::Test::writePdf (temp.file ("a.pdf"), { { "0 0 1920 1080", "", 0, GM::Test::pdfFill ("0 0 1", 0, 0, 500, 500) } }));

        std::vector<juce::File> files;
        for (auto name : { "a.png", "a.jpg", "a.tif", "a.heic", "a.webp", "a.bmp", "a.gif", "m.webp", "m.png", "a.pdf" })
            files.push_back (temp.file (name));

        const auto alone = loadAll (files);
        // Ten pictures (one a PDF page) and seven frames (two, two and three).
        ASSERT_EQ (juce::StringArray::fromLines (alone.trim()).size(), 17);
        // The 1920 x 1080 page comes at twice its size, and its name is built from the file name
        // and the page number.
        ASSERT_TRUE (alone.contains ("a - page 1 3840x2160"));

        // Sized before the threads start, so each writes to its own element and the vector never
        // moves under them.
        std::vector<juce::String> results (4);
        std::vector<std::thread> threads;
        // The index is captured by value because the loop goes on changing t; results and files
        // are captured by reference and outlive the threads.
        for (size_t t = 0; t < results.size(); ++t)
            threads.emplace_back ([&results, &files, t] { results[t] = loadAll (files); });
        // Joining makes the results safe to read, and a thread destroyed while still joinable
        // would end the program.
        for (auto& thread : threads)
            thread.join();
        for (const auto& r : results)
            EXPECT_EQ (r, alone);
    }
}
