/*
 * Decodes the first video stream of a picture or animation file into sRGB images, each paired with
 * its delay in seconds. decode opens a session, then feeds packets one at a time to the decoder
 * and drains the finished frames after each; a frame is scaled to the requested size, colour
 * corrected, optionally passed through the caller's finish step and appended. The session holds
 * all FFmpeg state between those steps. Damage or a stop request discards everything, so the
 * caller gets either a full result, up to maxFrames, or an empty one.
 */
#include "platform/ColourProfile.h"
#include "platform/FfmpegPictures.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <optional>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace GM::Platform::Formats::Ffmpeg
{
    namespace
    {
        /** Every FFmpeg object of one decoding, released together. */
        struct Session
        {
            // Every pointer starts null and these calls accept null, so a session that open left
            // half built is released the same way as a full one.
            ~Session()
            {
                sws_freeContext (scaler);
                av_frame_free (&frame);
                av_packet_free (&packet);
                avcodec_free_context (&codec);
                avformat_close_input (&format);
                av_dict_free (&options);
            }

            AVFormatContext* format = nullptr;
            AVCodecContext* codec = nullptr;
            AVPacket* packet = nullptr;
            AVFrame* frame = nullptr;
            SwsContext* scaler = nullptr;
            AVDictionary* options = nullptr;
            int stream = -1;
            // Empty until the first frame is converted; later frames reuse the value, even when
            // that frame carried no profile.
            std::optional<Colour::ToSrgb> toSrgb;   // from the first frame's ICC profile
        };

        /** How the frames' colours become sRGB: the decoder hands a stored ICC profile
            (PNG's iCCP) out with each frame. */
        Colour::ToSrgb colourDescription (const AVFrame& frame)
        {
            const auto* icc = av_frame_get_side_data (&frame, AV_FRAME_DATA_ICC_PROFILE);
            if (icc == nullptr || icc->data == nullptr)
                return {};
            const auto* format = av_pix_fmt_desc_get ((AVPixelFormat) frame.format);
            // Grey formats have one component, or two with alpha, while RGB has at least three.
            // Palette formats hold colours behind their indices, so they take the RGB model
            // whatever their component count.
            const bool grey = format != nullptr && format->nb_components <= 2 && (format->flags & AV_PIX_FMT_FLAG_PAL) == 0;
            return Colour::ToSrgb::fromIcc (icc->data, icc->size, grey ? Colour::Model::grey : Colour::Model::rgb);
        }

        bool open (Session& s, const juce::File& file, const Request& request)
        {
            const AVInputFormat* input = av_find_input_format (request.demuxer);
            if (input == nullptr)
                return false;
            // Stored delays as they are: no frame-rate cap, and 0.1 s where none is stored.
            av_dict_set (&s.options, "max_fps", "0", 0);
            av_dict_set (&s.options, "default_fps", "10", 0);
            // On failure FFmpeg frees the context and nulls the pointer; options it did not use
            // stay in the dictionary for the session to free.
            if (avformat_open_input (&s.format, file.getFullPathName().toRawUTF8(), input, &s.options) < 0)
                return false;

            for (unsigned i = 0; i < s.format->nb_streams; ++i)
                if (s.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                {
                    s.stream = (int) i;
                    break;
                }
            if (s.stream < 0)
                return false;

            const AVCodec* decoder = avcodec_find_decoder (s.format->streams[s.stream]->codecpar->codec_id);
            if (decoder == nullptr || (s.codec = avcodec_alloc_context3 (decoder)) == nullptr
                || avcodec_parameters_to_context (s.codec, s.format->streams[s.stream]->codecpar) < 0)
                return false;
            // Refuses an oversized picture inside the decoder, before its pixels are allocated;
            // convert checks the same limit on each frame.
            s.codec->max_pixels = request.maxDecodePixels;
            s.codec->thread_count = 1;
            // Turns checksum mismatches and minor damage into errors, which drain or the send in
            // decode then see, instead of a patched-up picture.
            s.codec->err_recognition = AV_EF_EXPLODE | AV_EF_CRCCHECK;
            if (avcodec_open2 (s.codec, decoder, nullptr) < 0)
                return false;
            s.packet = av_packet_alloc();
            s.frame = av_frame_alloc();
            return s.packet != nullptr && s.frame != nullptr;
        }

        juce::Image convert (Session& s, const Request& request)
        {
            const int w = s.frame->width, h = s.frame->height;
            // The product is taken in 64 bits, since 50000 x 50000 would overflow an int.
            if (! Pixels::sourceSizeIsSane (w, h) || (std::int64_t) w * h > request.maxDecodePixels)
                return {};
            const auto size = request.sizeFor (w, h);
            // Frames are only ever shrunk or kept at their size; a request to enlarge fails.
            if (size.x <= 0 || size.y <= 0 || size.x > w || size.y > h)
                return {};
            // Reuses the scaler while size and format stay the same, and replaces it when a frame
            // differs.
            s.scaler = sws_getCachedContext (s.scaler, w, h, (AVPixelFormat) s.frame->format,
                                             size.x, size.y, AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr);
            if (s.scaler == nullptr)
                return {};
            const int stride = size.x * 4;
            std::vector<std::uint8_t> rgba ((size_t) stride * (size_t) size.y);
            std::uint8_t* planes[4] = { rgba.data(), nullptr, nullptr, nullptr };
            int strides[4] = { stride, 0, 0, 0 };
            if (sws_scale (s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides) != size.y)
                return {};
            return Pixels::fromRgba (rgba.data(), size.x, size.y, stride, size.x, size.y, request.alpha);
        }

        /** Takes every frame the decoder has ready; false on damage. */
        bool drain (Session& s, const Request& request, Frames& out)
        {
            // Runs until the decoder asks for more input, so that it can accept the next packet.
            // Frames beyond maxFrames are still received and checked, but dropped.
            for (;;)
            {
                const int result = avcodec_receive_frame (s.codec, s.frame);
                if (result == AVERROR (EAGAIN) || result == AVERROR_EOF)
                    return true;
                if (result < 0 || (s.frame->decode_error_flags != 0) || (s.frame->flags & AV_FRAME_FLAG_CORRUPT) != 0)
                    return false;
                if ((int) out.frames.size() < request.maxFrames)
                {
                    auto image = convert (s, request);
                    if (! image.isValid())
                        return false;
                    if (! s.toSrgb.has_value())
                        s.toSrgb = colourDescription (*s.frame);
                    s.toSrgb->apply (image);
                    const auto base = s.format->streams[s.stream]->time_base;
                    out.frames.push_back (request.finish ? request.finish (image) : image);
                    // A duration of 4 in a time base of 1/100 gives 0.04 s; 0.0 means no duration
                    // is known. Pushed together with the image, so both lists share indices.
                    out.delays.push_back (s.frame->pkt_duration > 0 ? (double) s.frame->pkt_duration * av_q2d (base) : 0.0);
                }
                av_frame_unref (s.frame);
            }
        }
    }

    Frames decode (const juce::File& file, const Request& request)
    {
        Session s;
        if (! open (s, file, request))
            return {};

        Frames out;
        while ((int) out.frames.size() < request.maxFrames)
        {
            if (stopping())
                return {};
            const int read = av_read_frame (s.format, s.packet);
            if (read == AVERROR_EOF)
                break;
            if (read < 0 || (s.packet->flags & AV_PKT_FLAG_CORRUPT) != 0)
                return {};
            const bool ours = s.packet->stream_index == s.stream;
            // Packets of other streams count as sent, and the drain after them finds nothing new.
            const int sent = ours ? avcodec_send_packet (s.codec, s.packet) : 0;
            // The decoder keeps its own reference to the data, so the packet can be released
            // before the result is checked.
            av_packet_unref (s.packet);
            if (sent < 0 || ! drain (s, request, out))
                return {};
        }
        // A null packet marks the end of input and releases frames the decoder still holds back;
        // this is skipped once enough frames are in.
        if ((int) out.frames.size() < request.maxFrames)
            if (avcodec_send_packet (s.codec, nullptr) < 0 || ! drain (s, request, out))
                return {};
        return out;
    }
}
