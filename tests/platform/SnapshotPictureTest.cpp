#include "platform/SnapshotPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// A snapshot arrives in memory shared with the engine's process and mapped
// into this one afresh: it is mapped in one go before it is read, and turned
// into the same picture as one in memory of our own.

namespace
{
    constexpr int W = 640, H = 360, stride = W * 4;
    constexpr size_t bytes = (size_t) stride * H;

    /** A snapshot's pixels in shared memory: written through one mapping,
        read through another that has touched none of its pages yet. */
    struct SharedSnapshot
    {
        SharedSnapshot()
        {
            fd = memfd_create ("snapshot", 0);
            if (fd < 0 || ftruncate (fd, (off_t) bytes) != 0)
                return;
            auto* writer = static_cast<unsigned char*> (mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
            if (writer == MAP_FAILED)
                return;
            // An opaque white square, premultiplied, at 100, 50.
            for (int y = 50; y < 90; ++y)
                std::memset (writer + (size_t) y * stride + 100 * 4, 0xff, 40 * 4);
            munmap (writer, bytes);
            auto* mapped = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            reader = mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*> (mapped);
        }

        ~SharedSnapshot()
        {
            if (reader != nullptr)
                munmap (reader, bytes);
            if (fd >= 0)
                close (fd);
        }

        /** How many of the reader's pages are in this process's page tables. */
        int pagesMapped() const
        {
            const auto page = (size_t) sysconf (_SC_PAGESIZE);
            const auto map = open ("/proc/self/pagemap", O_RDONLY);
            int present = 0;
            for (size_t at = 0; map >= 0 && at < bytes; at += page)
            {
                std::uint64_t entry = 0;
                const auto index = ((std::uintptr_t) reader + at) / page;
                if (pread (map, &entry, sizeof entry, (off_t) (index * sizeof entry)) == (ssize_t) sizeof entry)
                    present += (entry >> 63) & 1 ? 1 : 0;
            }
            if (map >= 0)
                close (map);
            return present;
        }

        int fd = -1;
        unsigned char* reader = nullptr;
    };

    TEST (SnapshotPicture, ASnapshotInSharedMemoryIsMappedInOneGoBeforeItIsRead)
    {
        SharedSnapshot snapshot;
        ASSERT_NE (snapshot.reader, nullptr);
        const auto pages = (int) ((bytes + (size_t) sysconf (_SC_PAGESIZE) - 1) / (size_t) sysconf (_SC_PAGESIZE));
        ASSERT_EQ (snapshot.pagesMapped(), 0);

        GM::Platform::mapForReading (snapshot.reader, bytes);
        EXPECT_EQ (snapshot.pagesMapped(), pages);
    }

    TEST (SnapshotPicture, ASnapshotInSharedMemoryBecomesTheSamePicture)
    {
        SharedSnapshot snapshot;
        ASSERT_NE (snapshot.reader, nullptr);
        auto* surface = cairo_image_surface_create_for_data (snapshot.reader, CAIRO_FORMAT_ARGB32, W, H, stride);
        GM::Platform::PictureHandover::Canvas canvas { juce::Image (juce::Image::ARGB, W, H, true), {} };

        const auto picture = GM::Platform::snapshotPicture (surface, canvas, 32);
        cairo_surface_destroy (surface);

        EXPECT_EQ (picture.ink, juce::Rectangle<int> (100, 50, 40, 40));
        EXPECT_EQ (picture.image.getPixelAt (120, 70), juce::Colours::white);
        EXPECT_EQ (picture.image.getPixelAt (10, 10).getAlpha(), 0);
    }
}
