#include "platform/FfmpegAudioFormat.h"
#include "platform/FfmpegInput.h"

extern "C"
{
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <limits>

// Songs decode through FFmpeg: the demuxer and decoder give frames in the
// codec's own sample format, which the resampler turns into planar float at
// the rate of the first frame. A reader keeps one decoded frame and knows the
// file position of its first sample; reads inside or just after it continue
// decoding, reads elsewhere seek back a little and decode forward to the exact
// sample, which also lets the decoder's overlap settle before the wanted audio.

namespace GM::Platform
{
    namespace
    {
        using namespace Ffmpeg;

        constexpr int maxChannels = 32;
        constexpr int maxSampleRate = 1'000'000;
        constexpr int maxFrameSamples = 1 << 18;
        constexpr juce::int64 prerollSamples = 8192;
        constexpr int seekAttempts = 4;              // the last one starts again from the beginning
        constexpr int stalledPacketLimit = 10000;    // packets that move nowhere in the file
        constexpr juce::int64 maxPosition = 1LL << 50;   // samples: far beyond any song, far from overflow

        // How long a song is. MP4 and the PCM containers say it exactly. Raw MP3 and
        // AAC only guess it, or count the encoder's delay and padding in: their
        // packets are counted, less what the decoder is told to drop. Ogg and CAF
        // count the delay or whole packets in: the end is found by decoding the
        // last seconds.
        constexpr const char* countedContainers = "mp3,aac";
        constexpr const char* tailMeasuredContainers = "ogg,caf";

        class FfmpegReader final : public juce::AudioFormatReader
        {
        public:
            explicit FfmpegReader (juce::InputStream* in) : AudioFormatReader (in, "FFmpeg audio file") {}

            ~FfmpegReader() override
            {
                av_channel_layout_uninit (&outLayout);
                av_channel_layout_uninit (&inLayout);
            }

            /** Keeps the stream out of the reader's hands, for a failed opening that must not delete it. */
            void releaseStream() { input = nullptr; }

            bool open()
            {
                if (input == nullptr)
                    return false;
                base = input->getPosition();
                frame.reset (av_frame_alloc());
                packet.reset (av_packet_alloc());
                if (frame == nullptr || packet == nullptr || ! start())
                    return false;

                auto* format = media->context();
                Count count;
                bool counted = false;
                if (media->isContainer (countedContainers)
                    || (stream->duration <= 0 && format->duration <= 0)
                    || format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
                {
                    counted = countPackets (count);
                    if (! start())
                        return false;
                    format = media->context();
                }

                // The first frame settles the rate, the channels and where sample 0 lies.
                if (! decodeNext() || sampleRate <= 0)
                    return false;

                const AVRational perSample { 1, (int) sampleRate };
                juce::int64 length = 0;
                if (counted)
                    length = av_rescale_q (count.ticks, stream->time_base, perSample);
                else if (stream->duration > 0)
                    length = av_rescale_q (stream->duration, stream->time_base, perSample);
                else if (format->duration > 0)
                    length = av_rescale_q (format->duration, AV_TIME_BASE_Q, perSample);
                if (length <= 0 || length > maxPosition)
                    return false;
                lengthInSamples = length - std::min (length, count.skipped);
                if (media->isContainer (tailMeasuredContainers))
                    measureEnd();
                return lengthInSamples > 0;
            }

            bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                              juce::int64 startSampleInFile, int numSamples) override
            {
                clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                                   startSampleInFile, numSamples, lengthInSamples);
                auto at = startSampleInFile;
                auto offset = startOffsetInDestBuffer;
                int attempts = 0;
                bool seeked = false;

                while (numSamples > 0)
                {
                    const auto end = decodedStart + decodedCount;
                    if (positionKnown && at >= decodedStart && at < end)
                    {
                        const auto from = (int) (at - decodedStart);
                        const auto n = (int) std::min<juce::int64> (numSamples, end - at);
                        copyOut (destChannels, numDestChannels, offset, from, n);
                        at += n;
                        offset += n;
                        numSamples -= n;
                        continue;
                    }

                    // Just ahead: decode on. Elsewhere: seek before it (further back each
                    // time the demuxer lands too late) and decode forward to it.
                    const bool forward = positionKnown
                                           ? at >= end && (seeked || at - end <= forwardLimit())
                                           : seeked;
                    if (! forward)
                    {
                        if (attempts >= seekAttempts || ! seekBefore (at, attempts))
                            break;
                        ++attempts;
                        seeked = true;
                    }
                    if (! decodeNext())
                        break;
                }

                if (numSamples > 0)
                    for (int c = 0; c < numDestChannels; ++c)
                        if (destChannels[c] != nullptr)
                            juce::zeromem (destChannels[c] + offset, sizeof (float) * (size_t) numSamples);
                return true;
            }

        private:
            struct Count
            {
                juce::int64 ticks = 0;      // packet durations, in the stream's time base
                juce::int64 skipped = 0;    // samples the decoder drops at the start and the end
            };

            juce::int64 forwardLimit() const { return std::max<juce::int64> (2 * prerollSamples, (juce::int64) sampleRate * 2); }

            /** Reads every packet of the stream once, without decoding. */
            bool countPackets (Count& count)
            {
                auto* format = media->context();
                constexpr juce::int64 limit = std::numeric_limits<juce::int64>::max() / 4;
                bool whole = true;
                while (av_read_frame (format, packet.get()) >= 0)
                {
                    if (packet->stream_index == stream->index)
                    {
                        if (packet->duration > 0 && packet->duration < limit - count.ticks)
                            count.ticks += packet->duration;
                        else
                            whole = false;

                        size_t size = 0;
                        if (auto* skip = av_packet_get_side_data (packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                            skip != nullptr && size >= 8 && count.skipped < maxPosition)
                            count.skipped += (juce::int64) AV_RL32 (skip) + (juce::int64) AV_RL32 (skip + 4);
                    }
                    av_packet_unref (packet.get());
                }
                return whole && count.ticks > 0;
            }

            /** Decodes the last seconds: the end of the last frame is the length. */
            void measureEnd()
            {
                if (! timedSeeks || originPts == AV_NOPTS_VALUE)
                    return;
                const auto from = std::max<juce::int64> (0, lengthInSamples - 2 * (juce::int64) sampleRate);
                const auto ticks = av_rescale_q (from, AVRational { 1, (int) sampleRate }, stream->time_base);
                juce::int64 timestamp = 0;
                if (__builtin_add_overflow (originPts, ticks, &timestamp)
                    || av_seek_frame (media->context(), stream->index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
                    return;
                forgetDecoded();
                juce::int64 end = -1;
                while (decodeNext())
                    end = decodedStart + decodedCount;
                if (end > 0)
                    lengthInSamples = end;
            }

            /** Opens the container from its start with a fresh decoder: the next
                frame decoded is sample 0, exactly as when the reader was made. */
            bool start()
            {
                decoder.reset();
                media.reset();
                stream = nullptr;
                forgetDecoded();
                if (! input->setPosition (base))
                    return false;
                media = Input::open (*input, songContainers, 16);
                if (media == nullptr)
                    return false;

                auto* format = media->context();
                if (avformat_find_stream_info (format, nullptr) < 0)
                    return false;
                const AVCodec* codec = nullptr;
                const int index = av_find_best_stream (format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
                if (index < 0 || codec == nullptr)
                    return false;
                stream = format->streams[index];
                for (unsigned i = 0; i < format->nb_streams; ++i)
                    if ((int) i != index)
                        format->streams[i]->discard = AVDISCARD_ALL;

                decoder.reset (avcodec_alloc_context3 (codec));
                if (decoder == nullptr || avcodec_parameters_to_context (decoder.get(), stream->codecpar) < 0)
                    return false;
                decoder->pkt_timebase = stream->time_base;
                decoder->thread_count = 1;
                if (avcodec_open2 (decoder.get(), codec, nullptr) < 0)
                    return false;

                // The WAV and AIFF demuxers time blocks of ADPCM and the like from the
                // byte rate, which drifts; such files are decoded from the start instead.
                const auto id = stream->codecpar->codec_id;
                const bool pcm = id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
                timedSeeks = pcm || ! media->isContainer ("wav,w64,aiff");

                if (started && originPts == AV_NOPTS_VALUE)
                    positionKnown = true;   // a stream without times is counted from its start
                return true;
            }

            void forgetDecoded()
            {
                if (decoder != nullptr)
                    avcodec_flush_buffers (decoder.get());
                resampler.reset();
                draining = false;
                positionKnown = false;
                decodedStart = 0;
                decodedCount = 0;
            }

            /** False once the container could not be opened again. */
            bool ready() const { return media != nullptr && stream != nullptr && decoder != nullptr; }

            /** Goes to a point a little before the target; the last attempt starts again. */
            bool seekBefore (juce::int64 target, int attempt)
            {
                if (ready() && timedSeeks && attempt < seekAttempts - 1 && originPts != AV_NOPTS_VALUE)
                {
                    // Before sample 0 when the target is near it: the decoder then sees the
                    // encoder's delay again, as it did from the start.
                    const auto at = target - (prerollSamples << (2 * attempt));
                    const auto ticks = av_rescale_q (at, AVRational { 1, (int) sampleRate }, stream->time_base);
                    juce::int64 timestamp = 0;
                    if (! __builtin_add_overflow (originPts, ticks, &timestamp)
                        && av_seek_frame (media->context(), stream->index, timestamp, AVSEEK_FLAG_BACKWARD) >= 0)
                    {
                        forgetDecoded();
                        return true;
                    }
                }
                return start();
            }

            /** Decodes the next frame into `decoded`; false at the end or when lost. */
            bool decodeNext()
            {
                if (! ready())
                    return false;
                auto* format = media->context();
                int failures = 0;
                int stalled = 0;
                auto lastPosition = avio_tell (format->pb);

                for (;;)
                {
                    const int received = avcodec_receive_frame (decoder.get(), frame.get());
                    if (received == 0)
                    {
                        const auto taken = takeFrame();
                        av_frame_unref (frame.get());
                        if (taken == Taken::frame)
                            return true;
                        if (taken == Taken::lost)
                            return false;
                        continue;
                    }
                    if (received == AVERROR_EOF || draining)
                        return false;
                    if (received != AVERROR (EAGAIN) && ++failures > 100)
                        return false;

                    if (av_read_frame (format, packet.get()) < 0)
                    {
                        draining = true;
                        avcodec_send_packet (decoder.get(), nullptr);
                        continue;
                    }

                    const auto position = avio_tell (format->pb);
                    stalled = position == lastPosition ? stalled + 1 : 0;
                    lastPosition = position;
                    if (stalled > stalledPacketLimit)
                    {
                        av_packet_unref (packet.get());
                        return false;
                    }

                    if (packet->stream_index == stream->index)
                        avcodec_send_packet (decoder.get(), packet.get());   // a broken packet is passed over
                    av_packet_unref (packet.get());
                }
            }

            enum class Taken { frame, skipped, lost };

            Taken takeFrame()
            {
                const auto& f = *frame;
                const int channels = f.ch_layout.nb_channels;
                if (f.nb_samples <= 0 || f.sample_rate <= 0 || f.sample_rate > maxSampleRate
                    || channels <= 0 || channels > maxChannels)
                    return Taken::skipped;

                const bool first = ! started;
                if (first)
                {
                    if (! chooseOutput (f))
                        return Taken::lost;
                    started = true;
                }
                if (! prepareResampler (f))
                    return Taken::skipped;

                const int capacity = swr_get_out_samples (resampler.get(), f.nb_samples);
                if (capacity <= 0 || capacity > maxFrameSamples)
                    return Taken::skipped;
                decoded.setSize ((int) numChannels, capacity, false, false, true);
                uint8_t* planes[maxChannels] = {};
                for (int c = 0; c < (int) numChannels; ++c)
                    planes[c] = reinterpret_cast<uint8_t*> (decoded.getWritePointer (c));
                const int made = swr_convert (resampler.get(), planes, capacity,
                                              const_cast<const uint8_t**> (f.extended_data), f.nb_samples);
                if (made <= 0)
                    return Taken::skipped;

                if (positionKnown)
                {
                    decodedStart += decodedCount;
                }
                else
                {
                    const auto pts = f.pts != AV_NOPTS_VALUE ? f.pts : f.best_effort_timestamp;
                    if (first)
                    {
                        originPts = pts;
                        decodedStart = 0;
                    }
                    else
                    {
                        juce::int64 ticks = 0;
                        if (pts == AV_NOPTS_VALUE || originPts == AV_NOPTS_VALUE
                            || __builtin_sub_overflow (pts, originPts, &ticks))
                            return Taken::lost;
                        decodedStart = av_rescale_q_rnd (ticks, stream->time_base, AVRational { 1, (int) sampleRate },
                                                         (AVRounding) (AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
                    }
                    positionKnown = true;
                }
                if (decodedStart < -maxPosition || decodedStart > maxPosition)
                    return Taken::lost;
                decodedCount = made;
                return Taken::frame;
            }

            /** The reader's rate and channels are those of the first frame. */
            bool chooseOutput (const AVFrame& f)
            {
                if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default (&outLayout, f.ch_layout.nb_channels);
                else if (av_channel_layout_copy (&outLayout, &f.ch_layout) < 0)
                    return false;
                sampleRate = f.sample_rate;
                numChannels = (unsigned int) f.ch_layout.nb_channels;
                bitsPerSample = 32;
                usesFloatingPointData = true;
                return true;
            }

            bool prepareResampler (const AVFrame& f)
            {
                if (resampler != nullptr && f.format == inFormat && f.sample_rate == inRate
                    && av_channel_layout_compare (&f.ch_layout, &inLayout) == 0)
                    return true;

                resampler.reset();
                av_channel_layout_uninit (&inLayout);
                AVChannelLayout in {};
                if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default (&in, f.ch_layout.nb_channels);
                else if (av_channel_layout_copy (&in, &f.ch_layout) < 0)
                    return false;

                SwrContext* made = nullptr;
                const int result = swr_alloc_set_opts2 (&made, &outLayout, AV_SAMPLE_FMT_FLTP, (int) sampleRate,
                                                        &in, (AVSampleFormat) f.format, f.sample_rate, 0, nullptr);
                av_channel_layout_uninit (&in);
                Resampler owned (made);
                if (result < 0 || made == nullptr || swr_init (made) < 0
                    || av_channel_layout_copy (&inLayout, &f.ch_layout) < 0)
                    return false;

                resampler = std::move (owned);
                inFormat = f.format;
                inRate = f.sample_rate;
                return true;
            }

            void copyOut (int* const* destChannels, int numDestChannels, int offset, int from, int n) const
            {
                for (int c = 0; c < numDestChannels; ++c)
                {
                    if (destChannels[c] == nullptr)
                        continue;
                    auto* dest = reinterpret_cast<float*> (destChannels[c]) + offset;
                    if (c < (int) numChannels)
                        juce::FloatVectorOperations::copy (dest, decoded.getReadPointer (c, from), n);
                    else
                        juce::FloatVectorOperations::clear (dest, n);
                }
            }

            std::unique_ptr<Input> media;
            AVStream* stream = nullptr;
            CodecContext decoder;
            Resampler resampler;
            Frame frame;
            Packet packet;
            AVChannelLayout outLayout {};
            AVChannelLayout inLayout {};
            int inFormat = -1;
            int inRate = 0;

            juce::AudioBuffer<float> decoded;
            juce::int64 decodedStart = 0;   // file sample of decoded's first sample
            int decodedCount = 0;
            bool positionKnown = false;
            bool started = false;
            bool draining = false;
            bool timedSeeks = true;
            juce::int64 base = 0;                     // where the container starts in the stream
            juce::int64 originPts = AV_NOPTS_VALUE;   // time of sample 0
        };
    }

    FfmpegAudioFormat::FfmpegAudioFormat()
        : AudioFormat ("FFmpeg audio file",
                       juce::StringArray { ".mp3", ".m4a", ".aac", ".alac", ".caf", ".aifc", ".wave",
                                           ".wav", ".aif", ".aiff", ".flac", ".ogg" })
    {
    }

    juce::AudioFormatReader* FfmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                                 bool deleteStreamIfOpeningFails)
    {
        if (sourceStream == nullptr)
            return nullptr;
        auto reader = std::make_unique<FfmpegReader> (sourceStream);
        if (reader->open())
            return reader.release();
        if (! deleteStreamIfOpeningFails)
            reader->releaseStream();
        return nullptr;
    }
}
