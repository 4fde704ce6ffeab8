/*
 * Paints the music strip of the control window and turns a press on the waveform into a seek time.
 * The static helpers work out texts, fractions and colours from a Show or a Song alone, and paint
 * and mouseDown feed them the component's current width. refresh copies the show's state into the
 * pills and the slider, then repaints only if paintedState differs from the string kept from the
 * last repaint. A press goes through seekTime to onSeek and changes nothing here; its effect
 * appears once the show has changed and refresh runs again.
 */
#include "ui/control/MusicBar.h"

#include "show/Palette.h"
#include "show/DrawnText.h"
#include "show/Fonts.h"
#include "ui/widgets/TimeText.h"

#include <cmath>

namespace GM
{
    MusicBar::MusicBar (const Show& s) : show (s)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        for (auto* pill : { &folderPill, &prevPill, &playPill, &nextPill })
            pill->round = true;

        loopPill.textHeight = 13.5f;
        playlistPill.textHeight = 13.5f;

        // The list's type is spelled out because it mixes Pill and YSlider pointers, from which no
        // common type would be deduced.
        for (auto* child : std::initializer_list<juce::Component*> { &folderPill, &prevPill, &playPill, &nextPill,
                                                                     &loopPill, &playlistPill, &volumeSlider })
            addAndMakeVisible (child);
    }

    juce::String MusicBar::loopLabel (const juce::String& loopMode)
    {
        if (loopMode == "off")
            return "PLAY ONCE";

        // Any mode other than "off" and "song" reads as LOOP LIST.
        return loopMode == "song" ? "LOOP SONG" : "LOOP LIST";
    }

    double MusicBar::volumePercent (float songVolume)
    {
        // std::round takes halves away from zero (0.805 shows 81).
        return std::round ((double) songVolume * 100.0);
    }

    // The pointer leads into show.songs, so use it at once and do not keep it across a change of
    // the list.
    const Song* MusicBar::playing() const
    {
        if (! juce::isPositiveAndBelow (show.playingSong, (int) show.songs.size()))
            return nullptr;

        return &show.songs[(size_t) show.playingSong];
    }

    juce::String MusicBar::songLine (const Show& s)
    {
        const int count = (int) s.songs.size();

        if (count == 0)
            return "NO SONGS - TAP THE FOLDER TO ADD SONGS OR A WHOLE FOLDER";

        if (! juce::isPositiveAndBelow (s.playingSong, count))
            return juce::String (count) + " SONGS IN THE PLAYLIST";

        // The index counts from 0 and the text from 1: index 2 of 12 songs reads "3 / 12" and then
        // the name.
        return juce::String (s.playingSong + 1) + " / " + juce::String (count) + "    "
             + drawnText (s.songs[(size_t) s.playingSong].name);
    }

    // Position counts from the start of the part, so it is wrapped by the part's length and then
    // moved by song.start. With start 10, end 40 and length 100, position 35 wraps to 5 and gives
    // (5 + 10) / 100 = 0.15. The 0.1 floor keeps fmod from dividing by zero on an empty part; the
    // caller must ensure that length is above 0.
    double MusicBar::playFraction (const Song& song, double position)
    {
        const double part = std::max (song.end - song.start, 0.1);
        return (std::fmod (position, part) + song.start) / song.length;
    }

    float MusicBar::barValue (const std::vector<float>& peaks, int i, int bars)
    {
        // Bar i covers the peaks from i * n / bars up to the next bar's first: with 10 peaks and 4
        // bars, bar 1 takes peaks 2 to 4. With fewer peaks than bars, the + 1 still gives each bar
        // one peak, so neighbours share it. bars must not be 0.
        const int n = (int) peaks.size();
        const int from = i * n / bars;
        const int to = std::max (from + 1, (i + 1) * n / bars);
        float value = 0;

        for (int k = std::max (0, from); k < std::min (to, n); ++k)
            value = std::max (value, peaks[(size_t) k]);

        return value;
    }

    juce::Colour MusicBar::barColour (double f, double startFrac, double endFrac, double posFrac)
    {
        // Both edges of the part count as inside it.
        if (f < startFrac || f > endFrac)
            return white.withAlpha ((juce::uint8) 0x1f);

        return f <= posFrac ? white : white.withAlpha ((juce::uint8) 0x52);
    }

    std::optional<double> MusicBar::seekTime (const Show& s, float x, float y, float barWidth)
    {
        if (! juce::isPositiveAndBelow (s.playingSong, (int) s.songs.size()))
            return std::nullopt;

        const auto& song = s.songs[(size_t) s.playingSong];

        // Written as a negation so that a NaN length is turned away as well as zero.
        if (! (song.length > 0))
            return std::nullopt;

        const float w = stripWidth (barWidth);

        // On a bar too narrow for a strip w is zero or negative; the max then makes this test
        // reject every x, so the division below never sees such a w.
        if (x < stripX || y < stripTop || y >= stripBottom || x >= stripX + std::max (w, 0.0f))
            return std::nullopt;

        const double fraction = juce::jlimit (0.0, 1.0, (double) (x - stripX) / (double) w);
        // The result counts from the start of the part, as playFraction expects. With a strip 600
        // wide, length 200, start 20 and end 120, a press 300 in gives 0.5 * 200 - 20 = 80. A
        // press 30 in gives -10 and becomes 0; one 594 in gives 178 and is held to 100.
        const double t = song.length * fraction - song.start;

        if (t < 0)
            return 0.0;

        return std::min (t, std::max (song.end - song.start, 0.1));
    }

    void MusicBar::refresh()
    {
        // The play pill, the loop pill's on state and the slider get no repaint of their own.
        // Their values are part of paintedState, so a change repaints the whole bar with its
        // children.
        playPill.icon = show.songPlaying ? Pill::pause : Pill::play;
        playPill.on = show.songPlaying;

        const auto loop = loopLabel (show.loopMode);

        if (loopPill.getButtonText() != loop)
        {
            loopPill.setButtonText (loop);
            loopPill.repaint();
        }

        loopPill.on = show.loopMode != "off";

        // Straight into the slider: a refresh never reports a change.
        volumeSlider.value = volumePercent (show.songVolume);

        if (auto state = paintedState(); state != painted)
        {
            painted = std::move (state);
            repaint();
        }
    }

    // Whatever paint or a child draws from the show has to be in this string, or its change stays
    // off the screen until something else repaints. Peaks enter by count and address, which spares
    // walking the waveform at every refresh.
    juce::String MusicBar::paintedState() const
    {
        juce::String state;
        state << songLine (show) << "|" << show.songPosition << "|" << show.crossfade << "|" << (int) show.songPlaying
              << "|" << show.loopMode << "|" << show.songVolume;

        if (const auto* song = playing())
            state << "|" << show.playingSong << "|" << song->length << "|" << song->start << "|" << song->end << "|" << song->playFor
                  << "|" << (int) song->peaks.size() << "|" << juce::String::toHexString ((juce::pointer_sized_int) song->peaks.data());

        return state;
    }

    void MusicBar::resized()
    {
        // The pills stand at fixed places from the left and the slider keeps to the right edge.
        // The waveform strip lies between them with 24 pixels free on either side (652 to 676, and
        // 400 - 376), so moving either group means checking stripX and stripWidth.
        folderPill.setBounds (20, 62, 58, 58);
        prevPill.setBounds (88, 62, 58, 58);
        playPill.setBounds (156, 58, 66, 66);
        nextPill.setBounds (232, 62, 58, 58);
        loopPill.setBounds (304, 68, 172, 46);
        playlistPill.setBounds (486, 68, 166, 46);
        volumeSlider.setBounds (getWidth() - 376, 69, 356, 44);
    }

    void MusicBar::mouseDown (const juce::MouseEvent& e)
    {
        const auto t = seekTime (show, e.position.x, e.position.y, (float) getWidth());

        if (t && onSeek)
            onSeek (*t);
    }

    void MusicBar::paint (juce::Graphics& g)
    {
        const float w = stripWidth ((float) getWidth());
        // The strip's right edge, cut to a whole pixel; the times end there and the crossfade note
        // starts 24 beyond it.
        const float e = (float) (int) (stripX + w);
        const auto grey = white.withAlpha ((juce::uint8) 0x99);
        const auto* song = playing();

        g.fillAll (black);
        g.setColour (hair);
        g.fillRect (0, 0, getWidth(), 1);

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        g.drawText ("MUSIC", juce::Rectangle<float> (20, 16, 100, 28), juce::Justification::centredLeft, true);

        g.setColour (song != nullptr ? white : grey);
        g.setFont (f (19, SemiBold, 0));
        g.drawText (songLine (show), juce::Rectangle<float> (104, 16, 852, 28), juce::Justification::centredLeft, true);

        if (song == nullptr)
            return;

        g.setColour (grey);
        g.setFont (f (16, Regular, 0));
        // The position is printed as it stands, without the wrapping that playFraction applies to
        // the play head.
        g.drawText (fmtTime (show.songPosition), juce::Rectangle<float> (e - 300, 16, 100, 28),
                    juce::Justification::centredRight, true);
        g.drawText ("/  " + fmtTime (song->playFor), juce::Rectangle<float> (e - 196, 16, 196, 28),
                    juce::Justification::centredLeft, true);

        if (show.crossfade > 0)
        {
            g.setFont (f (13, ExtraBold, 0.5f));
            g.drawText ("CROSSFADE " + juce::String (show.crossfade, 1) + " s",
                        juce::Rectangle<float> (e + 24, 16, 300, 28), juce::Justification::centredLeft, true);
        }

        // A song still being read has no length yet: no waveform, no play head.
        if (song->length > 0)
            paintWaveform (g, *song, w);
    }

    void MusicBar::paintWaveform (juce::Graphics& g, const Song& song, float w)
    {
        const double posFrac = playFraction (song, show.songPosition);

        if (! song.peaks.empty())
        {
            // One bar every 3 pixels, 2 wide with a gap of 1: a strip of 600 holds 200. A strip
            // narrower than 3 gives no bars, and the loop does not run.
            const int bars = (int) (w / 3);
            const double startFrac = song.start / song.length;
            const double endFrac = song.end / song.length;

            for (int i = 0; i < bars; ++i)
            {
                // A peak of 0.5 is 33 high, from y 74.5 to 107.5 around the centre at 91. The
                // floor of 2 keeps silent stretches visible as a thin line.
                const float h = std::max (barValue (song.peaks, i, bars) * 66.0f, 2.0f);
                g.setColour (barColour ((double) i / bars, startFrac, endFrac, posFrac));
                g.fillRoundedRectangle (stripX + 3.0f * (float) i, 91 - h / 2, 2, h, 1);
            }
        }

        // Drawn last so that it lies over the bars, and also when there are no peaks yet. Taking
        // off 1.5 centres its width of 3 on the position.
        g.setColour (yellow);
        g.fillRoundedRectangle (stripX + w * (float) posFrac - 1.5f, 52, 3, 78, 1.5f);
    }
}
