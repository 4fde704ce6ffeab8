#include "platform/FfmpegInput.h"
#include "platform/Stopping.h"

extern "C"
{
#include <libavutil/avstring.h>
#include <libavutil/log.h>
}

#include <limits>

namespace GM::Platform::Ffmpeg
{
    // Demuxer names as FFmpeg spells them; "mov" covers mov, mp4, m4a, m4v, 3gp and 3g2.
    const char* const songContainers = "mov,aac,mp3,wav,w64,aiff,flac,ogg,caf";
    const char* const videoContainers = "mov,mpegts,avi,matroska,webm,mpeg,mpegvideo,asf,flv,mxf,dv";

    namespace
    {
        constexpr int ioBufferSize = 64 * 1024;

        int readStream (void* opaque, uint8_t* buffer, int size)
        {
            // A load that is asked to stop ends here, wherever FFmpeg is in it.
            if (stopping())
                return AVERROR_EXIT;

            auto& source = *static_cast<Input::Source*> (opaque);
            const int got = source.stream.read (buffer, size);
            return got > 0 ? got : AVERROR_EOF;
        }

        // Offsets count from where the stream stood when it was opened.
        int64_t seekStream (void* opaque, int64_t offset, int whence)
        {
            auto& source = *static_cast<Input::Source*> (opaque);
            auto& stream = source.stream;
            const auto total = stream.getTotalLength();
            const auto length = total >= source.base ? total - source.base : -1;
            whence &= ~AVSEEK_FORCE;

            if (whence == AVSEEK_SIZE)
                return length >= 0 ? length : AVERROR (ENOSYS);

            int64_t target = 0;
            if (whence == SEEK_SET)
                target = offset;
            else if (whence == SEEK_CUR)
                target = stream.getPosition() - source.base + offset;
            else if (whence == SEEK_END && length >= 0)
                target = length + offset;
            else
                return AVERROR (EINVAL);

            if (target < 0 || target > std::numeric_limits<int64_t>::max() - source.base
                || ! stream.setPosition (source.base + target))
                return AVERROR (EIO);
            return stream.getPosition() - source.base;
        }

        // A container may name other files or URLs (playlists, references);
        // nothing but the file itself is ever read.
        int refuseNestedOpen (AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
        {
            return AVERROR (EPERM);
        }
    }

    void quietLogs()
    {
        static const bool quiet = [] { av_log_set_level (AV_LOG_FATAL); return true; }();
        juce::ignoreUnused (quiet);
    }

    std::unique_ptr<Input> Input::open (juce::InputStream& stream, const char* containers, int maxStreams)
    {
        quietLogs();
        std::unique_ptr<Input> input (new Input (stream));

        auto* buffer = static_cast<unsigned char*> (av_malloc (ioBufferSize));
        if (buffer == nullptr)
            return {};
        input->io = avio_alloc_context (buffer, ioBufferSize, 0, &input->source, readStream, nullptr, seekStream);
        if (input->io == nullptr)
        {
            av_free (buffer);
            return {};
        }

        AVFormatContext* format = avformat_alloc_context();
        if (format == nullptr)
            return {};
        format->pb = input->io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->io_open = refuseNestedOpen;
        format->protocol_whitelist = av_strdup ("none");   // handed on to any inner demuxer
        format->max_streams = maxStreams;
        format->format_whitelist = av_strdup (containers);

        // On failure FFmpeg frees the context itself (but not our I/O).
        if (avformat_open_input (&format, nullptr, nullptr, nullptr) < 0)
            return {};

        input->format = format;
        return input;
    }

    Input::~Input()
    {
        if (format != nullptr)
            avformat_close_input (&format);
        if (io != nullptr)
        {
            av_freep (&io->buffer);
            avio_context_free (&io);
        }
    }

    bool Input::isContainer (const char* names) const
    {
        return format != nullptr && format->iformat != nullptr
            && av_match_list (format->iformat->name, names, ',') > 0;
    }
}
