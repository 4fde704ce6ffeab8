// Writes the built-in LUT image from the recipes in LutRecipes.h. Run it by hand
// when a recipe changes, then commit the new picture:
//
//   cmake --build build/release --target lutgen
//   build/release/resources/lutgen/lutgen resources/luts.png

#include "LutRecipes.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: lutgen OUTPUT.png\n";
        return 2;
    }

    const auto image = GM::LutGen::makeImage();
    const juce::File target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image, encoded) || ! target.replaceWithData (encoded.getData(), encoded.getDataSize()))
    {
        std::cerr << "lutgen: could not write " << target.getFullPathName() << "\n";
        return 1;
    }

    // Read it back: what the program decodes must be exactly what was computed.
    const auto decoded = juce::ImageFileFormat::loadFrom (target);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (decoded.getPixelAt (x, y) != image.getPixelAt (x, y))
            {
                std::cerr << "lutgen: " << target.getFullPathName() << " does not read back\n";
                return 1;
            }

    std::cout << "wrote " << GM::LutGen::recipes().size() << " LUTs, " << image.getWidth() << " x "
              << image.getHeight() << ", to " << target.getFullPathName() << "\n";
    return 0;
}
