#pragma once

#include "platform/FrameGrade.h"
#include "platform/Platform.h"
#include "platform/VideoFeed.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;

namespace GM::Platform
{
    /** A video player on GStreamer: playbin decodes the file and plays its
        sound on the default output (silently where there is none); its
        pictures are turned upright, made RGB and graded on the streaming
        thread, then handed to the feed. The bus is read on the message thread
        by a short timer: the end, looping, errors (which end the video as its
        end would, never to play again) and seeks asked for before the first
        frame was ready. */
    class GstVideoPlayer final : public VideoPlayer,
                                 public FeedsVideo,
                                 private juce::Timer
    {
    public:
        /** A player paused at the start, or null when GStreamer cannot make
            the pipeline (the file itself is not read yet). */
        static std::unique_ptr<GstVideoPlayer> open (const juce::File& file);

        ~GstVideoPlayer() override;

        void play() override;
        void pause() override;
        void restart() override;
        void seek (double seconds) override;
        double position() const override;
        bool ended() const override;
        bool failed() const override { return error.isNotEmpty(); }
        void setLoop (bool loop) override;
        void setVolume (float volume) override;
        void setGrade (const VideoGrade& grade) override;
        juce::Image frame (int maxWidth) override;

        std::shared_ptr<VideoFeed> feed() override;

        /** The sound's volume and mute as the pipeline has them. */
        double volume() const;
        bool muted() const;

        /** Whether play() was the last word (and the end has not come), and whether it loops. */
        bool isPlaying() const { return playing; }
        bool isLooping() const { return loop; }

        /** Frames handed out, and frames the pipeline's elements dropped for
            being late, as they report them. */
        struct Counts
        {
            std::uint64_t shown = 0, dropped = 0;
        };
        Counts counts() const;

        /** What the pipeline said when it stopped on an error; empty while it has not. */
        juce::String errorText() const { return error; }

        /** How many times the sound server was asked whether it answers: once a run. */
        static int soundServerProbes();

        /** Reads what the pipeline has said since the last look (the timer does this). */
        void poll();

        /** What the streaming thread works with; shared with its callbacks. */
        struct Stream;

    private:
        GstVideoPlayer (GstElement* pipeline, GstElement* sink);
        void timerCallback() override;
        void seekTo (double seconds);

        GstElement* pipeline = nullptr;         // playbin, owned
        GstElement* sink = nullptr;             // the frames' sink inside it, a reference of our own
        GstBus* bus = nullptr;
        std::unique_ptr<Stream> stream;
        bool loop = false;
        bool playing = false;                   // asked to play and not at the end
        std::atomic<bool> atEnd { false };
        juce::String error;                     // the first error the pipeline posted; it ends playback for good
        bool prerolled = false;                 // the first preroll is done: seeks can go through
        double pendingSeek = -1;                // a seek waiting for the preroll; -1 for none
        juce::Image lastFrame;                  // the last frame handed out
        std::uint64_t lastSerial = 0;
        int lastWidth = -1;
        std::map<const void*, std::uint64_t> droppedBy;   // late frames dropped, by element
    };
}
