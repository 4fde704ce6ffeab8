#pragma once

#include <cstddef>
#include <cstdint>

namespace GM::Platform::Formats
{
    /** The orientation (1 to 8) stored in an EXIF block, with or without its "Exif\0\0" header; 1 when none. */
    int exifOrientation (const std::uint8_t* data, std::size_t size);
}
