#include "app/AppCore.h"
#include "show/UnicodeText.h"

#include "app/SongDecoder.h"
#include "app/SongMessages.h"
#include "app/SongRules.h"

#include <algorithm>

// The playlist's commands, the decoded-song cache and the music part of the
// timer step. Songs play from memory: a song is decoded once, on the music
// player's pool, into a clip at the output's rate, and the engine's decks play
// clips. Results that arrive late (a clip for a song that is no longer wanted,
// a next song chosen before the order or the loop mode changed) carry a token
// and are dropped when a newer request has come since.

namespace GM
{
    int AppCore::songIndexOf (int songId) const
    {
        for (size_t i = 0; i < show.songs.size(); ++i)
            if (show.songs[i].id == songId)
                return (int) i;
        return -1;
    }

    //==============================================================================
    void AppCore::songPlayPause()
    {
        const int count = (int) show.songs.size();
        if (count == 0)
        {
            addSongs();
            return;
        }

        auto& engine = music.engine;
        if (engine.pause())
            show.songPlaying = false;
        else if (engine.resume (show.songVolume))
            show.songPlaying = true;     // also turns a pause still fading out back up
        else
            playSong (std::clamp (show.playingSong, 0, count - 1));

        show.sendChangeMessage();
    }

    void AppCore::songRewind()
    {
        music.engine.moveTo (0.0);
        show.songPosition = 0;
        show.sendChangeMessage();
    }

    void AppCore::songNext()
    {
        const int count = (int) show.songs.size();
        if (count == 0)
            return;
        playSong ((std::max (show.playingSong, -1) + 1) % count);
    }

    void AppCore::songPrev()
    {
        const int count = (int) show.songs.size();
        if (count == 0)
            return;

        // Well into a song, "previous" means from its start; the timer step shows it.
        if (music.engine.deckAActive() && music.engine.positionSeconds() > 3.0)
        {
            music.engine.moveTo (0.0);
            return;
        }
        playSong (previousSongIndex (show.playingSong, count));
    }

    void AppCore::songLoopNext()
    {
        show.loopMode = nextLoopMode (show.loopMode);
        say (loopModeMessage (show.loopMode));
        musicSettings();
    }

    void AppCore::songVolume (float volume)
    {
        show.songVolume = volume;
        music.engine.volume = volume;
    }

    void AppCore::songSeek (double seconds)
    {
        music.engine.moveTo (seconds);
        show.songPosition = seconds;
        if (controlWindow != nullptr)
            controlWindow->repaintMusic();
    }

    void AppCore::playSong (int song)
    {
        if (song < 0 || song >= (int) show.songs.size())
            return;

        show.playingSong = song;

        // Only the latest request plays, and a next song prepared for the old one is
        // no longer wanted.
        const auto request = playlist.playAsked();

        withClip (show.songs[(size_t) song].id, [this, request, id = show.songs[(size_t) song].id] (auto clip) {
            if (! playlist.playIsLatest (request))
                return;
            const int index = songIndexOf (id);
            if (index < 0)
                return;

            // Crossfades over a playing song; otherwise starts at full level, also when
            // a pause had faded the output to silence.
            music.engine.switchTo (MusicEngine::deckFor (show.songs[(size_t) index], std::move (clip)));
            music.engine.volume = show.songVolume;
            show.playingSong = index;
            show.songPlaying = true;
            show.sendChangeMessage();
        });

        show.sendChangeMessage();
    }

    void AppCore::removeSong (int song)
    {
        if (song < 0 || song >= (int) show.songs.size())
            return;

        const int id = show.songs[(size_t) song].id;
        if (id == music.engine.playingId.load())
        {
            music.engine.stop();
            show.songPlaying = false;
        }

        show.songs.erase (show.songs.begin() + song);
        playlist.drop (music.clips, id);

        const auto marks = marksAfterRemove (song, { show.playingSong, show.selectedSong }, (int) show.songs.size());
        show.playingSong = marks.playing;
        show.selectedSong = marks.selected;

        dropPreparedSong();
        show.sendChangeMessage();
    }

    void AppCore::moveSong (int from, int to)
    {
        const int count = (int) show.songs.size();
        if (! songMoveIsValid (from, to, count))
            return;

        const auto marks = marksAfterMove (from, to, { show.playingSong, show.selectedSong }, count);
        moveItem (show.songs, from, to);
        show.playingSong = marks.playing;
        show.selectedSong = marks.selected;

        dropPreparedSong();
        show.sendChangeMessage();
    }

    void AppCore::songEdited (int song)
    {
        if (song < 0 || song >= (int) show.songs.size())
            return;
        music.engine.rewindow (show.songs[(size_t) song]);
        show.sendChangeMessage();
    }

    void AppCore::musicSettings()
    {
        dropPreparedSong();
        show.sendChangeMessage();
    }

    void AppCore::dropPreparedSong()
    {
        // A preparation still waiting for its clip is forgotten too: the timer step
        // chooses the next song again, by the new order and loop mode.
        playlist.nextDropped();
        music.engine.dropPrepared();
    }

    //==============================================================================
    void AppCore::withClip (int songId, std::function<void (std::shared_ptr<const Clip>)> then)
    {
        if (auto found = music.clips.find (songId);
            found != music.clips.end() && found->second != nullptr
            && clipFitsRate (*found->second, music.engine.sampleRate.load()))
        {
            playlist.used (songId);
            then (found->second);
            return;
        }

        playlist.waitFor (songId, std::move (then));
        if (music.decoding.count (songId) > 0)
            return;

        const int index = songIndexOf (songId);
        if (index < 0)
        {
            playlist.forgetWaiters (songId);
            return;
        }
        startDecode (songId, show.songs[(size_t) index], false);
    }

    void AppCore::startDecode (int songId, const Song& song, bool retried)
    {
        const double rate = music.engine.sampleRate.load();

        // A stale clip at another rate is of no use any more: its bytes go first.
        playlist.drop (music.clips, songId);

        // Make room ahead when the song's length is known, so that the decode
        // rarely has to come back for it.
        if (song.length > 0)
            makeRoomForClip (clipBytes ((juce::int64) (std::min (song.length, maxSongSeconds) * rate)));

        const auto token = playlist.decodeStarts (songId, retried);
        music.decoding.insert (songId);

        music.decodePool.addJob ([this, songId, token, file = song.file, rate, budget = playlist.budget()]
        {
            auto result = decodeSong (music.formats, file, rate, budget, [] { return jobShouldStop(); });
            later ([this, songId, token, result = std::move (result)]() mutable {
                decodeFinished (songId, token, std::move (result));
            });
        });
    }

    void AppCore::decodeFinished (int songId, juce::uint64 token, DecodedSong result)
    {
        using Outcome = DecodedSong::Outcome;

        if (music.decoding.count (songId) == 0)
            return;     // the decodes were given up
        const auto ticket = playlist.decodeEnds (songId, token);
        if (! ticket.has_value())
            return;     // a decode that has been superseded since
        const bool retried = *ticket;
        music.decoding.erase (songId);

        const int index = songIndexOf (songId);
        const bool wanted = index >= 0 && playlist.waitedFor (songId);
        const bool fitsRate = result.clip != nullptr && clipFitsRate (*result.clip, music.engine.sampleRate.load());
        const auto step = afterDecode (result.outcome, wanted, fitsRate, retried);

        if (step == AfterDecode::decodeAgain)
        {
            result.clip.reset();
            startDecode (songId, show.songs[(size_t) index], retried);
            return;
        }

        if (step == AfterDecode::retryIfRoom)
        {
            makeRoomForClip (result.bytes);
            if (playlist.budget()->free() >= result.bytes)
            {
                startDecode (songId, show.songs[(size_t) index], true);
                return;
            }
        }

        auto waiters = playlist.takeWaiters (songId);

        if (result.outcome == Outcome::decoded)
        {
            // A song removed meanwhile keeps no clip: its memory goes at once.
            if (index >= 0)
            {
                music.clips[songId] = result.clip;
                playlist.used (songId);
            }
            for (auto& waiter : waiters)
                if (waiter != nullptr)
                    waiter (result.clip);
            return;
        }

        if (index < 0 || result.outcome == Outcome::stopped)
            return;

        say (decodeFailureMessage (result.outcome, show.songs[(size_t) index].name));
    }

    void AppCore::makeRoomForClip (juce::int64 bytes)
    {
        playlist.makeRoom (music.clips, music.engine.activeSongIds(), bytes);
    }

    //==============================================================================
    void AppCore::musicTick()
    {
        auto& engine = music.engine;
        const double rate = engine.sampleRate.load();
        engine.crossfadeFrames = (juce::int64) (show.crossfade * rate);
        engine.dropRetired();

        // The engine's state, mirrored into the show.
        bool changed = false;
        if (const int id = engine.playingId.load(); id >= 0)
        {
            const int index = songIndexOf (id);
            if (index >= 0 && index != show.playingSong)
            {
                show.playingSong = index;
                changed = true;
            }
        }
        show.songPosition = engine.positionSeconds();

        // A pause still fading out counts as stopped.
        const bool playing = engine.playing.load() && engine.fadeStep.load() >= 0.0f;
        if (playing != show.songPlaying)
        {
            show.songPlaying = playing;
            changed = true;
        }

        // The next song, when the engine asks for one.
        if (engine.wantsNext.load() && engine.deckAActive())
        {
            engine.wantsNext = false;
            const int next = nextSongIndex (show.playingSong, (int) show.songs.size(), show.loopMode);
            if (next >= 0)
            {
                const auto request = playlist.nextAsked();
                const int id = show.songs[(size_t) next].id;
                withClip (id, [this, request, id] (auto clip) {
                    if (! playlist.nextIsLatest (request))
                        return;
                    const int index = songIndexOf (id);
                    if (index < 0 || ! music.engine.deckAActive())
                        return;
                    music.engine.prepareNext (MusicEngine::deckFor (show.songs[(size_t) index], std::move (clip)));
                });
            }
        }

        // A few idle clips are worth keeping for quick replays; past four, drop
        // every clip that is neither playing, prepared nor awaited. Below four
        // there is nothing to drop, and asking the engine which clips play
        // takes its lock, which costs the audio thread a silent block
        // whenever the two meet: not on every step.
        if (music.clips.size() >= 4)
            playlist.trim (music.clips, engine.activeSongIds());

        if (changed)
        {
            show.sendChangeMessage();
        }
        else if (controlWindow != nullptr && (playing || show.songPosition > 0))
        {
            controlWindow->repaintMusic();
            if (playing && controlWindow->sidePage() == "music")
                controlWindow->repaintSide();
        }
    }
}
