#include "showfile/SaveFits.h"

#include "showfile/ShowInstall.h"
#include "showfile/ShowJson.h"

namespace GM
{
    namespace
    {
        juce::int64 savedBytes (const Show& show)
        {
            juce::Array<juce::File> files;
            return showJsonText (show, files, {}).getNumBytesAsUTF8();
        }
    }

    juce::int64 leastSavedSlideBytes()
    {
        static const juce::int64 bytes = []
        {
            // Every number at its shortest, the booleans true, the colours 0
            // and the texts empty where the reader keeps them empty.
            Slide s;
            s.page = 0;
            s.seconds = 0;
            s.chapter = 0;
            s.fill = s.video = s.noLogo = true;
            s.videoVolume = 0;
            s.ownTitle.isTemplate = true;
            s.ownTitle.templateId = 0;
            s.ownTitle.colour = s.ownTitle.accent = juce::Colour();
            s.ownTitle.size = 0;
            s.ownTitle.motion = {};

            Show none, one;
            one.slides.push_back (s);
            // Less one byte: the slide's file may be written as 0 where this
            // one, without a file, has -1.
            return savedBytes (one) - savedBytes (none) - 1;
        }();
        return bytes;
    }

    bool savesWithinLimits (const OpenedShow& opened, const juce::File& file, const ReadLimits& limits)
    {
        Show show;
        installOpenedShow (show, opened, file);
        juce::Array<juce::File> files;
        const auto text = showJsonText (show, files, show.showName);
        const auto bytes = (juce::int64) text.getNumBytesAsUTF8();
        return showJsonRefusal (text, bytes + showNameReserve, limits).isEmpty();
    }
}
