/*
 * Plays songs from clips in memory, with trims, repeats, fades and crossfades. deckA is the song
 * being heard, deckB the one fading in over it, and pendingDeck the next one, waiting for
 * getNextAudioBlock to move it into deckB; when deckA ends, deckB takes its place. The control
 * methods change the decks under a spin lock, which the audio thread only tries, while play state,
 * volume and fade are atomics. Clips the decks let go of are handed to a Released or to the
 * retired list, so that the audio thread does not free them.
 */
#include "app/MusicEngine.h"
#include "app/SpinHold.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace GM
{
    namespace
    {
        constexpr float quarterTurn = 1.5707963267948966f;

        juce::int64 nearest (double x) { return (juce::int64) std::llround (x); }
        juce::int64 truncated (double x) { return (juce::int64) x; }

        /** Times reach the engine from show files and the operator's edits: one
            that is not a number or is infinite counts as unset (0), and none
            goes beyond a week either way, so every frame count made from one
            fits its integer. */
        double validSeconds (double t)
        {
            constexpr double longest = 7 * 24 * 3600.0;
            return std::isfinite (t) ? std::clamp (t, -longest, longest) : 0.0;
        }

        /** The song's times, each valid. */
        Song validTimes (const Song& song)
        {
            // Only the four times are carried over, so the id has to be read from the song given.
            Song s;
            s.length = validSeconds (song.length);
            s.start = validSeconds (song.start);
            s.end = validSeconds (song.end);
            s.playFor = validSeconds (song.playFor);
            return s;
        }

        /** The trim of a song at a clip's rate: what deckFor and rewindow share. */
        struct Window
        {
            // partStart is the first clip frame of the part and partEnd the one after its last.
            // total counts the frames to be played and may exceed the part, which then repeats;
            // tailFade is the length of the fade before total.
            juce::int64 partStart = 0, partEnd = 0, total = 0, tailFade = 0;
        };

        // The clip must have at least one frame, which the callers check with hasFrames. At 48000
        // Hz a 200 s song with start 10, end 40 and playFor 75 gives partStart 480000, partEnd
        // 1920000, total 3600000 and tailFade 72000: the 30 s part runs two and a half times.
        Window windowFor (const Song& given, const Clip& clip)
        {
            const auto song = validTimes (given);
            const auto n = clip.frames();
            const auto r = clip.sampleRate;
            const auto clipSeconds = (double) n / r;

            // A song not measured yet has end and length 0: it plays to the end of its
            // clip, and its tail fade is judged against that same end.
            const auto length = song.length > 0 ? song.length : clipSeconds;
            const auto end = song.end > 0 ? song.end : length;

            Window w;
            // The start stays on a real frame even when it lies past the clip's end; with the line
            // for partEnd this keeps the part at least one frame long.
            w.partStart = std::clamp (nearest (r * song.start), (juce::int64) 0, n - 1);
            const auto e = nearest (r * end);
            w.partEnd = e > w.partStart ? std::min (n, e) : w.partStart + 1;

            // An end at or before the start still yields a tenth of a second, so playFor and total
            // stay positive.
            const auto partSeconds = std::max (end - song.start, 0.1);
            const auto playFor = song.playFor > 0 ? song.playFor : partSeconds;
            w.total = std::max (nearest (r * playFor), (juce::int64) 1);

            // A song played from its first moment to its last keeps its own ending. The small
            // tolerances let times that were rounded still count as whole.
            const bool playsWhole = song.start < 0.01 && end > length - 0.01
                                    && std::abs (playFor - partSeconds) < 0.05;
            // The fade takes a quarter of the playing time, at most 1.5 s: 4 s of play fades for 1
            // s, 60 s for 1.5 s.
            w.tailFade = playsWhole ? 0 : truncated (r * std::min (0.25 * playFor, 1.5));
            return w;
        }

        // The upper limit on the rate works with the week limit in validSeconds: 604800 s at
        // 1000000 Hz is about 6 * 10^11 frames, well inside 64 bits.
        bool hasFrames (const std::shared_ptr<const Clip>& clip)
        {
            return clip != nullptr && clip->frames() > 0 && clip->sampleRate > 0
                   && clip->sampleRate <= 1.0e6;
        }
    }

    MusicEngine::~MusicEngine() = default;

    // A clip that cannot be played gives an inactive deck that still carries the song's id.
    // Starting such a deck leaves the engine silent, with playingId naming the song.
    MusicEngine::Deck MusicEngine::deckFor (const Song& song, std::shared_ptr<const Clip> clip)
    {
        Deck d;
        d.songId = song.id;
        if (! hasFrames (clip))
            return d;

        const auto w = windowFor (song, *clip);
        d.partStart = w.partStart;
        d.partEnd = w.partEnd;
        d.total = w.total;
        d.tailFade = w.tailFade;
        // A part that begins inside the song gets a 0.02 s rise, 960 frames at 48000 Hz, because
        // the audio there may jump in mid-wave and click.
        d.fadeIn = d.partStart > 0 ? truncated (0.02 * clip->sampleRate) : 0;
        // The clip is moved last, since the line above still reads its rate.
        d.clip = std::move (clip);
        d.active = true;
        return d;
    }

    // A rate outside the range is ignored and the one before it stays in use.
    void MusicEngine::prepareToPlay (int, double rate)
    {
        if (rate > 0 && rate <= 1.0e6)
            sampleRate = rate;
    }

    // Decks keep their clips and positions here, so a song is still in place when the device is
    // prepared again.
    void MusicEngine::releaseResources() {}

    void MusicEngine::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
    {
        // Clearing first means that each early return below leaves silence in what it has not
        // written.
        info.clearActiveBufferRegion();
        if (info.buffer == nullptr || info.buffer->getNumChannels() < 1 || ! playing.load())
            return;

        // The audio thread must not wait for a control thread, so a block that finds the lock
        // taken stays silent and is counted. This is why the other methods keep their holds short.
        const juce::SpinLock::ScopedTryLockType hold (lock);
        if (! hold.isLocked())
        {
            missedBlocks.fetch_add (1);
            return;
        }

        const float gainVolume = volume.load();
        const int64 c = crossfadeFrames.load();
        float step = fadeStep.load();
        float level = fadeLevel.load();
        blocksBegun.fetch_add (1);

        float* left = info.buffer->getWritePointer (0, info.startSample);
        float* right = info.buffer->getNumChannels() >= 2 ? info.buffer->getWritePointer (1, info.startSample)
                                                          : nullptr;

        for (int i = 0; i < info.numSamples; ++i)
        {
            if (step != 0.0f)
            {
                level = std::clamp (level + step, 0.0f, 1.0f);
                if (step > 0.0f && level >= 1.0f)
                {
                    // Clear the step only if it is still the one read for this block: a
                    // pause given meanwhile must survive.
                    auto seen = step;
                    fadeStep.compare_exchange_strong (seen, 0.0f);
                    step = 0.0f;
                }
                else if (step < 0.0f && level <= 0.0f)
                {
                    fadeLevel = level;
                    auto seen = step;
                    // If the exchange fails, the step was changed during this block, as by a
                    // resume: playing stays true and the next block goes on from level 0 with the
                    // new step.
                    if (fadeStep.compare_exchange_strong (seen, 0.0f))
                    {
                        playing = false;
                        // A resume that saw playing still true between the exchange and
                        // the line above only set a rising step: honour it.
                        if (fadeStep.load() > 0.0f)
                            playing = true;
                    }
                    publish();
                    return;
                }
            }

            if (deckA.active && nextReady && ! deckB.active)
            {
                // With a total of 1000000 frames and a crossfade of 144000, the next song enters
                // at 856000 and both overlap to the end. A song shorter than the crossfade gives
                // way as soon as a deck is ready. Without a crossfade the next deck enters at
                // total, and since deckA ends and deckB sounds in the same pass of this loop, no
                // gap arises.
                const auto threshold = c > 0 ? std::max (deckA.total - c, (int64) 0) : deckA.total;
                if (deckA.pos >= threshold && deckA.fadeOutStart < 0)
                {
                    // deckB may still hold the clip of a finished song. Overwriting it could free
                    // that memory on the audio thread, so the clip is set aside for a control
                    // thread.
                    retire (deckB.clip);
                    deckB = std::move (pendingDeck);
                    pendingDeck = Deck();
                    nextReady = false;
                    deckB.pos = 0;
                    if (c > 0)
                    {
                        deckB.fadeIn = std::max (deckB.fadeIn, c);
                        // The fade out covers what is left of deckA, so it reaches silence at
                        // total; tick then uses it in place of the tail fade.
                        deckA.fadeOutStart = deckA.pos;
                        deckA.fadeOutLen = std::max (deckA.total - deckA.pos, (int64) 1);
                    }
                }
            }

            float l = 0.0f, r = 0.0f;
            tick (deckA, l, r);
            tick (deckB, l, r);

            if (! deckA.active)
            {
                // Neither deck has anything left: the music has run out, and the rest of the block
                // stays silent.
                if (! deckB.active)
                {
                    fadeLevel = level;
                    playing = false;
                    playingId = -1;
                    publish();
                    return;
                }
                // Swapping exchanges the two clip pointers without releasing either, so nothing is
                // freed on the audio thread.
                std::swap (deckA, deckB);
                deckB.active = false;   // the finished song keeps its clip until overwritten
                playingId = deckA.songId;
                // The promoted song needs a successor of its own, unless one has been prepared
                // already.
                wantsNext = ! nextReady;
            }

            // Squaring the level makes the pause fade sound more even to the ear: half the level
            // gives a quarter of the gain.
            const float gain = gainVolume * level * level;
            left[i] = l * gain;
            if (right != nullptr)
                right[i] = r * gain;
        }

        fadeLevel = level;
        publish();
    }

    // Adds one frame of the deck to left and right and moves the deck on by one. Clip frames are
    // taken one for one, without resampling. A deck that has reached its total or the end of its
    // fade out turns inactive and adds nothing.
    void MusicEngine::tick (Deck& deck, float& left, float& right) const
    {
        if (! deck.active)
            return;
        if (deck.pos >= deck.total || deck.clip == nullptr)
        {
            deck.active = false;
            return;
        }

        const auto& clip = *deck.clip;
        const auto frames = clip.frames();

        auto partLength = deck.partEnd - deck.partStart;
        // The length divides below, so it must not be 0.
        if (partLength < 2)
            partLength = 1;
        // pos counts frames played, not a place in the clip: with a part of 100 frames, pos 250 is
        // frame 50 of the third pass.
        const auto offset = deck.pos % partLength;
        const auto at = deck.partStart + offset;

        float l = 0.0f, r = 0.0f;
        if (at >= 0 && at < frames)
        {
            l = clip.left (at);
            r = clip.right (at);
        }

        if (deck.pos >= partLength)
        {
            // Every pass after the first blends its opening 0.05 s: the audio that follows
            // the part in the song fades out while the part's start fades in.
            const auto seam = truncated (0.05 * deck.clip->sampleRate);
            // At 48000 Hz the blend lasts 2400 frames. Halfway through, both sides have a gain of
            // about 0.71, which keeps the power steady. When the part reaches the clip's end there
            // is nothing after it, and the start simply fades in.
            if (offset < seam)
            {
                const float a = (float) offset / (float) seam * quarterTurn;
                const auto after = deck.partEnd + offset;
                float tl = 0.0f, tr = 0.0f;
                if (after >= 0 && after < frames)
                {
                    tl = clip.left (after);
                    tr = clip.right (after);
                }
                const float s = std::sin (a), co = std::cos (a);
                l = l * s + tl * co;
                r = r * s + tr * co;
            }
        }

        float gain = 1.0f;
        if (deck.fadeIn > 0 && deck.pos < deck.fadeIn)
            gain = std::sin ((float) deck.pos / (float) deck.fadeIn * quarterTurn);

        // A negative fadeOutStart means no crossfade is under way. A set one takes precedence over
        // the tail fade, so the two do not multiply.
        if (deck.fadeOutStart >= 0)
        {
            const float u = (float) (deck.pos - deck.fadeOutStart) / (float) std::max (deck.fadeOutLen, (int64) 1);
            // The end of the fade ends the deck even when total is far off, as after a switch in
            // mid-song.
            if (u >= 1.0f)
            {
                deck.active = false;
                return;
            }
            // rewindow can pull pos back to before fadeOutStart, which makes u negative; the gain
            // then stays as it is until the fade's start is reached.
            if (u >= 0.0f)
                gain *= std::cos (u * quarterTurn);
        }
        else if (deck.tailFade > 0 && deck.pos > deck.total - deck.tailFade)
        {
            // The tail falls in a straight line: with a tailFade of 72000, the gain is 0.5 when
            // 36000 frames are left.
            gain *= (float) (deck.total - deck.pos) / (float) deck.tailFade;
        }

        left += l * gain;
        right += r * gain;
        ++deck.pos;
    }

    //==============================================================================
    void MusicEngine::emptyDeck (Deck& deck, Released& released)
    {
        // The clip is handed over before the reset, which would otherwise drop this deck's
        // reference while the lock is held.
        released.take (deck.clip);
        deck = Deck();
    }

    // The caller must hold the lock, since the audio thread fills the same list in retire.
    void MusicEngine::takeRetired (Released& released)
    {
        for (size_t i = 0; i < retiredCount; ++i)
            released.take (retired[i]);
        retiredCount = 0;
        anyRetired = false;
    }

    void MusicEngine::retire (std::shared_ptr<const Clip>& clip) noexcept
    {
        if (clip == nullptr)
            return;
        // Only a crossfade start retires a clip, and it needs a prepared deck; every
        // preparation empties this list first, so it never holds more than one.
        jassert (retiredCount < retired.size());
        if (retiredCount < retired.size())
        {
            retired[retiredCount++] = std::move (clip);
            anyRetired = true;
        }
    }

    // Copies deckA's position and activity to members that can be read without the lock. Code that
    // changes either one has to call this before it lets the lock go, or the shown position falls
    // behind.
    void MusicEngine::publish() noexcept
    {
        shownPos = deckA.pos;
        shownActive = deckA.active;
    }

    double MusicEngine::positionSeconds() const noexcept
    {
        return deckAActive() ? (double) deckAPos() / sampleRate.load() : 0.0;
    }

    // The caller must hold the lock; d is moved from. The decks are all emptied first, so a
    // running crossfade and a prepared song are dropped too. Without resetFade, a pause or resume
    // fade in progress carries on over the new song.
    void MusicEngine::startLocked (Deck& d, bool resetFade, Released& released)
    {
        emptyDeck (deckA, released);
        emptyDeck (deckB, released);
        emptyDeck (pendingDeck, released);
        takeRetired (released);
        deckA = std::move (d);
        nextReady = false;
        if (resetFade)
        {
            fadeStep = 0.0f;
            fadeLevel = 1.0f;
        }
        playingId = deckA.songId;
        // With an inactive deck both flags become false: nothing plays and no next song is asked
        // for.
        wantsNext = deckA.active;
        playing = deckA.active;
        publish();
    }

    void MusicEngine::stop()
    {
        // Declared before the hold and so destroyed after it, here and in the methods below:
        // whatever it took is let go once the audio thread can have the lock again.
        Released released;
        const SpinHold hold (lock);
        playing = false;
        emptyDeck (deckA, released);
        emptyDeck (deckB, released);
        emptyDeck (pendingDeck, released);
        takeRetired (released);
        nextReady = false;
        playingId = -1;
        wantsNext = false;
        publish();
    }

    void MusicEngine::startNow (Deck d)
    {
        Released released;
        const SpinHold hold (lock);
        startLocked (d, true, released);
    }

    void MusicEngine::startNowKeepingFade (Deck d)
    {
        Released released;
        const SpinHold hold (lock);
        startLocked (d, false, released);
    }

    void MusicEngine::crossfadeInto (Deck d)
    {
        Released released;
        const SpinHold hold (lock);
        crossfadeLocked (d, released);
    }

    // The caller must hold the lock. deckA fades out from where it stands while d fades in over
    // 0.8 s, 38400 frames at 48000 Hz. A song already fading in is dropped, as is a prepared one.
    void MusicEngine::crossfadeLocked (Deck& d, Released& released)
    {
        const auto x = truncated (0.8 * sampleRate.load());
        emptyDeck (deckB, released);
        emptyDeck (pendingDeck, released);
        takeRetired (released);
        deckB = std::move (d);
        deckB.fadeIn = std::max (deckB.fadeIn, x);
        deckA.fadeOutStart = deckA.pos;
        deckA.fadeOutLen = std::max (x, (int64) 1);
        nextReady = false;
        // No next song is asked for during the crossfade; the audio thread raises the flag once
        // deckB has become deckA.
        wantsNext = false;
        publish();
    }

    void MusicEngine::switchTo (Deck d)
    {
        // This first test avoids the lock when nothing plays. It is repeated under the lock
        // because the audio thread may end the song in between.
        if (playing.load() && deckAActive())
        {
            Released released;
            const SpinHold hold (lock);
            if (playing.load() && deckA.active)
            {
                crossfadeLocked (d, released);
                // A pause still fading out would leave the new song paused, or silent
                // while it claims to play: the fade turns back up instead.
                if (fadeStep.load() < 0.0f)
                    fadeStep = (float) (1.0 / std::max (0.5 * sampleRate.load(), 1.0));
            }
            else
            {
                // The engine fell silent between the test and the lock (a pause reached
                // level 0): the new song starts at full level all the same.
                startLocked (d, true, released);
            }
            return;
        }
        startNow (std::move (d));
    }

    // Replaces any song prepared before. An inactive deck also clears wantsNext, so the request is
    // not repeated, but nextReady stays false and the current song plays to its end with nothing
    // after it.
    void MusicEngine::prepareNext (Deck d)
    {
        Released released;
        const SpinHold hold (lock);
        emptyDeck (pendingDeck, released);
        takeRetired (released);
        pendingDeck = std::move (d);
        nextReady = pendingDeck.active;
        wantsNext = false;
    }

    void MusicEngine::dropPrepared()
    {
        Released released;
        const SpinHold hold (lock);
        emptyDeck (pendingDeck, released);
        takeRetired (released);
        nextReady = false;
        // With the prepared song gone, a playing song needs a new successor, so the request is
        // raised again.
        wantsNext = deckA.active;
    }

    void MusicEngine::moveTo (double seconds)
    {
        const auto frame = truncated (validSeconds (seconds) * sampleRate.load());
        Released released;
        const SpinHold hold (lock);
        if (! deckA.active)
            return;
        // The last place allowed is total - 1, so a jump past the end still leaves one frame to
        // play before the song ends in the usual way.
        deckA.pos = deckA.total < 2 ? 0 : std::clamp (frame, (int64) 0, deckA.total - 1);
        // Moving within the song during a crossfade calls the crossfade off: the incoming song is
        // dropped and deckA loses its fade out.
        if (deckB.active)
        {
            emptyDeck (deckB, released);
            deckA.fadeOutStart = -1;
        }
        wantsNext = ! nextReady;
        publish();
    }

    // Applies changed times to the decks that hold this song without restarting it. Positions are
    // kept unless they lie past the new total: pos 500000 with a total of 400000 becomes 399999.
    void MusicEngine::rewindow (const Song& song)
    {
        const SpinHold hold (lock);
        for (auto* deck : { &deckA, &deckB, &pendingDeck })
        {
            if (! deck->active || deck->songId != song.id || ! hasFrames (deck->clip))
                continue;
            const auto w = windowFor (song, *deck->clip);
            deck->partStart = w.partStart;
            deck->partEnd = w.partEnd;
            deck->total = w.total;
            deck->tailFade = w.tailFade;
            deck->pos = std::min (deck->pos, deck->total - 1);
        }
        publish();
    }

    // Starts a fade of 2 s from full level, 96000 frames at 48000 Hz, and returns at once. playing
    // stays true until the audio thread reaches level 0. The result is false when nothing plays or
    // a fade out is already running.
    bool MusicEngine::pause()
    {
        if (! playing.load() || fadeStep.load() < 0.0f)
            return false;
        fadeStep = (float) (-1.0 / std::max (2.0 * sampleRate.load(), 1.0));
        return true;
    }

    bool MusicEngine::resume (float newVolume)
    {
        if (! deckAActive())
            return false;
        volume = newVolume;
        // A full rise takes 0.5 s. If a pause is still fading out, the level turns upward from
        // where it is, without a jump.
        fadeStep = (float) (1.0 / std::max (0.5 * sampleRate.load(), 1.0));
        if (! playing.load())
        {
            // The level is set before playing, so the audio thread cannot begin a block at the old
            // level.
            fadeLevel = 0.0f;
            playing = true;
        }
        return true;
    }

    std::vector<int> MusicEngine::activeSongIds() const
    {
        // The ids go into a fixed array under the lock, and the vector allocates its memory after
        // the lock is released. A song on two decks is listed twice.
        std::array<int, 3> ids {};
        size_t count = 0;
        {
            const SpinHold hold (lock);
            for (const auto* deck : { &deckA, &deckB, &pendingDeck })
                if (deck->active)
                    ids[count++] = deck->songId;
        }
        return { ids.begin(), ids.begin() + (std::ptrdiff_t) count };
    }

    // Takes the three decks and nextReady under one hold, so they belong to the same moment. The
    // copies share the clips and keep them alive as long as they exist.
    MusicEngine::Decks MusicEngine::decks() const
    {
        Decks copy;
        const SpinHold hold (lock);
        copy.a = deckA;
        copy.b = deckB;
        copy.pending = pendingDeck;
        copy.nextReady = nextReady;
        return copy;
    }

    // Lets go, on the calling thread, of clips the audio thread has set aside. One retired just
    // after the test below waits for the next call.
    void MusicEngine::dropRetired()
    {
        // Every timer step comes here: the lock is taken only when the audio
        // thread has let go of a clip, as each hold may cost it a block.
        if (! anyRetired.load())
            return;

        Released released;
        const SpinHold hold (lock);
        takeRetired (released);
    }
}
