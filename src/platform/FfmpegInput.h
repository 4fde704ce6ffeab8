#pragma once

#include <juce_core/juce_core.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

// FFmpeg's demuxers over a JUCE stream, for the song reader and the video
// probe. Files come from outside: only the containers a caller names may open
// them, and no demuxer may open a second file or a URL that a file names.

namespace GM::Platform::Ffmpeg
{
    struct CodecContextDeleter { void operator() (AVCodecContext* c) const { avcodec_free_context (&c); } };
    struct FrameDeleter        { void operator() (AVFrame* f) const { av_frame_free (&f); } };
    struct PacketDeleter       { void operator() (AVPacket* p) const { av_packet_free (&p); } };
    struct ResamplerDeleter    { void operator() (SwrContext* s) const { swr_free (&s); } };
    struct ScalerDeleter       { void operator() (SwsContext* s) const { sws_freeContext (s); } };

    using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
    using Frame        = std::unique_ptr<AVFrame, FrameDeleter>;
    using Packet       = std::unique_ptr<AVPacket, PacketDeleter>;
    using Resampler    = std::unique_ptr<SwrContext, ResamplerDeleter>;
    using Scaler       = std::unique_ptr<SwsContext, ScalerDeleter>;

    /** The demuxers for songs: MP4/M4A (AAC, ALAC), raw AAC, MP3, WAV, AIFF/AIFC, FLAC, Ogg and CAF. */
    extern const char* const songContainers;

    /** The demuxers for the video files the program takes. */
    extern const char* const videoContainers;

    /** An opened container read through a JUCE stream; the stream must outlive it. */
    class Input
    {
    public:
        /** The container in the stream from its current position, when one of
            `containers` (a comma list of demuxer names) recognises it and reads
            its header; null otherwise. */
        static std::unique_ptr<Input> open (juce::InputStream& stream, const char* containers, int maxStreams);

        ~Input();
        Input (const Input&) = delete;
        Input& operator= (const Input&) = delete;

        AVFormatContext* context() const { return format; }

        /** True when the demuxer is one of the comma list's names. */
        bool isContainer (const char* names) const;

        /** The stream and where the container starts in it. */
        struct Source
        {
            juce::InputStream& stream;
            juce::int64 base;
        };

    private:
        explicit Input (juce::InputStream& stream) : source { stream, stream.getPosition() } {}

        Source source;
        AVIOContext* io = nullptr;
        AVFormatContext* format = nullptr;
    };

    /** Silences FFmpeg's own messages about broken files; once per process. */
    void quietLogs();
}
