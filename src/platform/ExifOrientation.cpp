/*
 * Reads the orientation tag from an EXIF block through libexif and answers 1 for whatever it
 * cannot read.
 */
#include "platform/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <vector>

namespace GM::Platform::Formats
{
    int exifOrientation (const std::uint8_t* data, std::size_t size)
    {
        static constexpr std::uint8_t header[] = { 'E', 'x', 'i', 'f', 0, 0 };
        if (data == nullptr || size < 8 || size > (1u << 24))
            return 1;

        // libexif wants the block as a JPEG carries it, header first.
        std::vector<std::uint8_t> block;
        // The size check above covers the 6 bytes compared here. A bare block of 100 bytes becomes
        // 106 with the header in front.
        if (std::memcmp (data, header, sizeof (header)) != 0)
        {
            block.assign (header, header + sizeof (header));
            block.insert (block.end(), data, data + size);
            data = block.data();
            size = block.size();
        }

        ExifData* exif = exif_data_new_from_data (data, (unsigned int) size);
        if (exif == nullptr)
            return 1;
        int orientation = 1;
        if (ExifEntry* entry = exif_data_get_entry (exif, EXIF_TAG_ORIENTATION))
            if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2 && entry->data != nullptr)
                orientation = exif_get_short (entry->data, exif_data_get_byte_order (exif));
        // The entry and its bytes belong to exif, so the value is read out before this release.
        exif_data_unref (exif);
        // A stored 0 or 9 is out of range and becomes 1.
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
}
