#pragma once

#include "showfile/Thumbnail.h"

#include "show/Records.h"

#include <functional>
#include <vector>

// Loading imported files into slides, off the message thread: pictures, PDF
// pages, moving pictures and videos through the platform loaders, each with its
// thumbnail; and the loading of many files on several cores that still hands
// them over one at a time in their order.

namespace GM
{
    /** A PDF gives at most this many slides; a longer one is cut short. */
    constexpr int mostPdfPages = 200;

    /** What one file gave. */
    struct ImportedFile
    {
        std::vector<Slide> slides;      // none: the file could not be opened
        bool cutShort = false;          // a PDF with more pages than were read
    };

    /** A video slide's time: its length, but at least half a second. */
    double videoSeconds (double duration);

    /** A moving picture's time: the slide's time, or one whole pass rounded up to a second when longer. */
    double movingSeconds (double slideSeconds, double passSeconds);

    /** The slides of one file: a video by its extension, else a picture or the
        pages of a PDF; a single picture that moves becomes a moving picture.
        Any thread. */
    ImportedFile importFile (const juce::File& file);

    /** Loads files with `load` on `helpers` threads of its own, never more than
        `ahead` files beyond the one next in line, and hands every result to
        `deliver` on the calling thread in file order. Stops early when
        `shouldStop` (asked on the calling thread) or `deliver` says so; returns
        false then. */
    bool loadInOrder (const juce::Array<juce::File>& files, int helpers, int ahead,
                      const std::function<ImportedFile (const juce::File&)>& load,
                      const std::function<bool (int index, ImportedFile&)>& deliver,
                      const std::function<bool()>& shouldStop);
}
