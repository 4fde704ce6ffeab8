#include "app/SongDecoder.h"

extern "C"
{
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Songs are resampled with FFmpeg's resampler: a polyphase windowed-sinc filter
// that also band-limits when it lowers the rate. It runs on a helper thread
// beside the decompression, so that a song takes about what its decompression
// does.

namespace GM
{
    namespace
    {
        constexpr int chunkFrames = 1 << 16;

        /** Two planar float channels from one rate to another, fed in chunks. */
        class Resampler
        {
        public:
            Resampler (double from, double to)
            {
                AVChannelLayout stereo {};
                av_channel_layout_default (&stereo, 2);
                const int fromRate = (int) std::lround (from), toRate = (int) std::lround (to);
                SwrContext* made = nullptr;
                if (swr_alloc_set_opts2 (&made, &stereo, AV_SAMPLE_FMT_FLTP, toRate,
                                         &stereo, AV_SAMPLE_FMT_FLTP, fromRate, 0, nullptr) >= 0
                    && made != nullptr)
                {
                    // A longer filter than the default: flatter to near the top of the band.
                    av_opt_set_int (made, "filter_size", 64, 0);
                    if (swr_init (made) >= 0)
                        context = made;
                    else
                        swr_free (&made);
                }
                av_channel_layout_uninit (&stereo);
            }

            ~Resampler() { swr_free (&context); }
            Resampler (const Resampler&) = delete;
            Resampler& operator= (const Resampler&) = delete;

            bool ready() const { return context != nullptr; }

            /** Feeds `inFrames` frames (none to flush) and writes at most `room` frames
                at the start of `out`; returns the frames written. */
            int convert (const juce::AudioBuffer<float>* in, int inFrames, juce::AudioBuffer<float>& out, int room)
            {
                uint8_t* outPlanes[2] = { reinterpret_cast<uint8_t*> (out.getWritePointer (0)),
                                          reinterpret_cast<uint8_t*> (out.getWritePointer (1)) };
                const uint8_t* inPlanes[2] = {};
                if (in != nullptr)
                {
                    inPlanes[0] = reinterpret_cast<const uint8_t*> (in->getReadPointer (0));
                    inPlanes[1] = reinterpret_cast<const uint8_t*> (in->getReadPointer (1));
                }
                // Never offer more room than this call can fill: the resampler sizes (and
                // clears) its own buffers by the room it is given.
                const int fillable = swr_get_out_samples (context, in != nullptr ? inFrames : 0);
                room = std::min (room, std::max (fillable, 0));
                if (room <= 0 && in == nullptr)
                    return 0;
                const int made = swr_convert (context, outPlanes, room, in != nullptr ? inPlanes : nullptr,
                                              in != nullptr ? inFrames : 0);
                return std::max (made, 0);
            }

        private:
            SwrContext* context = nullptr;
        };

        /** Chunks read on one thread and resampled on another, so that decoding
            and resampling overlap; a few buffers go round between the two. */
        class ChunkQueue
        {
        public:
            explicit ChunkQueue (int frames)
            {
                for (auto& buffer : buffers)
                {
                    buffer.setSize (2, frames);
                    empty.push_back (&buffer);
                }
            }

            /** A buffer to read into, once one is free. Reader's side. */
            juce::AudioBuffer<float>* take()
            {
                std::unique_lock<std::mutex> hold (lock);
                changed.wait (hold, [this] { return ! empty.empty(); });
                auto* buffer = empty.back();
                empty.pop_back();
                return buffer;
            }

            /** Hands `frames` read frames over; a null buffer ends the song. Reader's side. */
            void put (juce::AudioBuffer<float>* buffer, int frames)
            {
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    full.push_back ({ buffer, frames });
                }
                changed.notify_all();
            }

            /** The next read chunk, once there is one. Resampler's side. */
            std::pair<juce::AudioBuffer<float>*, int> next()
            {
                std::unique_lock<std::mutex> hold (lock);
                changed.wait (hold, [this] { return ! full.empty(); });
                const auto chunk = full.front();
                full.pop_front();
                return chunk;
            }

            /** A chunk resampled, its buffer free again. Resampler's side. */
            void done (juce::AudioBuffer<float>* buffer)
            {
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    empty.push_back (buffer);
                }
                changed.notify_all();
            }

        private:
            std::array<juce::AudioBuffer<float>, 3> buffers;
            std::mutex lock;
            std::condition_variable changed;
            std::vector<juce::AudioBuffer<float>*> empty;                  // guarded by lock
            std::deque<std::pair<juce::AudioBuffer<float>*, int>> full;    // guarded by lock
        };

        DecodedSong failed (DecodedSong::Outcome outcome, juce::int64 bytes = 0)
        {
            DecodedSong result;
            result.outcome = outcome;
            result.bytes = bytes;
            return result;
        }
    }

    DecodedSong decodeSong (juce::AudioFormatManager& formats, const juce::File& file, double targetRate,
                            const std::shared_ptr<ClipBudget>& budget, const std::function<bool()>& shouldStop)
    {
        using Outcome = DecodedSong::Outcome;
        const auto stopNow = [&] { return shouldStop != nullptr && shouldStop(); };

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0) || ! (targetRate > 0))
            return failed (Outcome::unreadable);

        const double fileRate = reader->sampleRate;
        const auto n = std::min (reader->lengthInSamples, (juce::int64) (fileRate * maxSongSeconds));
        const bool sameRate = std::abs (fileRate - targetRate) < 0.5;
        const auto m = sameRate ? n : (juce::int64) std::floor ((double) n * targetRate / fileRate);

        const auto bytes = clipBytes (std::max (m, (juce::int64) 1));
        if (bytes > budget->maxClip() || m > INT_MAX - chunkFrames)
            return failed (Outcome::tooLong, bytes);
        if (m <= 0)
            return failed (Outcome::unreadable);
        if (! budget->reserve (bytes))
            return failed (Outcome::noRoom, bytes);

        // From here on the reservation belongs to the clip, which gives it back when freed.
        auto owned = std::make_unique<Clip>();
        owned->sampleRate = targetRate;
        owned->setFrames (m);
        auto clip = budgetedClip (std::move (owned), bytes, budget);
        auto& out = const_cast<Clip&> (*clip);

        // Read (and resample) a chunk at a time in floats, then store it compactly.
        const int chunkOut = chunkFrames + 256;
        juce::AudioBuffer<float> chunk (2, chunkOut);
        juce::int64 written = 0;
        const auto keep = [&] (int frames)
        {
            frames = (int) std::min ((juce::int64) frames, m - written);
            out.store (written, chunk.getReadPointer (0), chunk.getReadPointer (1), frames);
            written += frames;
        };

        if (sameRate)
        {
            for (juce::int64 at = 0; at < n; at += chunkFrames)
            {
                if (stopNow())
                    return failed (Outcome::stopped);
                const int k = (int) std::min ((juce::int64) chunkFrames, n - at);
                reader->read (&chunk, 0, k, at, true, true);
                keep (k);
            }
        }
        else
        {
            Resampler resampler (fileRate, targetRate);
            if (! resampler.ready())
                return failed (Outcome::unreadable);

            // When the rate goes up, smaller reads, so that what one read gives fits the chunk.
            const int readFrames = std::max (256, (int) (chunkFrames * std::min (1.0, fileRate / targetRate)) - 256);
            ChunkQueue queue (readFrames);
            bool stopped = false;   // written before the end of the song is handed over

            // This thread reads; the helper resamples and stores, and alone touches the clip.
            std::thread resampling ([&]
            {
                for (;;)
                {
                    const auto [read, k] = queue.next();
                    if (read == nullptr)
                        break;
                    keep (resampler.convert (read, k, chunk, (int) std::min ((juce::int64) chunkOut, m - written)));
                    queue.done (read);
                }
                // The filter's last samples; whatever is still missing at the end stays silent.
                while (! stopped && written < m)
                {
                    const int made = resampler.convert (nullptr, 0, chunk, (int) std::min ((juce::int64) chunkOut, m - written));
                    if (made <= 0)
                        break;
                    keep (made);
                }
            });

            for (juce::int64 at = 0; at < n; at += readFrames)
            {
                if (stopNow())
                {
                    stopped = true;
                    break;
                }
                const int k = (int) std::min ((juce::int64) readFrames, n - at);
                auto* read = queue.take();
                reader->read (read, 0, k, at, true, true);
                queue.put (read, k);
            }
            queue.put (nullptr, 0);
            resampling.join();

            if (stopped)
                return failed (Outcome::stopped);
        }

        DecodedSong result;
        result.outcome = Outcome::decoded;
        result.clip = std::move (clip);
        result.bytes = bytes;
        return result;
    }
}
