/*
 * Pins the exact wording of the status lines, which are built from a flag or a file path and need
 * no running show.
 */
#include "app/LiveMessages.h"

#include <gtest/gtest.h>

// The live show's status lines.

namespace
{
    TEST (LiveMessages, AStoppedVideoIsNamedWithItsExtensionInCapitals)
    {
        // Only the file's name is used, so its folder does not appear in the line.
        EXPECT_EQ (GM::videoStoppedMessage (juce::File ("/clips/Opening clip.mp4")),
                   "THE VIDEO OPENING CLIP.MP4 STOPPED WITH AN ERROR");
    }

    TEST (LiveMessages, PreviewLinesSayWhereThePicturesAndTheSoundGo)
    {
        EXPECT_EQ (GM::previewModeMessage (true), "PREVIEW MODE - CLICK A PICTURE TO SEE IT HERE, RETURN PUTS IT ON THE TV");
        EXPECT_EQ (GM::previewModeMessage (false), "PREVIEW MODE OFF - A CLICK PUTS A PICTURE ON THE TV");
        // True picks the line that explains the missing sound.
        EXPECT_EQ (GM::previewPlaysMessage (true), "PLAYING IN THE PREVIEW ONLY - NO SOUND WHILE ON AIR");
        EXPECT_EQ (GM::previewPlaysMessage (false), "PLAYING IN THE PREVIEW ONLY - NOT ON THE TV");
    }
}
