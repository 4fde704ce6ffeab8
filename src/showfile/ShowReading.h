#pragma once

#include "showfile/Thumbnail.h"

#include "platform/Platform.h"
#include "show/Show.h"
#include "showfile/ArchiveReader.h"

#include <functional>
#include <map>
#include <memory>

// The reading job's pieces: from a show file to the slides, files and logo
// that the installation takes over. Runs on the job pool; reads no show state.

namespace GM
{
    /** What reading a show file produces. */
    struct OpenedShow
    {
        juce::var json;                         // the parsed "show.json"; void when it was no JSON
        juce::Array<juce::File> files;          // the media files by index
        std::vector<Slide> slides;              // every slide, decoded where its media loaded
        std::shared_ptr<const Anim> logo;       // the logo's frames; null when none loaded
        int notLoaded = 0;                      // slides, extra pictures and logo whose media did not load
        juce::File folder;                      // the working folder
        juce::StringArray damaged;              // media entries left out for bad data, in archive order
        bool cutShort = false;                  // the file ended early and was read from its entries' headers
        int missing = 0;                        // "files" elements with no file after unpacking
        juce::StringArray entries;              // the names of every entry the file holds
        int damagedSlides = 0;                  // "slides" elements that were no objects, left out
        int damagedChapters = 0;                // "chapters" elements that were no objects, left out of json
    };

    /** How a reading ended. */
    struct ShowRead
    {
        ReadStatus status = ReadStatus::notAShow;
        std::shared_ptr<OpenedShow> opened;     // set when status is ok
        bool cutShort = false;                  // the file ended early (also when it is refused)
    };

    /** Creates a fresh working folder in showsFolder (one that did not exist before), named
        the show's legal name, a blank and 8 hex digits. Empty on failure. */
    juce::File makeWorkingFolder (const juce::File& showsFolder, const juce::File& showFile);

    /** The parsed text (parseJson), or void when it is no strict JSON, nests
        deeper than the limit or holds more than the other limits allow. */
    juce::var parseShowJson (const juce::String& text, int depthLimit);

    /** Reads one slide object with the memos of one reading (each file, or
        PDF page, decoded once); counts in notLoaded the media that yielded
        nothing. A slide's full picture is not decoded: it gets its source and a
        thumbnail decoded small, and only the PDF pages that slides use are read. */
    struct SlideReader
    {
        const juce::Array<juce::File>& files;
        /** The working folder: a slide whose file index is bad gets a file
            there that does not exist, so that it counts as a missing file
            when the show is saved. Empty: such a slide gets no file. */
        juce::File folder;
        std::shared_ptr<PictureCache> cache = PictureCache::standard();
        std::map<std::pair<int, int>, juce::Image> thumbs;  // by file index and page: null when it gave none
        std::map<int, Platform::VideoInfo> videos;          // the poster only until its thumbnail is made
        std::map<int, std::shared_ptr<const Anim>> anims;   // moving pictures' times; null for a still picture
        int notLoaded = 0;

        explicit SlideReader (const juce::Array<juce::File>& f) : files (f) {}

        /** The thumbnail of a file's picture or PDF page (from 1; -1 for a picture); null when none loads. */
        juce::Image thumbOf (int index, int page);
        Slide read (const juce::var& s);
    };

    /** The logo's frames from the "logo" object, or null. */
    std::shared_ptr<const Anim> readLogo (const juce::var& logo, const juce::Array<juce::File>& files);

    /** The whole reading job for a show file. */
    ShowRead readShowFile (const juce::File& file, const juce::File& showsFolder, const ReadLimits& limits = {},
                           const std::function<bool()>& shouldStop = {});
}
