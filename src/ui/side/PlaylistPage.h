#pragma once

#include "show/Show.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/YSlider.h"

#include <functional>

namespace GM
{
    /** The side panel's full page "music": the playlist with its crossfade and
        loop mode, and for the selected song its waveform with START and END,
        the play head and how long it plays. It only reads the show: every
        change goes out through its callbacks, which the control window wires
        to the controller. Message thread only. */
    class PlaylistPage : public juce::Component
    {
    public:
        explicit PlaylistPage (const Show& show);
        ~PlaylistPage() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Puts the controls in line with the show, clamps the scroll, lays out and repaints. */
        void refresh();

        Pill donePill { "DONE" };
        Pill addPill { "ADD SONGS OR A FOLDER", Pill::plus };
        Chips loopChips;
        YSlider crossfadeSlider { "CROSSFADE", " s", 0, 12, 3, true };
        YSlider playsForSlider { "PLAYS FOR", "", 5, 1800, 60 };
        Pill fullSongPill { "FULL SONG" };
        Pill backTenPill { "- 10 s" };
        Pill forwardTenPill { "+ 10 s" };
        Pill removePill { "REMOVE SONG" };

        std::function<void()> onDone;
        std::function<void()> onAddSongs;
        std::function<void (const juce::String&)> onLoopMode;     // "off", "song" or "list"
        std::function<void (double)> onCrossfade;                 // seconds
        std::function<void (int)> onSelectSong;
        std::function<void (int)> onPlaySong;
        std::function<void (int)> onRemoveSong;
        std::function<void (int, double, double, double)> onTrimSong;   // song, start, end, plays for
        std::function<void (int)> onSeek;           // seek the playing song to seekTime
        std::function<void (int, int)> onMoveSong;
        std::function<void (int)> onSongMenu;

        /** Whether the press under way is a menu press (the drag and release that follow do nothing). */
        bool menuPress() const { return pressedForMenu; }

        /** Where onSeek seeks: seconds from the start of the song's part. */
        double seekTime() const { return seekAt; }

        /** Sets where the next onSeek seeks, as a press on the waveform would. */
        void setSeekTime (double seconds) { seekAt = seconds; }

        float listScroll() const { return scrollTop; }
        int dragFrom() const { return dragRow; }        // the song being dragged, or -1
        int dropAt() const { return dropGap; }          // gap 0 .. number of songs, or -1
        int trimHandle() const { return heldHandle; }   // 0 none, 1 START, 2 END

        static constexpr int rowStep = 58;

        /** The part of a song that plays: end - start, at least 0.1 s. */
        static double part (const Song& song);

        /** Moves START (handle 1) or END (handle 2) to t seconds, keeping
            0 <= start < end <= length with a gap of 1 s (half the song when it is
            shorter than 2 s); plays-for follows when it matched the part. */
        static void trim (Song& song, int handle, double t);

        /** The height of each of m bars drawn from the song's peaks. */
        static std::vector<float> barValues (const std::vector<float>& peaks, int bars);

        /** The song whose row lies under y in the list, or -1. */
        int rowAt (float y) const;

        /** The largest scroll of the list for the page's height. */
        float maxScroll() const;

        /** The page's subtitle: songs, total play time and crossfade. */
        juce::String subtitle() const;

    private:
        const Show& show;
        bool pressedForMenu = false;
        double seekAt = 0;
        float scrollTop = 0;
        int dragRow = -1;
        int dropGap = -1;
        int heldHandle = 0;

        bool selectedValid() const;
        bool inList (float y) const;
        void stepPlaysFor (double delta);
        /** Hands on the selected song's times with the change made, then refreshes. */
        void changeSong (const std::function<void (Song&)>& change);
        void select (int row);
        void paintSelected (juce::Graphics&, int songIndex);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistPage)
    };
}
