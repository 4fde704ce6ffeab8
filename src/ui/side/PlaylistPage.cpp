/*
 * Runs the playlist page: a scrolling song list and, for the selected song, a waveform with two
 * trim handles. Edits are made on a copy of the song, sent out through a callback and followed by
 * refresh, so the owner has to apply them before the callback returns. mouseDown sorts out menu
 * presses, handles and seeking, mouseDrag moves a handle or a row, and mouseUp drops the row or
 * treats the press as a click; they share heldHandle, dragRow, dropGap and pressedForMenu.
 * Painting and hit testing repeat the same positions and have to change together.
 */
#include "ui/side/PlaylistPage.h"

#include "show/Palette.h"
#include "show/DrawnText.h"
#include "show/Fonts.h"
#include "ui/side/PageHeader.h"
#include "ui/widgets/TimeText.h"

#include <cmath>

namespace GM
{
    namespace
    {
        const juce::Colour grey (0x99ffffff);
        // The list box starts here and its rows 4 pixels lower, at firstRow. paint, inList and
        // rowAt share these values, so the row that is clicked is the row that was drawn.
        constexpr float listTop = 254;
        constexpr float firstRow = 258;
        constexpr double followSlack = 0.05;    // plays-for within this of the part follows it
    }

    PlaylistPage::PlaylistPage (const Show& s) : show (s)
    {
        donePill.on = true;
        addPill.textHeight = 14;

        loopChips.ids = { "off", "song", "list" };
        loopChips.labels = { "PLAY ONCE", "LOOP SONG", "LOOP LIST" };
        loopChips.chipHeight = 38;
        loopChips.fontSize = 12.5f;
        loopChips.pad = 26;

        playsForSlider.format = [] (double v) { return fmtTime (v); };

        donePill.onClick = [this] { if (onDone) onDone(); };
        addPill.onClick = [this] { if (onAddSongs) onAddSongs(); };

        loopChips.onChange = [this] (const juce::String& id)
        {
            if (onLoopMode)
                onLoopMode (id);
        };

        crossfadeSlider.onChange = [this] (double v)
        {
            if (onCrossfade)
                onCrossfade (v);
        };

        playsForSlider.onChange = [this] (double v)
        {
            changeSong ([v] (Song& song) { song.playFor = v; });
        };

        fullSongPill.onClick = [this]
        {
            // With playFor equal to the whole part, the song counts as following again, so later
            // trims carry its playing time along.
            changeSong ([] (Song& song)
            {
                song.start = 0;
                song.end = song.length;
                song.playFor = song.length;
            });
        };

        backTenPill.onClick = [this] { stepPlaysFor (-10); };
        forwardTenPill.onClick = [this] { stepPlaysFor (10); };

        removePill.onClick = [this]
        {
            if (show.selectedSong >= 0 && onRemoveSong)
                onRemoveSong (show.selectedSong);
        };

        for (auto* child : std::initializer_list<juce::Component*> { &donePill, &addPill, &loopChips, &crossfadeSlider,
                                                                     &playsForSlider, &fullSongPill, &backTenPill,
                                                                     &forwardTenPill, &removePill })
            addAndMakeVisible (child);
    }

    PlaylistPage::~PlaylistPage() = default;

    // The floor of 0.1 keeps the result positive even when the end lies before the start;
    // paintSelected divides the play position by it.
    double PlaylistPage::part (const Song& song)
    {
        return std::max (song.end - song.start, 0.1);
    }

    // Handle 1 moves the start to t and handle 2 the end, each held at least gap away from the
    // other where the song allows it.
    void PlaylistPage::trim (Song& song, int handle, double t)
    {
        const double length = song.length;
        // A song without a known length is left as it is. Written this way round, the test also
        // turns away a NaN.
        if (! (length > 0))
            return;

        // The smallest part that may remain is 1, or half the song when it is shorter than 2: a
        // length of 1.2 gives 0.6.
        const double gap = std::min (1.0, length / 2);
        // Has to be worked out before the trims change. With start 10, end 70 and playFor 60 the
        // song follows, so moving the end to 50 makes playFor 40; a playFor of 120 would stay 120.
        const bool followed = std::abs (song.playFor - part (song)) <= followSlack;

        // Stored trims may lie outside the song; bring them in before moving one.
        if (! (song.end > 0) || song.end > length)
            song.end = length;
        // Leaves room for gap behind the start, so the range for handle 2 below, start + gap to
        // length, is never turned inside out.
        song.start = juce::jlimit (0.0, length - gap, song.start);
        t = juce::jlimit (0.0, length, t);

        // A stored end may be smaller than gap: end 0.4 with gap 1 would give an upper limit of
        // -0.6, so the limit is raised to 0.
        if (handle == 1)
            song.start = juce::jlimit (0.0, std::max (0.0, song.end - gap), t);
        else if (handle == 2)
            song.end = juce::jlimit (song.start + gap, length, t);

        if (song.start >= song.end)
            song.end = std::min (length, song.start + gap);

        if (followed)
            song.playFor = part (song);
    }

    // Reduces the peaks to one value per bar, the highest in that bar's slice, so short loud
    // moments stay visible. The slices meet without holes: 10 peaks in 4 bars are read as 0-1,
    // 2-4, 5-6 and 7-9. No peaks or no bars give an empty result.
    std::vector<float> PlaylistPage::barValues (const std::vector<float>& peaks, int bars)
    {
        std::vector<float> values;
        const int n = (int) peaks.size();
        if (n == 0 || bars <= 0)
            return values;

        values.reserve ((size_t) bars);
        for (int k = 0; k < bars; ++k)
        {
            // The product is taken in long long, since bar number times peak count could overflow
            // an int.
            const int from = (int) ((long long) k * n / bars);
            // Each bar reads at least one peak. With fewer peaks than bars the peaks repeat: 3
            // peaks in 6 bars fill two bars each.
            const int to = std::min (n, std::max (from + 1, (int) ((long long) (k + 1) * n / bars)));
            float top = 0;
            for (int i = from; i < to; ++i)
                top = std::max (top, peaks[(size_t) i]);
            values.push_back (top);
        }
        return values;
    }

    bool PlaylistPage::selectedValid() const
    {
        return show.selectedSong >= 0 && show.selectedSong < (int) show.songs.size();
    }

    // The lower edge, height - 300, is that of the box in paint, which starts at 254 and is height
    // - 554 tall.
    bool PlaylistPage::inList (float y) const
    {
        return y >= listTop && y <= (float) getHeight() - 300;
    }

    int PlaylistPage::rowAt (float y) const
    {
        // floor matters just above the first row: a quotient of -0.05 becomes -1 and so no row,
        // where a plain cast would give row 0. The list's edges are not checked here, so the mouse
        // methods ask inList first.
        const int row = (int) std::floor ((y - firstRow + scrollTop) / (float) rowStep);
        return row >= 0 && row < (int) show.songs.size() ? row : -1;
    }

    float PlaylistPage::maxScroll() const
    {
        // The box shows height - 554 pixels of rows; when they all fit, the result is 0 and the
        // list stays at its top.
        return std::max (0.0f, (float) (rowStep * (int) show.songs.size() - (getHeight() - 554)));
    }

    juce::String PlaylistPage::subtitle() const
    {
        // Adds up the playing times, not the lengths, so cuts and repeats count.
        double total = 0;
        for (const auto& song : show.songs)
            total += song.playFor;

        const int count = (int) show.songs.size();
        return juce::String (count) + (count == 1 ? " SONG" : " SONGS") + "  |  " + fmtTime (total)
             + "  |  CROSSFADE " + juce::String (show.crossfade, 1) + " s";
    }

    void PlaylistPage::stepPlaysFor (double delta)
    {
        changeSong ([delta] (Song& song)
        {
            // Each direction checks only the limit it moves towards: 12 less 10 stops at 5, and
            // 3595 plus 10 stops at 3600. Start and end stay put, so a longer playing time means
            // the part repeats.
            song.playFor = delta < 0 ? std::max (song.playFor + delta, 5.0) : std::min (song.playFor + delta, 3600.0);
        });
    }

    // The one way edits to a song leave this page. The change is made on a copy, as the show is
    // read-only here, and start, end and playFor go out together even if just one changed. Without
    // a valid selection nothing is called.
    void PlaylistPage::changeSong (const std::function<void (Song&)>& change)
    {
        if (! selectedValid())
            return;

        const int index = show.selectedSong;
        auto song = show.songs[(size_t) index];
        change (song);

        if (onTrimSong)
            onTrimSong (index, song.start, song.end, song.playFor);

        // Shows what the show now holds; if the owner turned the change down or altered it, the
        // controls go back to the show's values.
        refresh();
    }

    // The callback comes before refresh, so the controls below the list are filled from the newly
    // selected song.
    void PlaylistPage::select (int row)
    {
        if (onSelectSong)
            onSelectSong (row);

        refresh();
    }

    void PlaylistPage::refresh()
    {
        loopChips.selected = show.loopMode;
        crossfadeSlider.value = show.crossfade;

        const bool valid = selectedValid();
        for (auto* child : std::initializer_list<juce::Component*> { &playsForSlider, &fullSongPill, &backTenPill,
                                                                     &forwardTenPill, &removePill })
            child->setVisible (valid);

        if (valid)
        {
            const auto& song = show.songs[(size_t) show.selectedSong];
            playsForSlider.value = song.playFor;
            // The range normally ends at 1800 but stretches for a longer time, which the +10 pill
            // can reach: a playFor of 2400 puts the slider at its end instead of beyond it.
            playsForSlider.max = std::max (song.playFor, 1800.0);
        }

        // The list may have become shorter since the last scroll, which would leave the offset
        // past its end.
        scrollTop = juce::jlimit (0.0f, maxScroll(), scrollTop);

        resized();
        repaint();
        loopChips.repaint();
        crossfadeSlider.repaint();
        playsForSlider.repaint();
    }

    void PlaylistPage::resized()
    {
        const int w = getWidth();
        const int h = getHeight();
        // Three equal pills with 10 between them: a width of 400 gives 113 each, starting at 20,
        // 143 and 266. The controls for the selected song are placed from the bottom edge, so
        // extra height goes to the list.
        const int b = (w - 60) / 3;

        donePill.setBounds (w - 140, 18, 120, 42);
        addPill.setBounds (20, 92, w - 40, 46);
        loopChips.setBounds (20, 150, w - 40, 38);
        crossfadeSlider.setBounds (20, 198, w - 40, 44);
        playsForSlider.setBounds (20, h - 154, w - 40, 44);
        fullSongPill.setBounds (20, h - 100, b, 42);
        backTenPill.setBounds (b + 30, h - 100, b, 42);
        forwardTenPill.setBounds (2 * b + 40, h - 100, b, 42);
        removePill.setBounds (20, h - 48, w - 40, 40);
    }

    void PlaylistPage::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const int h = getHeight();

        g.fillAll (panel);
        pageHeader (g, "PLAYLIST", subtitle(), w);

        const juce::Rectangle<float> box (12, listTop, (float) (w - 24), (float) (h - 554));
        g.setColour (black);
        g.fillRoundedRectangle (box, 12);

        const int count = (int) show.songs.size();
        if (count == 0)
        {
            g.setColour (grey);
            g.setFont (f (16, SemiBold, 0));
            g.drawFittedText ("No songs yet. Tap ADD SONGS, pick a whole folder or many songs - or drop them on the window.",
                              juce::Rectangle<int> (32, 274, w - 64, h - 594), juce::Justification::centred, 3);
            g.setColour (hair);
            g.fillRect (20, h - 292, w - 40, 1);
            return;
        }

        {
            // The clip cuts rows that are partly scrolled out at the edge of the box. It ends with
            // this scope, because the line and the song details below lie outside the box.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (box.toNearestInt());

            for (int i = 0; i < count; ++i)
            {
                const float y = firstRow + (float) (rowStep * i) - scrollTop;
                // Rows entirely above or below the box are skipped, which keeps painting a long
                // list short.
                if (y + 52 < listTop || y > (float) (h - 300))
                    continue;

                const auto& song = show.songs[(size_t) i];
                const bool playing = i == show.playingSong;
                const juce::Rectangle<float> row (18, y, (float) (w - 36), 52);

                if (i == show.selectedSong)
                {
                    g.setColour (card2);
                    g.fillRoundedRectangle (row, 10);
                }
                if (playing)
                {
                    g.setColour (yellow);
                    g.drawRoundedRectangle ({ 19, y + 1, (float) (w - 38), 50 }, 10, 2);
                }

                g.setColour (playing ? yellow : grey);
                g.setFont (f (15, ExtraBold, 0));
                g.drawText (juce::String (i + 1), juce::Rectangle<float> (18, y, 34, 52), juce::Justification::centred, false);

                g.setColour (white);
                g.setFont (f (15.5f, Bold, 0));
                g.drawText (drawnText (song.name), juce::Rectangle<float> (56, y + 5, (float) (w - 184), 26), juce::Justification::centredLeft, true);

                juce::String second;
                if (song.length > 0)
                {
                    second = fmtTime (song.length);
                    // An uncut song that plays once shows just its length. The small tolerances
                    // absorb rounding; a song of 200 with playFor 400 is not whole and gets its
                    // playing time added.
                    const bool whole = song.start < 0.01 && song.end > song.length - 0.01
                                    && std::abs (song.playFor - part (song)) <= followSlack;
                    if (! whole)
                        second << "  >  PLAYS " << fmtTime (song.playFor);
                }
                else
                {
                    second = "READING...";
                }
                g.setColour (grey);
                g.setFont (f (12.5f, SemiBold, 0.3f));
                g.drawText (second, juce::Rectangle<float> (56, y + 29, (float) (w - 74), 20), juce::Justification::centredLeft, true);

                if (playing)
                {
                    const juce::Rectangle<float> badge ((float) (w - 122), y + 15, 96, 22);
                    g.setColour (yellow);
                    g.fillRoundedRectangle (badge, 11);
                    g.setColour (juce::Colour (0xff000000));
                    g.setFont (f (11, ExtraBold, 0.6f));
                    g.drawText (show.songPlaying ? "PLAYING" : "READY", badge, juce::Justification::centred, false);
                }
            }

            // dropGap counts the spaces between rows: 0 is above the first song and the song count
            // is below the last.
            if (dragRow >= 0 && dropGap >= 0)
            {
                g.setColour (yellow);
                g.fillRoundedRectangle ({ 18, firstRow + (float) (rowStep * dropGap) - scrollTop - 3, (float) (w - 36), 4 }, 2);
            }
        }

        g.setColour (hair);
        g.fillRect (20, h - 292, w - 40, 1);

        if (! selectedValid())
        {
            g.setColour (grey);
            g.setFont (f (15, SemiBold, 0));
            g.drawFittedText ("Tap a song to cut it (START / END) or make it longer (PLAYS FOR). Drag songs to change the order. Double-tap a song to play it.",
                              juce::Rectangle<int> (20, h - 276, w - 40, 80), juce::Justification::topLeft, 3);
            return;
        }

        paintSelected (g, show.selectedSong);
    }

    void PlaylistPage::paintSelected (juce::Graphics& g, int index)
    {
        const int w = getWidth();
        const int h = getHeight();
        const auto& song = show.songs[(size_t) index];
        const float ww = (float) (w - 40);
        const double length = song.length;
        const double songPart = part (song);

        g.setColour (white);
        g.setFont (f (17, Bold, 0));
        g.drawText (juce::String (index + 1) + "   " + drawnText (song.name), juce::Rectangle<int> (20, h - 280, w - 40, 26),
                    juce::Justification::centredLeft, true);

        g.setColour (black);
        g.fillRoundedRectangle ({ 16, (float) (h - 250), (float) (w - 32), 70 }, 8);

        // Each bar takes 3 pixels, 2 drawn and 1 free, so a page 400 wide has 120 bars.
        const int bars = (w - 40) / 3;
        const auto values = barValues (song.peaks, bars);
        // Without a length the part is taken as the whole width, which avoids dividing by zero and
        // puts the handles at the two ends.
        const double from = length > 0 ? song.start / length : 0;
        const double to = length > 0 ? song.end / length : 1;
        for (int k = 0; k < (int) values.size(); ++k)
        {
            // Silence still leaves a bar 2 high. Bars are centred on height - 215, the middle of
            // the black box.
            const float height = std::max (62 * values[(size_t) k], 2.0f);
            const double at = (double) k / bars;
            g.setColour (at >= from && at <= to ? white : juce::Colour (0x33ffffff));
            g.fillRoundedRectangle ({ (float) (20 + 3 * k), (float) (h - 215) - height / 2, 2, height }, 1);
        }

        g.setColour (yellow);
        for (const double fraction : { from, to })
        {
            // mouseDown works out the handles' positions with the same formula, so both places
            // have to agree for a handle to be caught where it is seen.
            const float x = 20 + ww * (float) fraction;
            g.fillRoundedRectangle ({ x - 2, (float) (h - 254), 4, 78 }, 2);
            g.fillRoundedRectangle ({ x - 9, (float) (h - 180), 18, 10 }, 3);
        }

        if (index == show.playingSong && length > 0)
        {
            // Folds the position back into the part when the song repeats: with start 10, a part
            // of 40 and a position of 95, the remainder is 15 and the line stands at 25.
            const double p = std::fmod (std::max (0.0, show.songPosition), songPart);
            const float x = 20 + ww * (float) ((song.start + p) / length);
            g.setColour (white);
            g.fillRect (x - 1, (float) (h - 250), 2.0f, 70.0f);
        }

        juce::String info = "START " + fmtTime (song.start) + "     END " + fmtTime (song.end) + "     PART " + fmtTime (songPart);
        // The margin of 0.5 keeps tiny differences between playing time and part from being
        // announced as a repeat.
        if (song.playFor > songPart + 0.5)
            info << "  - REPEATS";
        g.setColour (grey);
        g.setFont (f (13, ExtraBold, 0.4f));
        g.drawText (info, juce::Rectangle<int> (20, h - 166, w - 40, 20), juce::Justification::centredLeft, true);
    }

    void PlaylistPage::mouseDown (const juce::MouseEvent& e)
    {
        // Clears what an earlier press may have left behind, so that each gesture starts from
        // nothing.
        dragRow = -1;
        dropGap = -1;
        heldHandle = 0;
        pressedForMenu = false;

        const auto p = e.position;
        const int w = getWidth();
        const int h = getHeight();

        if (e.mods.isPopupMenu())
        {
            // Stays set until the release, so mouseDrag and mouseUp ignore the rest of this press.
            // The row is selected before the menu callback runs.
            pressedForMenu = true;
            const int row = inList (p.y) ? rowAt (p.y) : -1;
            if (row >= 0 && onSongMenu)
            {
                select (row);
                onSongMenu (row);
            }
            return;
        }

        if (! selectedValid())
            return;

        const auto& song = show.songs[(size_t) show.selectedSong];
        // The area reaches a little beyond the drawn box on all sides, so that handles standing at
        // the very ends, and the grips below them, can be caught.
        const bool inWave = p.x >= 8 && p.x < (float) (w - 8) && p.y >= (float) (h - 264) && p.y < (float) (h - 166);
        if (! (song.length > 0) || ! inWave)
            return;

        const float ww = (float) (w - 40);
        const float startX = 20 + ww * (float) (song.start / song.length);
        const float endX = 20 + ww * (float) (song.end / song.length);

        // A handle is caught within 14 pixels, and before any seeking. When both are that close,
        // the start wins.
        if (std::abs (p.x - startX) <= 14)
            heldHandle = 1;
        else if (std::abs (p.x - endX) <= 14)
            heldHandle = 2;
        else if (show.selectedSong == show.playingSong && onSeek)
        {
            const double f = juce::jlimit (0.0, 1.0, (double) (p.x - 20) / ww);
            // seekAt is measured from the start of the part and has to be set before onSeek, which
            // is passed only the song's index. In a song of 200 cut to 50-150, a click in the
            // middle gives 100 - 50 = 50; a click before the start gives 0.
            seekAt = juce::jlimit (0.0, part (song), song.length * f - song.start);
            onSeek (show.selectedSong);
        }
    }

    void PlaylistPage::mouseDrag (const juce::MouseEvent& e)
    {
        if (pressedForMenu)
            return;

        if (heldHandle != 0)
        {
            const double f = juce::jlimit (0.0, 1.0, (double) (e.position.x - 20) / (double) (getWidth() - 40));
            // The handle goes to the pointer's absolute place, so repeated moves add up no error.
            // Each move sends the trims out and starts from the song as the show then holds it.
            changeSong ([this, f] (Song& song) { trim (song, heldHandle, f * song.length); });
            return;
        }

        // A press that has moved less than 8 pixels does not start a row drag and can still end as
        // a click.
        if (juce::roundToInt (e.getDistanceFromDragStart()) < 8)
            return;

        if (dragRow < 0)
        {
            // The row is looked up where the press began, since the pointer may already be over a
            // neighbour. A drag that began outside the list moves no song.
            const float pressY = (float) juce::roundToInt (e.mouseDownPosition.y);
            dragRow = inList (pressY) ? rowAt (pressY) : -1;
            if (dragRow < 0)
                return;
        }

        // Rounding, unlike the floor in rowAt, picks the gap nearest to the pointer: past the
        // middle of a row the song would land below it.
        const int gap = juce::roundToInt ((e.position.y - firstRow + scrollTop) / (float) rowStep);
        dropGap = juce::jlimit (0, (int) show.songs.size(), gap);
        repaint();
    }

    void PlaylistPage::mouseUp (const juce::MouseEvent& e)
    {
        if (pressedForMenu)
        {
            pressedForMenu = false;
            return;
        }

        if (heldHandle != 0)
        {
            heldHandle = 0;
            return;
        }

        if (dragRow >= 0)
        {
            const int from = dragRow;
            int to = dropGap;
            // Turns the gap into the song's final index. Taking the song out moves later ones up
            // by one: song 1 dropped in gap 3 ends at index 2, while gaps 1 and 2 both give 1 and
            // so no move.
            if (to > from)
                --to;
            dragRow = -1;
            dropGap = -1;
            if (to >= 0 && to != from && onMoveSong)
                onMoveSong (from, to);
            repaint();
            return;
        }

        // Only plain clicks select. A press on the waveform ends below the list, so inList rejects
        // it and the selection stays.
        const int row = inList (e.position.y) ? rowAt (e.position.y) : -1;
        if (row < 0)
            return;

        select (row);
        // The row is already selected when playing is asked for, so the callbacks arrive in that
        // order on a double click.
        if (e.getNumberOfClicks() >= 2 && onPlaySong)
            onPlaySong (row);
    }

    void PlaylistPage::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        // A positive deltaY goes towards the top of the list, 300 pixels for each whole unit: 0.1
        // moves it by 30.
        scrollTop = juce::jlimit (0.0f, maxScroll(), scrollTop - 300 * wheel.deltaY);
        repaint();
    }
}
