/*
 * Decodes a picture, PDF page or video poster to roughly the pixels a view needs. Both public
 * functions first install the caller's stop check, then do their work inside nothingOnThrow. One
 * returns a single image, the other a named list that holds one entry per PDF page or just one for
 * other files.
 */
#include "platform/FrameShrink.h"
#include "platform/LoadFailure.h"
#include "platform/PictureFormats.h"
#include "platform/Stopping.h"

#include <cmath>

// Pictures decoded for a size on screen rather than at their full size: JPEGs
// and PDF pages are decoded small by their libraries; other formats are
// decoded whole and shrunk at once, so that only the small copy is kept.

namespace GM::Platform
{
    namespace
    {
        bool isPdf (const juce::File& file)
        {
            return file.getFileExtension().equalsIgnoreCase (".pdf");
        }

        /** The picture shrunk so that it still covers `cover` at its shape; itself when it is that small. */
        juce::Image shrunkToCover (const juce::Image& picture, juce::Point<int> cover)
        {
            if (! picture.isValid() || cover.x <= 0 || cover.y <= 0)
                return picture;
            // The larger ratio wins, so both sides reach the cover: 4000 x 3000 for 400 x 400
            // gives 0.1333, not 0.1, and a width of 534.
            const double scale = std::max ((double) cover.x / picture.getWidth(), (double) cover.y / picture.getHeight());
            if (scale >= 1)
                return picture;
            const auto opaque = picture.getFormat() == juce::Image::RGB ? picture : picture.convertedToFormat (juce::Image::RGB);
            // Rounding up keeps the width from falling short; taking off 1e-6 first stops a
            // floating-point residue just above a whole number from adding a pixel.
            return shrinkToWidth (opaque, std::max (1, (int) std::ceil (picture.getWidth() * scale - 1e-6)));
        }

        juce::Image onePicture (const juce::File& file, juce::Point<int> cover)
        {
            // Goes by content, so a JPEG under another extension is still decoded small.
            if (Formats::sniff (file) == Formats::Kind::jpeg)
                return Formats::jpegPictureCovering (file, false, cover);
            const auto loaded = loadPictures (file, false);
            return loaded.empty() ? juce::Image() : shrunkToCover (loaded.front().image, cover);
        }
    }

    static juce::Image pictureCovering (const juce::File& file, int page, bool video, juce::Point<int> cover)
    {
        if (! file.existsAsFile())
            return {};
        if (video)
            return shrunkToCover (openVideo (file).poster, cover);
        if (isPdf (file))
        {
            // Page numbers below 1 mean the first page; one past the end gives an empty list and
            // so a null image.
            const auto pages = Formats::pdfPagesCovering (file, false, std::max (1, page), 1, cover);
            return pages.empty() || stopping() ? juce::Image() : pages.front().image;
        }
        const auto picture = onePicture (file, cover);
        return stopping() ? juce::Image() : picture;
    }

    juce::Image loadPicture (const juce::File& file, int page, bool video, juce::Point<int> cover, const StopCheck& stop)
    {
        // Must stand before the decoding, which reads the current check through stopping().
        const StopScope scope (stop);
        return nothingOnThrow ([&] { return pictureCovering (file, page, video, cover); });
    }

    static std::vector<Loaded> smallPictures (const juce::File& file, juce::Point<int> cover, int mostPages)
    {
        if (! file.existsAsFile())
            return {};
        if (isPdf (file))
            return Formats::pdfPagesCovering (file, false, 1, mostPages, cover);
        const auto picture = onePicture (file, cover);
        if (! picture.isValid() || stopping())
            return {};
        // Page number 0 sets a plain picture apart from PDF pages, which count from 1.
        return { Loaded { file.getFileNameWithoutExtension(), picture, 0 } };
    }

    std::vector<Loaded> loadSmallPictures (const juce::File& file, juce::Point<int> cover, int mostPages, const StopCheck& stop)
    {
        const StopScope scope (stop);
        return nothingOnThrow ([&] { return smallPictures (file, cover, mostPages); });
    }
}
