#pragma once

#include "show/Show.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/YSlider.h"

#include <functional>
#include <optional>

namespace GM
{
    /** The strip along the control window's bottom edge: the song transport, the loop
        mode, the playlist button and the song volume, and while a song plays
        its number, name and times, and a waveform strip that seeks where clicked.
        It only shows and reports: the pills' onClick, the slider's onChange
        and onSeek are wired by the control window; refresh() reads the show. */
    class MusicBar : public juce::Component
    {
    public:
        explicit MusicBar (const Show& show);
        ~MusicBar() override = default;

        /** Pills and slider from the show, then a repaint. */
        void refresh();

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        // The waveform strip: from x 676 to 400 before the right edge, its bars
        // centred on y 91; presses between y 48 and 134 seek.
        static constexpr float stripX = 676;
        static constexpr float stripTop = 48;
        static constexpr float stripBottom = 134;

        /** The strip's width for a bar this wide. */
        static float stripWidth (float barWidth) { return barWidth - stripX - 400; }

        /** The loop pill's label for a loop mode. */
        static juce::String loopLabel (const juce::String& loopMode);

        /** The volume as the slider shows it: percent, halves away from zero. */
        static double volumePercent (float songVolume);

        /** The song line: the playing song, or how many songs there are. */
        static juce::String songLine (const Show& show);

        /** The seconds into the playing part that a press at (x, y) seeks to in
            a bar this wide; none when there is nothing to seek or the press
            misses the strip. */
        static std::optional<double> seekTime (const Show& show, float x, float y, float barWidth);

        /** Where the play head stands, as a fraction of the whole song, wrapping
            within the part when it repeats. */
        static double playFraction (const Song& song, double position);

        /** The loudest peak under bar i of b bars (0 when none is above 0). */
        static float barValue (const std::vector<float>& peaks, int i, int bars);

        /** The colour of a bar at fraction f of the song: dim outside the part,
            white where it has played, grey ahead of the play head. */
        static juce::Colour barColour (double f, double startFrac, double endFrac, double posFrac);

        Pill folderPill { {}, Pill::folder };
        Pill prevPill { {}, Pill::prev };
        Pill playPill { {}, Pill::play };
        Pill nextPill { {}, Pill::next };
        Pill loopPill { "LOOP LIST", Pill::loop };
        Pill playlistPill { "PLAYLIST", Pill::note };
        YSlider volumeSlider { "VOLUME", "%", 0, 100, 80 };
        std::function<void (double)> onSeek;

    private:
        const Show& show;

        /** The playing song, or none when the index names no song. */
        const Song* playing() const;

        void paintWaveform (juce::Graphics&, const Song&, float w);

        /** Everything of the show the bar paints, so that a refresh repaints only when that changed. */
        juce::String paintedState() const;
        juce::String painted;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicBar)
    };
}
