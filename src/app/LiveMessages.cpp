/*
 * Words the live show's status lines; where a mode matters, the caller passes it as a flag that
 * picks between two fixed texts.
 */
#include "app/LiveMessages.h"

namespace GM
{
    juce::String addPicturesFirstMessage()
    {
        return "ADD PICTURES FIRST";
    }

    juce::String previewModeMessage (bool on)
    {
        return on ? "PREVIEW MODE - CLICK A PICTURE TO SEE IT HERE, RETURN PUTS IT ON THE TV"
                  : "PREVIEW MODE OFF - A CLICK PUTS A PICTURE ON THE TV";
    }

    juce::String previewPlaysMessage (bool live)
    {
        return live ? "PLAYING IN THE PREVIEW ONLY - NO SOUND WHILE ON AIR"
                    : "PLAYING IN THE PREVIEW ONLY - NOT ON THE TV";
    }

    juce::String videoNotPlayedMessage()
    {
        return "THAT VIDEO COULD NOT BE PLAYED";
    }

    juce::String videoStoppedMessage (const juce::File& file)
    {
        // The name comes without its folder but with its extension: clip.mp4 reads "THE VIDEO
        // CLIP.MP4 STOPPED WITH AN ERROR".
        return "THE VIDEO " + file.getFileName().toUpperCase() + " STOPPED WITH AN ERROR";
    }
}
