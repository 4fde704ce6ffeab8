/*
 * Turns a file into named pictures, choosing the decoder from the extension for PDF and from the
 * leading bytes otherwise. loadPictures sets up the stop check, picturesOf picks the decoder, and
 * sniff tells it the format. An empty list is the answer for a missing file, an unknown format, a
 * failed decode or a stop.
 */
#include "platform/LoadFailure.h"
#include "platform/PictureFormats.h"
#include "platform/Stopping.h"

#include <libheif/heif.h>

// Pictures and PDF pages. A file named .pdf is read as a document, page by
// page; anything else is recognised by its first bytes, so a picture with the
// wrong extension still opens, and handed to its format's decoder.

namespace GM::Platform
{
    namespace Formats
    {
        Kind sniff (const juce::File& file)
        {
            juce::FileInputStream in (file);
            if (! in.openedOk())
                return Kind::unknown;
            std::uint8_t head[32] = {};
            const auto n = in.read (head, (int) sizeof (head));
            // Twelve bytes reach the end of the longest fixed test, WEBP at offset 8; a shorter
            // file is not looked at further.
            if (n < 12)
                return Kind::unknown;
            auto is = [&head] (int at, const char* text) { return std::memcmp (head + at, text, std::strlen (text)) == 0; };

            if (head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff)          return Kind::jpeg;
            if (is (0, "\x89PNG\r\n\x1a\n"))                                     return Kind::png;
            if (is (0, "GIF87a") || is (0, "GIF89a"))                            return Kind::gif;
            if (is (0, "RIFF") && is (8, "WEBP"))                                return Kind::webp;
            if ((is (0, "II") && (head[2] == 42 || head[2] == 43) && head[3] == 0)       // classic and big TIFF
                || (is (0, "MM") && head[2] == 0 && (head[3] == 42 || head[3] == 43)))
                return Kind::tiff;
            if (is (0, "BM"))                                                    return Kind::bmp;
            // Only a clear yes counts, so a HEIF variant the library does not support ends as
            // unknown.
            if (heif_check_filetype (head, (int) n) == heif_filetype_yes_supported)
                return Kind::heif;
            return Kind::unknown;
        }

        bool readWhole (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& bytes)
        {
            const auto size = file.getSize();
            // The limit is tested before loading, so an oversized file is never read into memory.
            // Comparing the sizes afterwards refuses a file that changed length or was read only
            // in part.
            return size > 0 && size <= maxBytes && file.loadFileAsData (bytes) && (std::int64_t) bytes.getSize() == size;
        }
    }

    static std::vector<Loaded> picturesOf (const juce::File& file, bool keepTransparency, int mostPages)
    {
        if (! file.existsAsFile())
            return {};
        if (file.getFileExtension().equalsIgnoreCase (".pdf"))
            return Formats::pdfPages (file, keepTransparency, mostPages);

        juce::Image image;
        switch (Formats::sniff (file))
        {
            case Formats::Kind::jpeg: image = Formats::jpegPicture (file, keepTransparency); break;
            case Formats::Kind::png:  image = Formats::pngPicture (file, keepTransparency); break;
            case Formats::Kind::gif:  image = Formats::gifPicture (file, keepTransparency); break;
            case Formats::Kind::webp: image = Formats::webpPicture (file, keepTransparency); break;
            case Formats::Kind::tiff: image = Formats::tiffPicture (file, keepTransparency); break;
            case Formats::Kind::bmp:  image = Formats::bmpPicture (file, keepTransparency); break;
            case Formats::Kind::heif: image = Formats::heifPicture (file, keepTransparency); break;
            case Formats::Kind::unknown: break;
        }
        // Asked again after decoding, so a picture finished while a stop came in is dropped too.
        if (! image.isValid() || stopping())
            return {};
        return { Loaded { file.getFileNameWithoutExtension(), image, 0 } };
    }

    std::vector<Loaded> loadPictures (const juce::File& file, bool keepTransparency, int mostPages, const StopCheck& stop)
    {
        // Declared before the work so that it stays in place until decoding has returned, and is
        // undone on each way out.
        const StopScope scope (stop);
        return nothingOnThrow ([&] { return picturesOf (file, keepTransparency, mostPages); });
    }
}
