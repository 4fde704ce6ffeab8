#include "platform/Platform.h"
#include "platform/FfmpegInput.h"
#include "platform/LoadFailure.h"
#include "platform/Stopping.h"

extern "C"
{
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstring>

// A video's length and its first frame, upright and opaque, through FFmpeg.
// Files come from outside: no frame larger than maxFramePixels is decoded
// (FFmpeg's decoders refuse it), and the poster is made no larger than
// maxPosterPixels, so one file holds at most a few hundred MiB of pixels.

namespace GM::Platform
{
    namespace
    {
        using namespace Ffmpeg;

        constexpr juce::int64 maxFramePixels = 8192LL * 4608;     // 8K and a little more
        constexpr juce::int64 maxPosterPixels = maxFramePixels;
        constexpr int maxPacketsBeforeFrame = 4096;
        constexpr int maxOtherPackets = 100000;
        constexpr int maxStreams = 16;

        /** The video track: the default one, else the first, never a cover picture. */
        AVStream* findVideoStream (AVFormatContext& format)
        {
            AVStream* found = nullptr;
            for (unsigned i = 0; i < format.nb_streams; ++i)
            {
                auto* stream = format.streams[i];
                if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO
                    || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0)
                    continue;
                if (found == nullptr || ((stream->disposition & AV_DISPOSITION_DEFAULT) != 0
                                         && (found->disposition & AV_DISPOSITION_DEFAULT) == 0))
                    found = stream;
            }
            return found;
        }

        /** The whole file's length: the container's, else that of its longest track. */
        double durationOf (const AVFormatContext& format)
        {
            double seconds = 0;
            if (format.duration > 0)
                seconds = (double) format.duration / AV_TIME_BASE;
            else
                for (unsigned i = 0; i < format.nb_streams; ++i)
                    if (const auto* stream = format.streams[i]; stream->duration > 0)
                        seconds = std::max (seconds, (double) stream->duration * av_q2d (stream->time_base));
            return std::isfinite (seconds) && seconds > 0 ? seconds : 0.0;
        }

        /** How many quarter turns clockwise the track asks for on display. */
        int quarterTurns (const AVStream& stream)
        {
            double degrees = 0;
            size_t size = 0;
            if (auto* matrix = av_stream_get_side_data (&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
                matrix != nullptr && size >= 9 * sizeof (int32_t))
                degrees = -av_display_rotation_get (reinterpret_cast<const int32_t*> (matrix));
            else if (auto* tag = av_dict_get (stream.metadata, "rotate", nullptr, 0))
                degrees = juce::String (tag->value).getDoubleValue();

            if (! std::isfinite (degrees) || std::abs (degrees) > 1.0e6)
                return 0;
            const auto turns = (long) std::lround (degrees / 90.0);
            return (int) (((turns % 4) + 4) % 4);
        }

        /** Reads the start of the streams to learn what they hold; decoding a frame
            of each if needed, on one thread and with the poster's size limit. */
        bool findStreamInfo (AVFormatContext& format)
        {
            std::vector<AVDictionary*> options (format.nb_streams, nullptr);
            for (auto& option : options)
            {
                av_dict_set (&option, "threads", "1", 0);
                av_dict_set_int (&option, "max_pixels", maxFramePixels, 0);
            }
            const int found = avformat_find_stream_info (&format, options.data());
            for (auto& option : options)
                av_dict_free (&option);
            return found >= 0;
        }

        /** Decodes frames from the start until the first picture comes. */
        Frame decodeFirstFrame (AVFormatContext& format, AVStream& stream)
        {
            const AVCodec* codec = avcodec_find_decoder (stream.codecpar->codec_id);
            if (codec == nullptr)
                return {};
            CodecContext decoder (avcodec_alloc_context3 (codec));
            Frame frame (av_frame_alloc());
            Packet packet (av_packet_alloc());
            if (decoder == nullptr || frame == nullptr || packet == nullptr
                || avcodec_parameters_to_context (decoder.get(), stream.codecpar) < 0)
                return {};
            decoder->pkt_timebase = stream.time_base;
            decoder->max_pixels = maxFramePixels;
            decoder->thread_count = 1;   // one frame in flight, not one per core
            if (avcodec_open2 (decoder.get(), codec, nullptr) < 0)
                return {};

            for (int packets = 0, others = 0; packets < maxPacketsBeforeFrame && others < maxOtherPackets;)
            {
                if (stopping())
                    return {};

                if (avcodec_receive_frame (decoder.get(), frame.get()) == 0)
                    return frame;

                if (av_read_frame (&format, packet.get()) < 0)
                {
                    avcodec_send_packet (decoder.get(), nullptr);
                    if (avcodec_receive_frame (decoder.get(), frame.get()) == 0)
                        return frame;
                    return {};
                }
                if (packet->stream_index == stream.index)
                {
                    avcodec_send_packet (decoder.get(), packet.get());   // a broken packet is passed over
                    ++packets;
                }
                else
                {
                    ++others;   // a stream that turned up after the others were set aside
                }
                av_packet_unref (packet.get());
            }
            return {};
        }

        /** The frame's size on screen, with its pixel aspect, no larger than maxPosterPixels. */
        juce::Point<int> displaySize (const AVFrame& frame, AVRational aspect)
        {
            double w = frame.width, h = frame.height;
            if (aspect.num > 0 && aspect.den > 0)
            {
                const double ratio = av_q2d (aspect);
                if (ratio > 1.0 && ratio <= 10.0)
                    w *= ratio;
                else if (ratio < 1.0 && ratio >= 0.1)
                    h /= ratio;
            }
            const double pixels = w * h;
            if (pixels > (double) maxPosterPixels)
            {
                const double shrink = std::sqrt ((double) maxPosterPixels / pixels);
                w *= shrink;
                h *= shrink;
            }
            return { std::max (1, (int) std::lround (w)), std::max (1, (int) std::lround (h)) };
        }

        int colourMatrix (const AVFrame& frame)
        {
            switch (frame.colorspace)
            {
                case AVCOL_SPC_BT709:       return SWS_CS_ITU709;
                case AVCOL_SPC_FCC:         return SWS_CS_FCC;
                case AVCOL_SPC_SMPTE240M:   return SWS_CS_SMPTE240M;
                case AVCOL_SPC_BT2020_NCL:
                case AVCOL_SPC_BT2020_CL:   return SWS_CS_BT2020;
                case AVCOL_SPC_BT470BG:
                case AVCOL_SPC_SMPTE170M:   return SWS_CS_ITU601;
                default:                    return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
            }
        }

        /** The frame as opaque RGB at its display size, turned clockwise by quarter turns. */
        juce::Image makePoster (const AVFrame& frame, AVRational aspect, int turns)
        {
            if (frame.width <= 0 || frame.height <= 0
                || av_pix_fmt_desc_get ((AVPixelFormat) frame.format) == nullptr)
                return {};
            const auto size = displaySize (frame, aspect);

            Scaler scaler (sws_getContext (frame.width, frame.height, (AVPixelFormat) frame.format,
                                           size.x, size.y, AV_PIX_FMT_BGR24,
                                           SWS_BICUBIC | SWS_FULL_CHR_H_INT,
                                           nullptr, nullptr, nullptr));
            if (scaler == nullptr)
                return {};
            const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
            const int* coefficients = sws_getCoefficients (colourMatrix (frame));
            sws_setColorspaceDetails (scaler.get(), coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);

            uint8_t* pixels[4] = {};
            int strides[4] = {};
            if (av_image_alloc (pixels, strides, size.x, size.y, AV_PIX_FMT_BGR24, 32) < 0)
                return {};
            std::unique_ptr<uint8_t, decltype (&av_free)> owned (pixels[0], &av_free);
            if (sws_scale (scaler.get(), frame.data, frame.linesize, 0, frame.height, pixels, strides) != size.y)
                return {};

            const bool across = (turns % 2) != 0;
            juce::Image poster (juce::Image::RGB, across ? size.y : size.x, across ? size.x : size.y, false,
                                juce::SoftwareImageType());
            juce::Image::BitmapData out (poster, juce::Image::BitmapData::writeOnly);
            const auto rowBytes = (size_t) size.x * 3;

            // Source row y lands as row y, as column (h - 1 - y), upside down, or as column y.
            for (int y = 0; y < size.y; ++y)
            {
                const auto* source = pixels[0] + (size_t) y * (size_t) strides[0];
                if (turns == 0 && out.pixelStride == 3)
                {
                    std::memcpy (out.getLinePointer (y), source, rowBytes);
                    continue;
                }
                for (int x = 0; x < size.x; ++x, source += 3)
                {
                    juce::uint8* dest = nullptr;
                    if (turns == 0)
                        dest = out.getPixelPointer (x, y);
                    else if (turns == 1)
                        dest = out.getPixelPointer (size.y - 1 - y, x);
                    else if (turns == 2)
                        dest = out.getPixelPointer (size.x - 1 - x, size.y - 1 - y);
                    else
                        dest = out.getPixelPointer (y, size.x - 1 - x);
                    dest[0] = source[0];
                    dest[1] = source[1];
                    dest[2] = source[2];
                }
            }
            return poster;
        }
    }

    static VideoInfo videoOf (const juce::File& file)
    {
        VideoInfo info;
        if (! file.existsAsFile())
            return info;
        juce::FileInputStream in (file);
        if (in.failedToOpen())
            return info;
        auto media = Input::open (in, videoContainers, maxStreams);
        if (media == nullptr)
            return info;
        auto& format = *media->context();

        // Containers whose header gives the video track, its size and the length
        // need no search through the streams, which for H.264 means decoding
        // several frames of every video stream.
        auto* stream = findVideoStream (format);
        const bool described = (format.ctx_flags & AVFMTCTX_NOHEADER) == 0 && stream != nullptr
                            && stream->codecpar->width > 0 && stream->codecpar->height > 0
                            && durationOf (format) > 0;
        if (! described && ! findStreamInfo (format))
            return info;

        stream = findVideoStream (format);
        if (stream == nullptr)
            return info;
        for (unsigned i = 0; i < format.nb_streams; ++i)
            if (format.streams[i] != stream)
                format.streams[i]->discard = AVDISCARD_ALL;

        info.duration = durationOf (format);
        if (auto frame = decodeFirstFrame (format, *stream))
            info.poster = makePoster (*frame, av_guess_sample_aspect_ratio (&format, stream, frame.get()),
                                      quarterTurns (*stream));
        if (stopping())
            return {};
        info.ok = info.duration > 0 && info.poster.isValid();
        return info;
    }

    VideoInfo openVideo (const juce::File& file, const StopCheck& stop)
    {
        const StopScope scope (stop);
        return nothingOnThrow ([&] { return videoOf (file); });
    }
}
