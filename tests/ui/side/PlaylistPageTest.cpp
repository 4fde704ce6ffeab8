/*
 * Drives a playlist page with made-up mouse events and direct calls to its controls' callbacks,
 * then checks what it asks for and what it shows. The fixture wires the page in two ways: trims,
 * selection, loop mode and crossfade go to a fake controller that changes the shared Show and logs
 * the call, while moves, plays, seeks, menus and removals are just logged in calls. Tests that
 * change the Show directly call refresh() where the page's controls or its picture must follow.
 * The trim and waveform bar rules are static functions, so they are tested without a page.
 */
#include "show/Palette.h"
#include "ui/side/PlaylistPage.h"

#include "../ViewSupport.h"
#include "FakeController.h"
#include "PageSupport.h"

#include <gtest/gtest.h>

// The playlist page: its buttons, rows, trims, seeking, dragging and scrolling.

namespace
{
    using namespace GM;

    // Makes an untrimmed song: end and playFor both equal the length, so a later trim starts from
    // a part as long as the playing time. The peaks follow a sine wave held between 0 and 1.
    Song song (const juce::String& name, double length, int peaks = 1400)
    {
        Song s;
        s.name = name;
        s.length = length;
        s.end = length;
        s.playFor = length;
        for (int i = 0; i < peaks; ++i)
            s.peaks.push_back (0.5f + 0.5f * (float) std::sin (i * 0.05));
        return s;
    }

    // Builds an event whose positions are relative to c, as c is both the event component and the
    // originator. The drag flag stays false and both times are the same, so the distance between
    // at and down is the one sign of movement.
    juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::Point<float> down,
                            juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0,
                                 &c, &c, now, down, now, clicks, false);
    }

    // Holds three songs of 185, 45 and 240 seconds on a page 480 by 822 pixels. The fixed size
    // matters: the row and waveform positions in the tests are counted from it.
    struct Playlist : GM::Test::PaintedView
    {
        Playlist()
        {
            show.songs = { song ("Morning Light", 185), song ("Harbour Walk", 45), song ("Slow Dance", 240) };
            page.setSize (480, 822);
            // Trims and selections are made as the controller makes them.
            page.onTrimSong = [this] (int i, double start, double end, double playFor) { controller.trimSong (i, start, end, playFor); };
            page.onSelectSong = [this] (int i) { controller.selectSong (i); };
            page.onLoopMode = [this] (const juce::String& mode) { controller.setLoopMode (mode); };
            page.onCrossfade = [this] (double seconds) { controller.setCrossfade (seconds); };
            page.onMoveSong = [this] (int a, int b) { calls.add ("move " + juce::String (a) + " " + juce::String (b)); };
            page.onPlaySong = [this] (int i) { calls.add ("play " + juce::String (i)); };
            // Logs the song alone; the tests read the time sought from page.seekTime().
            page.onSeek = [this] (int i) { calls.add ("seek " + juce::String (i)); };
            page.onSongMenu = [this] (int i) { calls.add ("menu " + juce::String (i)); };
            page.onRemoveSong = [this] (int i) { calls.add ("remove " + juce::String (i)); };
            page.refresh();
        }

        // Remembers where the press was, because drag() and release() pass that point on as the
        // start of the gesture. Call it before either of them.
        void press (float x, float y) { page.mouseDown (event (page, { x, y }, { x, y })); down = { x, y }; }
        void drag (float x, float y) { page.mouseDrag (event (page, { x, y }, down)); }
        void release (float x, float y, int clicks = 1)
        {
            page.mouseUp (event (page, { x, y }, down, juce::ModifierKeys::leftButtonModifier, clicks));
        }

        // Must stay above controller and page: both are built with this show, and members are
        // initialised in the order they are declared.
        Show show;
        GM::Test::FakeController controller { show };
        PlaylistPage page { show };
        juce::StringArray calls;
        juce::Point<float> down;
    };

    TEST_F (Playlist, SubtitleCountsSongs)
    {
        // One song of 185 seconds gives 3:05, and another 60 seconds makes 245, or 4:05. There is
        // no refresh() in between, so the subtitle has to be worked out from the show when asked.
        show.songs.resize (1);
        EXPECT_TRUE (page.subtitle().startsWith ("1 SONG  |  3:05"));
        show.songs.push_back (song ("B", 60));
        EXPECT_TRUE (page.subtitle().startsWith ("2 SONGS  |  4:05  |  CROSSFADE 3.0 s"));
    }

    TEST_F (Playlist, PlaysForSteps)
    {
        EXPECT_FALSE (page.playsForSlider.isVisible());
        show.selectedSong = 1;
        page.refresh();
        EXPECT_TRUE (page.playsForSlider.isVisible());

        // Ten seconds back from 12 would be 2, but the playing time is held at 5 or more.
        show.songs[1].playFor = 12;
        page.backTenPill.onClick();
        EXPECT_DOUBLE_EQ (show.songs[1].playFor, 5);

        // Ten more than 3595 would be 3605, which is held at the slider's maximum of 3600.
        show.songs[1].playFor = 3595;
        page.forwardTenPill.onClick();
        EXPECT_DOUBLE_EQ (show.songs[1].playFor, 3600);
        EXPECT_DOUBLE_EQ (page.playsForSlider.max, 3600);
        // Already at the limit, the button changes nothing but still reports a trim, which is why
        // four calls are expected below.
        page.forwardTenPill.onClick();
        EXPECT_DOUBLE_EQ (show.songs[1].playFor, 3600);

        // Gives the full-song button a trimmed start to undo; it resets the start, the end and the
        // playing time together.
        show.songs[1].start = 10;
        page.fullSongPill.onClick();
        EXPECT_DOUBLE_EQ (show.songs[1].start, 0);
        EXPECT_DOUBLE_EQ (show.songs[1].end, 45);
        EXPECT_DOUBLE_EQ (show.songs[1].playFor, 45);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "trimSong 1", "trimSong 1", "trimSong 1", "trimSong 1" }));
        EXPECT_DOUBLE_EQ (page.playsForSlider.value, 45) << "the page shows what it asked for";

        // The slider changes how long the song plays and leaves the part alone: 30 seconds from a
        // part that still ends at 45.
        page.playsForSlider.onChange (30);
        EXPECT_DOUBLE_EQ (show.songs[1].playFor, 30);
        EXPECT_DOUBLE_EQ (show.songs[1].end, 45);

        page.removePill.onClick();
        EXPECT_EQ (calls, juce::StringArray ("remove 1"));
    }

    TEST (PlaylistRules, TrimsKeepTheirOrderAndGap)
    {
        // Handle 1 is START and handle 2 is END; t is the time in the song the handle is dragged
        // to. The want fields are the song after the trim.
        struct Case { double length, start, end, playFor; int handle; double t; double wantStart, wantEnd, wantPlayFor; };
        // The gap between the handles is 1 second, or half the length for a song too short for
        // that: 0.6 seconds gives 0.3. A playing time equal to the old part shrinks with it, as in
        // the first row, where 100 becomes 70.
        const Case cases[] = {
            { 100, 0, 100, 100, 1, 30, 30, 100, 70 },       // plays-for follows the part
            { 100, 0, 100, 200, 1, 30, 30, 100, 200 },      // a longer plays-for stays
            { 100, 0, 50, 50, 1, 80, 49, 50, 1 },           // START stops 1 s before END
            { 100, 40, 100, 60, 2, 10, 40, 41, 1 },         // END stops 1 s after START
            { 100, 0, 100, 100, 2, 500, 0, 100, 100 },      // never past the end
            { 0.6, 0, 0.6, 0.6, 1, 0.6, 0.3, 0.6, 0.3 },    // a short song keeps start < end
            { 0.6, 0, 0.6, 0.6, 2, 0, 0, 0.3, 0.3 },
            { 0.6, 0, 0, 0.6, 1, 0.5, 0.3, 0.6, 0.6 },      // a stored end of 0 is the song's end
        };
        for (const auto& c : cases)
        {
            Song s;
            s.length = c.length;
            s.start = c.start;
            s.end = c.end;
            s.playFor = c.playFor;
            PlaylistPage::trim (s, c.handle, c.t);
            EXPECT_NEAR (s.start, c.wantStart, 1e-9) << c.length << " " << c.handle << " " << c.t;
            EXPECT_NEAR (s.end, c.wantEnd, 1e-9) << c.length << " " << c.handle << " " << c.t;
            EXPECT_NEAR (s.playFor, c.wantPlayFor, 1e-9) << c.length << " " << c.handle << " " << c.t;
            // Holds for every row, however far the handle was dragged.
            EXPECT_TRUE (0 <= s.start && s.start < s.end && s.end <= s.length);
        }
    }

    TEST (PlaylistRules, BarsTakeTheLargestPeak)
    {
        // 1400 peaks over 146 bars is about 9.6 peaks a bar, so the tall peak at index 3 belongs
        // to bar 0 and must not leak into bar 1.
        std::vector<float> peaks (1400, 0.1f);
        peaks[3] = 0.9f;
        const auto bars = PlaylistPage::barValues (peaks, 146);
        ASSERT_EQ (bars.size(), 146u);
        EXPECT_FLOAT_EQ (bars[0], 0.9f);
        EXPECT_FLOAT_EQ (bars[1], 0.1f);

        // Fewer peaks than bars: each bar still takes one value.
        const auto few = PlaylistPage::barValues ({ 0.2f, 0.4f }, 4);
        // Two peaks over four bars is half a peak a bar, so each peak serves two bars in turn.
        EXPECT_EQ (few, (std::vector<float> { 0.2f, 0.2f, 0.4f, 0.4f }));
        EXPECT_TRUE (PlaylistPage::barValues ({}, 146).empty());
    }

    // Rows start at y 258 and are 58 pixels high. Gap g lies above row g, so three songs have gaps
    // 0 to 3.
    TEST_F (Playlist, DragsMoveIntoGaps)
    {
        // Song 0 dragged below song 2: gap 3.
        press (100, 280);
        drag (100, 285);            // under the threshold
        EXPECT_EQ (page.dragFrom(), -1);
        drag (100, 258 + 58 * 3);
        EXPECT_EQ (page.dragFrom(), 0);
        EXPECT_EQ (page.dropAt(), 3);
        release (100, 258 + 58 * 3);
        // Gap 3 becomes index 2, because taking song 0 out moves the songs after it up by one.
        EXPECT_EQ (calls, juce::StringArray ({ "move 0 2" }));

        // Its own gaps move nothing.
        for (int gap : { 0, 1 })
        {
            press (100, 280);
            drag (100, 258.0f + 58 * gap + 4);
            EXPECT_EQ (page.dropAt(), gap);
            release (100, 258.0f + 58 * gap);
        }
        EXPECT_EQ (calls.size(), 1);
    }

    TEST_F (Playlist, ClicksSelectTheRowUnderTheRelease)
    {
        press (100, 280);
        drag (100, 285);
        // The release is at y 326, in row 1, while the press was in row 0 at 280. The last drag
        // moved just 5 pixels, so no row was picked up and the row under the release wins.
        release (100, 258 + 58 + 10);   // moved less than 8 pixels while dragging: a click
        EXPECT_EQ (show.selectedSong, 1);

        press (100, 258 + 58 * 2 + 5);
        // A release with a click count of 2 both selects the row and plays it.
        release (100, 258 + 58 * 2 + 5, 2);
        EXPECT_EQ (show.selectedSong, 2);
        EXPECT_EQ (calls, juce::StringArray ({ "play 2" }));

        EXPECT_EQ (page.rowAt (257), -1);
        EXPECT_EQ (page.rowAt (258), 0);
        EXPECT_EQ (page.rowAt (258 + 58 * 3), -1);

        // The right button acts on the press: it selects the row and asks for its menu before any
        // release.
        page.mouseDown (event (page, { 100, 330 }, { 100, 330 }, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (show.selectedSong, 1);
        EXPECT_EQ (calls[1], "menu 1");
        EXPECT_TRUE (page.menuPress());
    }

    TEST_F (Playlist, TrimHandlesAndSeeking)
    {
        show.selectedSong = 0;
        show.playingSong = 0;
        page.refresh();
        // The waveform starts at x 20 and is 440 pixels wide for the song's whole length, so x
        // maps to time as (x - 20) / 440 * length.
        const float waveY = 822 - 215;

        press (21, waveY);          // on START
        EXPECT_EQ (page.trimHandle(), 1);
        // Halfway across 185 seconds is 92.5. The playing time was the full part, so it shrinks to
        // 92.5 as well.
        drag (20 + 440 * 0.5f, waveY);
        EXPECT_NEAR (show.songs[0].start, 92.5, 1e-6);
        EXPECT_NEAR (show.songs[0].playFor, 92.5, 1e-6);
        release (20 + 440 * 0.5f, waveY);
        EXPECT_EQ (page.trimHandle(), 0);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "trimSong 0" }));

        // A press away from the handles seeks, held within the part.
        press (20 + 440 * 0.75f, waveY);
        // Seek times count from START, not from the beginning of the song: 138.75 - 92.5 = 46.25.
        EXPECT_NEAR (page.seekTime(), 185 * 0.75 - 92.5, 1e-4);
        press (2000, waveY);        // outside the zone
        show.songs[0].end = 150;
        // x 440 is about 176.6 seconds, past the END at 150, so the seek is held at 150 - 92.5 =
        // 57.5.
        press (440, waveY);         // past END: held within the part
        EXPECT_NEAR (page.seekTime(), 57.5, 1e-4);
        press (30, waveY);          // before START: 0
        EXPECT_EQ (page.trimHandle(), 0);
        EXPECT_DOUBLE_EQ (page.seekTime(), 0);
        EXPECT_EQ (calls, juce::StringArray ({ "seek 0", "seek 0", "seek 0" }));

        // A song not yet read cannot be trimmed or sought.
        show.songs[0].length = 0;
        press (21, waveY);
        EXPECT_EQ (page.trimHandle(), 0);
        EXPECT_EQ (calls.size(), 3);
        EXPECT_EQ (controller.calls.size(), 1);
    }

    TEST_F (Playlist, LoopModeAndCrossfadeGoToTheController)
    {
        page.loopChips.onChange ("song");
        page.crossfadeSlider.onChange (6.5);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setLoopMode song", "setCrossfade 6.5" }));
        EXPECT_EQ (show.loopMode, "song");
        EXPECT_DOUBLE_EQ (show.crossfade, 6.5);
    }

    TEST_F (Playlist, ScrollIsClamped)
    {
        // The braces zero the fields, which the struct doesn't do by itself.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -1;
        page.mouseWheelMove (event (page, { 100, 300 }, { 100, 300 }), wheel);
        EXPECT_EQ (page.listScroll(), 0);     // three rows fit the box

        for (int i = 0; i < 7; ++i)
            show.songs.push_back (song ("Extra " + juce::String (i), 100));
        page.mouseWheelMove (event (page, { 100, 300 }, { 100, 300 }), wheel);
        // One unit of wheel movement scrolls 300 pixels. Ten rows of 58 in a box of 268 leave 312
        // to scroll, so the second turn stops there instead of at 600.
        EXPECT_FLOAT_EQ (page.listScroll(), 300);
        page.mouseWheelMove (event (page, { 100, 300 }, { 100, 300 }), wheel);
        EXPECT_FLOAT_EQ (page.listScroll(), 58.0f * 10 - 268);
        wheel.deltaY = 5;
        page.mouseWheelMove (event (page, { 100, 300 }, { 100, 300 }), wheel);
        EXPECT_EQ (page.listScroll(), 0);
    }

    TEST_F (Playlist, RendersRowsWaveformAndRepeats)
    {
        show.songs[1].playFor = 120;                // 0:45 playing for 2:00
        show.songs[0].start = 20;
        show.songs[0].end = 150;
        show.songs[0].playFor = 130;
        show.selectedSong = 1;
        show.playingSong = 0;
        show.songPlaying = true;
        page.refresh();
        auto image = GM::Test::snapshot (page);

        // The playing row's badge, and 146 bars: the last one at x 20 + 3 * 145.
        EXPECT_TRUE (GM::Test::near (image.getPixelAt (400, 258 + 20), GM::yellow, 4));
        EXPECT_TRUE (GM::Test::near (image.getPixelAt (20 + 3 * 145, 822 - 215), juce::Colours::white, 8));
        // Bars are 3 pixels apart, so a 147th would stand at x 458. The wide tolerance of 60 makes
        // sure that not even a faint bar is there.
        EXPECT_FALSE (GM::Test::near (image.getPixelAt (20 + 3 * 146, 822 - 215), juce::Colours::white, 60));
        GM::Test::saveRender (image, "playlist-selected.png");

        // This second render is saved for looking at; its pixels are not checked.
        show.selectedSong = 0;
        page.refresh();
        image = GM::Test::snapshot (page);
        GM::Test::saveRender (image, "playlist.png");
    }
}
