#pragma once

#include "show/Records.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace GM
{
    /** Plays the playlist from decoded memory: the deck that plays, the deck a
        crossfade brings in and a next song made ready, under a master fade and a volume.

        Two threads meet here. The audio thread pulls blocks; the message thread
        changes the decks through the deck operations below and writes the public
        atomics. The decks sit behind a spin lock that the message thread takes
        for each operation; the audio thread makes a single attempt per block, and a
        block that finds the lock held plays silence and moves no deck.

        A decoded song is never freed on the audio thread, nor while the lock is
        held: the audio thread hands the clips it lets go of back to the message
        thread, which drops them in its next deck operation or in dropRetired(). */
    class MusicEngine : public juce::AudioSource
    {
    public:
        using int64 = juce::int64;

        /** A song the engine plays or is about to play; every frame count refers to the deck's clip. */
        struct Deck
        {
            std::shared_ptr<const Clip> clip;
            int songId = -1;
            int64 partStart = 0;        // first frame of the part to play
            int64 partEnd = 0;          // frame after the part; what follows feeds the loop seam
            int64 total = 0;            // frames to play in all; beyond the part, the part loops
            int64 pos = 0;              // frames played, counted across loops
            int64 fadeIn = 0;           // fade-in length at the start, 0 for none
            int64 fadeOutStart = -1;    // value of pos when the fade out started; -1: not fading out
            int64 fadeOutLen = 0;
            int64 tailFade = 0;         // linear fade before total, 0 for none
            bool active = false;
        };

        /** A copy of the three decks, for looking at them from the message thread. */
        struct Decks
        {
            Deck a, b, pending;
            bool nextReady = false;
        };

        MusicEngine() = default;
        ~MusicEngine() override;
        MusicEngine (const MusicEngine&) = delete;
        MusicEngine& operator= (const MusicEngine&) = delete;

        /** Makes the deck that plays a song's trim from its clip; inactive without a clip.
            A song not measured yet (end and length 0) plays to the end of its clip. */
        static Deck deckFor (const Song& song, std::shared_ptr<const Clip> clip);

        // juce::AudioSource
        void prepareToPlay (int samplesPerBlockExpected, double rate) override;
        void releaseResources() override;
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

        /** Mixes the deck's next frame into left and right and moves the deck on (audio thread). */
        void tick (Deck& deck, float& left, float& right) const;

        /** Empties every deck and goes idle; volume and the master fade stay (message thread). */
        void stop();

        // The deck operations (message thread). Each takes the lock for its own writes only.

        /** Plays D at once: the other decks emptied, master fade at full level. */
        void startNow (Deck d);
        /** As startNow, leaving the master fade as it is. */
        void startNowKeepingFade (Deck d);
        /** Brings D in over 0.8 s while the playing deck fades out over the same time. */
        void crossfadeInto (Deck d);
        /** Crossfades into D when a song plays, checking again under the lock (a pause
            still fading out fades back in); else starts D at full level. */
        void switchTo (Deck d);
        /** Makes D the next song, crossfaded into when the playing deck nears its end. */
        void prepareNext (Deck d);
        /** Forgets the prepared next song; asks for another while a song plays. */
        void dropPrepared();
        /** Moves the playing deck to t seconds from the start of its part, loops included. */
        void moveTo (double seconds);
        /** Applies a song's edited trim to every active deck that plays it. */
        void rewindow (const Song& song);

        /** Pause: fades out over 2 s, then stops sounding with positions held.
            Returns false when there was nothing to pause. */
        bool pause();
        /** Resume: sets the volume and fades in over 0.5 s from the current level.
            Returns false when no deck is there to resume. */
        bool resume (float newVolume);

        /** The playing deck's position and state as of the last block or operation. */
        int64 deckAPos() const noexcept        { return shownPos.load(); }
        bool deckAActive() const noexcept      { return shownActive.load(); }
        double positionSeconds() const noexcept;

        /** Song ids of the active decks (for trimming the cache of decoded songs). */
        std::vector<int> activeSongIds() const;
        /** A copy of the decks taken under the lock. */
        Decks decks() const;
        /** Drops the clips the audio thread has let go of; call it from the timer step. */
        void dropRetired();

        // Shared with the message thread without the lock.
        std::atomic<bool> playing { false };        // the engine sounds only while true
        std::atomic<float> volume { 0.8f };         // song volume 0..1
        std::atomic<double> sampleRate { 48000.0 };
        std::atomic<int> playingId { -1 };          // songId of the playing deck, -1 for none
        std::atomic<bool> wantsNext { false };      // the next song should be prepared
        std::atomic<int64> crossfadeFrames { 0 };   // the show's crossfade in frames
        std::atomic<float> fadeStep { 0.0f };       // master fade per frame: > 0 in, < 0 out
        /** Master fade level; the audio thread's during a fade, other threads write it
            only under the lock or while playing is false. Output gain is volume x level². */
        std::atomic<float> fadeLevel { 1.0f };
        /** Blocks that have read the fade and hold the decks: a change made
            after this moves is one made during a block. */
        std::atomic<int> blocksBegun { 0 };

        /** Blocks that found the lock taken and played silence instead: each is
            a gap in the music, so the message thread holds the lock as seldom
            and as briefly as it can. */
        std::atomic<int> missedBlocks { 0 };

        /** Guards the decks. Taken by the deck operations; hold it around no engine call. */
        mutable juce::SpinLock lock;

    private:
        /** Clip references taken out under the lock, dropped after it is released. */
        struct Released
        {
            void take (std::shared_ptr<const Clip>& clip)
            {
                jassert (count < held.size());
                if (clip != nullptr && count < held.size())
                    held[count++] = std::move (clip);
            }
            std::array<std::shared_ptr<const Clip>, 8> held;
            size_t count = 0;
        };

        void emptyDeck (Deck& deck, Released& released);
        void takeRetired (Released& released);
        void retire (std::shared_ptr<const Clip>& clip) noexcept;
        void publish() noexcept;
        void startLocked (Deck& d, bool resetFade, Released& released);
        void crossfadeLocked (Deck& d, Released& released);   // under the lock: d fades in over the playing deck

        Deck deckA, deckB, pendingDeck;     // guarded by lock
        bool nextReady = false;             // guarded by lock
        std::array<std::shared_ptr<const Clip>, 2> retired;  // guarded by lock
        size_t retiredCount = 0;                              // guarded by lock
        std::atomic<bool> anyRetired { false };     // set with retiredCount, so that dropRetired locks only for something

        std::atomic<int64> shownPos { 0 };
        std::atomic<bool> shownActive { false };
    };
}
