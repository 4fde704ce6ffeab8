// Draws the program's icon into a hicolor icon theme folder at the sizes
// desktops look for, plus a scalable picture; the build runs it, and the
// install copies the folder:
//
//   icongen OUTPUT-FOLDER     writes OUTPUT-FOLDER/hicolor/<n>x<n>/apps/glimmerly.png
//                             and OUTPUT-FOLDER/hicolor/scalable/apps/glimmerly.svg

#include "app/AppIcon.h"
#include "show/Fonts.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: icongen OUTPUT-FOLDER\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    const auto top = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]))
                         .getChildFile ("hicolor");
    bool written = true;

    for (int side : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
    {
        const auto folder = top.getChildFile (juce::String (side) + "x" + juce::String (side)).getChildFile ("apps");
        juce::MemoryOutputStream encoded;
        written = written && folder.createDirectory()
                  && juce::PNGImageFormat().writeImageToStream (GM::appIconImage (side), encoded)
                  && folder.getChildFile ("glimmerly.png").replaceWithData (encoded.getData(), encoded.getDataSize());
    }

    const auto scalable = top.getChildFile ("scalable/apps");
    written = written && scalable.createDirectory()
              && scalable.getChildFile ("glimmerly.svg").replaceWithText (GM::appIconSvg (256));

    juce::Typeface::clearTypefaceCache();
    GM::Fonts::get().release();

    if (! written)
    {
        std::cerr << "icongen: could not write the icons into " << top.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
