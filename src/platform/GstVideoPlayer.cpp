#include "platform/GstVideoPlayer.h"
#include "platform/FrameShrink.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace GM::Platform
{
    namespace
    {
        bool gstreamerReady()
        {
            static std::once_flag once;
            static bool ready = false;
            std::call_once (once, []
            {
                GError* error = nullptr;
                ready = gst_init_check (nullptr, nullptr, &error);
                if (error != nullptr)
                    g_error_free (error);

                // libdv's decoder writes a line to the console for every DV frame
                // without sound; FFmpeg's decodes the same frames quietly.
                for (const char* noisy : { "dvdec" })
                    if (GstPluginFeature* feature = ready ? gst_registry_lookup_feature (gst_registry_get(), noisy) : nullptr)
                    {
                        gst_plugin_feature_set_rank (feature, GST_RANK_NONE);
                        gst_object_unref (feature);
                    }
            });
            return ready;
        }

        /** True when ALSA lists a sound card; read from /proc, since asking ALSA
            itself on a machine without one fills standard error with complaints. */
        bool alsaHasCard()
        {
            const auto cards = juce::File ("/proc/asound/cards").loadFileAsString();
            return cards.trim().isNotEmpty() && ! cards.containsIgnoreCase ("no soundcards");
        }

        std::atomic<int> serverProbes { 0 };

        enum class Output { server, card, silent };

        /** Which output the players use, found once a run: asking the sound
            server can take a long while where none answers, and every new
            player is made on the message thread while the TV waits. */
        Output chosenOutput()
        {
            static const Output chosen = []
            {
                if (GstElement* server = gst_element_factory_make ("pulsesink", nullptr))
                {
                    ++serverProbes;
                    gst_object_ref_sink (server);
                    const bool answers = gst_element_set_state (server, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
                    gst_element_set_state (server, GST_STATE_NULL);
                    gst_object_unref (server);
                    if (answers)
                        return Output::server;
                }
                return alsaHasCard() ? Output::card : Output::silent;
            }();
            return chosen;
        }

        /** The default sound output: the sound server when one answers, else the
            first ALSA card; where there is neither, a sink that plays silently
            in time, so that the video plays all the same. A reference of the caller's own. */
        GstElement* soundOutput()
        {
            const auto output = chosenOutput();

            if (output == Output::server)
                if (GstElement* server = gst_element_factory_make ("pulsesink", nullptr))
                    return GST_ELEMENT (gst_object_ref_sink (server));

            if (output == Output::card)
                if (GstElement* card = gst_element_factory_make ("alsasink", nullptr))
                    return GST_ELEMENT (gst_object_ref_sink (card));

            GstElement* silent = gst_element_factory_make ("fakesink", nullptr);
            if (silent != nullptr)
                g_object_set (gst_object_ref_sink (silent), "sync", TRUE, nullptr);
            return silent;
        }

        // Turned upright by the file's orientation, square pixels, 3 bytes a
        // pixel in the order JUCE's RGB pictures keep them.
        constexpr const char* videoChain = "videoflip video-direction=auto ! videoconvert n-threads=4 ! videoscale ! "
                                           "video/x-raw,format=BGR,pixel-aspect-ratio=1/1 ! "
                                           "queue name=graded max-size-buffers=2 max-size-bytes=0 max-size-time=0 ! "
                                           "appsink name=frames";

        // A late frame is dropped, as a video sink does, so that the picture keeps
        // up with the sound; the upstream elements hear of it and skip work.
        constexpr gint64 maxLateness = 40 * GST_MSECOND;
    }

    //==============================================================================
    namespace
    {
        /** The graded pictures whose pixels GStreamer buffers are carrying, by
            the address of those pixels: the buffer's memory keeps its picture
            here until the buffer is freed. Every hand-over goes through this
            lock, so the threads' order is plain to see, for ThreadSanitizer too
            (GStreamer's own locks are not of the kind it watches). */
        struct Carried
        {
            std::mutex lock;
            std::map<const void*, juce::Image> pictures;

            static Carried& get()
            {
                static Carried carried;
                return carried;
            }

            void add (const void* pixels, const juce::Image& picture)
            {
                std::lock_guard<std::mutex> hold (lock);
                pictures[pixels] = picture;
            }

            juce::Image find (const void* pixels)
            {
                std::lock_guard<std::mutex> hold (lock);
                const auto found = pictures.find (pixels);
                return found != pictures.end() ? found->second : juce::Image();
            }

            static void release (gpointer pixels)
            {
                juce::Image last;   // let go outside the lock
                auto& carried = get();
                std::lock_guard<std::mutex> hold (carried.lock);
                if (const auto found = carried.pictures.find (pixels); found != carried.pictures.end())
                {
                    last = std::move (found->second);
                    carried.pictures.erase (found);
                }
            }
        };
    }

    struct GstVideoPlayer::Stream
    {
        ~Stream()
        {
            std::lock_guard<std::mutex> hold (streamLock);
            if (prerollBuffer != nullptr)
                gst_buffer_unref (prerollBuffer);
            prerollBuffer = nullptr;
            spares.clear();
            feed->close();
        }

        void setGrade (std::shared_ptr<FrameGrade> newGrade)
        {
            std::lock_guard<std::mutex> hold (gradeLock);
            grade.swap (newGrade);   // the old grade is let go after the lock
        }

        std::shared_ptr<FrameGrade> currentGrade()
        {
            std::lock_guard<std::mutex> hold (gradeLock);
            return grade;
        }

        static GstFlowReturn onPreroll (GstAppSink* appSink, gpointer self)
        {
            auto& stream = *static_cast<Stream*> (self);
            GstSample* sample = gst_app_sink_pull_preroll (appSink);
            if (sample == nullptr)
                return GST_FLOW_OK;

            // A paused player shows its preroll frame; when playback starts, the
            // sink renders the same buffer again, which need not be handed on twice.
            GstBuffer* buffer = gst_sample_get_buffer (sample);
            {
                std::lock_guard<std::mutex> hold (stream.streamLock);
                if (stream.prerollBuffer != nullptr)
                    gst_buffer_unref (stream.prerollBuffer);
                stream.prerollBuffer = buffer != nullptr ? gst_buffer_ref (buffer) : nullptr;
            }
            stream.take (buffer);
            gst_sample_unref (sample);
            return GST_FLOW_OK;
        }

        static GstFlowReturn onSample (GstAppSink* appSink, gpointer self)
        {
            auto& stream = *static_cast<Stream*> (self);
            GstSample* sample = gst_app_sink_pull_sample (appSink);
            if (sample == nullptr)
                return gst_app_sink_is_eos (appSink) ? GST_FLOW_EOS : GST_FLOW_FLUSHING;

            GstBuffer* buffer = gst_sample_get_buffer (sample);
            bool seen = false;
            {
                std::lock_guard<std::mutex> hold (stream.streamLock);
                seen = buffer != nullptr && buffer == stream.prerollBuffer;
                if (stream.prerollBuffer != nullptr)
                    gst_buffer_unref (stream.prerollBuffer);
                stream.prerollBuffer = nullptr;
            }
            if (! seen)
                stream.take (buffer);
            gst_sample_unref (sample);
            return GST_FLOW_OK;
        }

        /** Hands the graded picture that the buffer carries to the feed. */
        void take (GstBuffer* buffer)
        {
            if (buffer == nullptr || gst_buffer_n_memory (buffer) != 1)
                return;

            GstMapInfo map;
            GstMemory* memory = gst_buffer_peek_memory (buffer, 0);
            if (! gst_memory_map (memory, &map, GST_MAP_READ))
                return;
            const void* pixels = map.data;
            gst_memory_unmap (memory, &map);

            if (auto picture = Carried::get().find (pixels); picture.isValid())
            {
                feed->push (picture);
                ++shown;
            }
        }

        /** Grades each decoded frame before the queue in front of the sink, so
            that grading the next frame overlaps the sink's wait for the current
            one; the frame travels on as a buffer over the graded picture. */
        static GstPadProbeReturn onFrame (GstPad* pad, GstPadProbeInfo* info, gpointer self)
        {
            auto* in = GST_PAD_PROBE_INFO_BUFFER (info);
            if (in == nullptr)
                return GST_PAD_PROBE_OK;
            if (GstBuffer* out = static_cast<Stream*> (self)->graded (pad, in))
            {
                GST_PAD_PROBE_INFO_DATA (info) = out;
                gst_buffer_unref (in);
            }
            return GST_PAD_PROBE_OK;
        }

        /** A new buffer over a graded picture of the frame, or null when the frame cannot be read. */
        GstBuffer* graded (GstPad* pad, GstBuffer* buffer)
        {
            GstVideoInfo info;
            GstCaps* caps = gst_pad_get_current_caps (pad);
            const bool known = caps != nullptr && gst_video_info_from_caps (&info, caps);
            if (caps != nullptr)
                gst_caps_unref (caps);

            GstVideoFrame mapped;
            if (! known || ! gst_video_frame_map (&mapped, &info, buffer, GST_MAP_READ))
                return nullptr;

            const int w = GST_VIDEO_FRAME_WIDTH (&mapped), h = GST_VIDEO_FRAME_HEIGHT (&mapped);
            const auto* pixels = static_cast<const std::uint8_t*> (GST_VIDEO_FRAME_PLANE_DATA (&mapped, 0));
            const int stride = GST_VIDEO_FRAME_PLANE_STRIDE (&mapped, 0);
            if (w <= 0 || h <= 0 || pixels == nullptr)
            {
                gst_video_frame_unmap (&mapped);
                return nullptr;
            }

            auto picture = freePicture (w, h);
            if (auto g = currentGrade())
                g->apply (pixels, stride, picture, FrameGrade::threadsFor (w * h));
            else
                plain.apply (pixels, stride, picture, 1);
            gst_video_frame_unmap (&mapped);

            // The buffer's memory is the picture's pixels, kept alive in Carried
            // until GStreamer frees the buffer.
            const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readOnly);
            const auto size = (gsize) bits.lineStride * (gsize) h;
            Carried::get().add (bits.data, picture);
            GstBuffer* out = gst_buffer_new_wrapped_full (GST_MEMORY_FLAG_READONLY, bits.data, size, 0, size,
                                                          bits.data, &Carried::release);
            gst_buffer_copy_into (out, buffer, GST_BUFFER_COPY_METADATA, 0, (gsize) -1);
            return out;
        }

        /** A picture of the size that nothing but this stream holds any more,
            or a new one: frames are big, and making one costs more than grading it. */
        juce::Image freePicture (int w, int h)
        {
            std::lock_guard<std::mutex> hold (streamLock);
            for (auto& spare : spares)
                if (spare.getReferenceCount() == 1 && spare.getWidth() == w && spare.getHeight() == h)
                    return spare;

            juce::Image picture (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
            spares.push_back (picture);
            if (spares.size() > 8)   // frames in the queue, the sink, the feed and the caller's hands
                spares.erase (spares.begin());
            return picture;
        }

        std::shared_ptr<VideoFeed> feed = std::make_shared<VideoFeed>();
        std::atomic<std::uint64_t> shown { 0 };         // frames handed to the feed
        std::mutex gradeLock;
        std::shared_ptr<FrameGrade> grade;              // under gradeLock; null: ungraded
        FrameGrade plain { VideoGrade {} };             // copies frames as they are

        // Used by the streaming threads, and let go by the destructor, under streamLock.
        std::mutex streamLock;
        GstBuffer* prerollBuffer = nullptr;             // the paused frame, held until playback renders it
        std::vector<juce::Image> spares;                // pictures for frames, used again once free
    };

    //==============================================================================
    std::unique_ptr<GstVideoPlayer> GstVideoPlayer::open (const juce::File& file)
    {
        if (! gstreamerReady())
            return {};

        GstElement* playbin = gst_element_factory_make ("playbin", nullptr);
        if (playbin == nullptr)
            return {};
        gst_object_ref_sink (playbin);

        GError* error = nullptr;
        GstElement* video = gst_parse_bin_from_description (videoChain, TRUE, &error);
        if (error != nullptr)
            g_error_free (error);
        GstElement* frames = video != nullptr ? gst_bin_get_by_name (GST_BIN (video), "frames") : nullptr;
        if (frames == nullptr)
        {
            if (video != nullptr)
                gst_object_unref (gst_object_ref_sink (video));
            gst_object_unref (playbin);
            return {};
        }

        GstElement* audio = soundOutput();

        gchar* uri = gst_filename_to_uri (file.getFullPathName().toRawUTF8(), nullptr);
        g_object_set (playbin, "uri", uri, "video-sink", video, nullptr);
        g_free (uri);
        if (audio != nullptr)
        {
            g_object_set (playbin, "audio-sink", audio, nullptr);
            gst_object_unref (audio);
        }
        gst_util_set_object_arg (G_OBJECT (playbin), "flags", "video+audio+soft-volume");

        g_object_set (frames, "sync", TRUE, "qos", TRUE, "max-lateness", maxLateness,
                      "max-buffers", 2u, "drop", FALSE, "emit-signals", FALSE, nullptr);

        std::unique_ptr<GstVideoPlayer> player (new GstVideoPlayer (playbin, frames));

        GstAppSinkCallbacks callbacks;
        std::memset (&callbacks, 0, sizeof (callbacks));
        callbacks.new_preroll = &Stream::onPreroll;
        callbacks.new_sample = &Stream::onSample;
        gst_app_sink_set_callbacks (GST_APP_SINK (frames), &callbacks, player->stream.get(), nullptr);

        if (GstElement* queue = gst_bin_get_by_name (GST_BIN (video), "graded"))
        {
            if (GstPad* pad = gst_element_get_static_pad (queue, "sink"))
            {
                gst_pad_add_probe (pad, GST_PAD_PROBE_TYPE_BUFFER, &Stream::onFrame, player->stream.get(), nullptr);
                gst_object_unref (pad);
            }
            gst_object_unref (queue);
        }

        if (gst_element_set_state (playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            player->poll();   // an unreadable file: the player stays, showing nothing

        player->startTimer (15);
        return player;
    }

    GstVideoPlayer::GstVideoPlayer (GstElement* playbin, GstElement* frames)
        : pipeline (playbin), sink (frames), bus (gst_element_get_bus (playbin)), stream (std::make_unique<Stream>())
    {
    }

    GstVideoPlayer::~GstVideoPlayer()
    {
        stopTimer();

        // Going to NULL stops and joins every streaming thread, so nothing
        // reaches the stream after this.
        gst_element_set_state (pipeline, GST_STATE_NULL);
        gst_object_unref (sink);
        gst_object_unref (bus);
        gst_object_unref (pipeline);
        stream.reset();   // closes the feed: a surface still showing this player turns black
    }

    //==============================================================================
    void GstVideoPlayer::play()
    {
        if (failed())
            return;   // a pipeline that stopped on an error stays stopped
        atEnd = false;
        playing = true;
        gst_element_set_state (pipeline, GST_STATE_PLAYING);
    }

    void GstVideoPlayer::pause()
    {
        playing = false;
        gst_element_set_state (pipeline, GST_STATE_PAUSED);
    }

    void GstVideoPlayer::restart()
    {
        atEnd = false;
        seekTo (0);
    }

    void GstVideoPlayer::seek (double seconds)
    {
        atEnd = false;
        seekTo (std::isfinite (seconds) ? std::max (0.0, seconds) : 0.0);
    }

    void GstVideoPlayer::seekTo (double seconds)
    {
        // Before the first preroll playbin has no streams to seek in yet.
        if (! prerolled
            || ! gst_element_seek_simple (pipeline, GST_FORMAT_TIME,
                                          (GstSeekFlags) (GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                          (gint64) std::llround (seconds * GST_SECOND)))
            pendingSeek = seconds;
        else
            pendingSeek = -1;
    }

    double GstVideoPlayer::position() const
    {
        if (pendingSeek >= 0)
            return pendingSeek;

        gint64 at = 0;
        if (! gst_element_query_position (pipeline, GST_FORMAT_TIME, &at) || at < 0)
            return 0;

        const double seconds = (double) at / GST_SECOND;
        return std::isfinite (seconds) ? seconds : 0;
    }

    bool GstVideoPlayer::ended() const { return atEnd.load() || failed(); }

    int GstVideoPlayer::soundServerProbes() { return serverProbes.load(); }

    void GstVideoPlayer::setLoop (bool shouldLoop) { loop = shouldLoop; }

    void GstVideoPlayer::setVolume (float v)
    {
        const double level = v > 0 ? std::min ((double) v, 1.0) : 0.0;   // NaN counts as 0
        g_object_set (pipeline, "volume", level, "mute", level <= 0 ? TRUE : FALSE, nullptr);
    }

    void GstVideoPlayer::setGrade (const VideoGrade& grade)
    {
        auto prepared = std::make_shared<FrameGrade> (grade);
        stream->setGrade (prepared->active() ? std::move (prepared) : nullptr);

        // A paused picture is decoded again, so that it shows the new grade too.
        if (! playing && ! atEnd && pendingSeek < 0)
            seekTo (position());
    }

    juce::Image GstVideoPlayer::frame (int maxWidth)
    {
        const auto latest = stream->feed->latest();
        if (! latest.frame.isValid())
            return lastFrame;

        if (latest.serial != lastSerial || maxWidth != lastWidth || ! lastFrame.isValid())
        {
            lastFrame = shrinkToWidth (latest.frame, maxWidth);
            lastSerial = latest.serial;
            lastWidth = maxWidth;
        }
        return lastFrame;
    }

    std::shared_ptr<VideoFeed> GstVideoPlayer::feed() { return stream->feed; }

    //==============================================================================
    double GstVideoPlayer::volume() const
    {
        gdouble level = 0;
        g_object_get (pipeline, "volume", &level, nullptr);
        return level;
    }

    bool GstVideoPlayer::muted() const
    {
        gboolean mute = FALSE;
        g_object_get (pipeline, "mute", &mute, nullptr);
        return mute != FALSE;
    }

    GstVideoPlayer::Counts GstVideoPlayer::counts() const
    {
        Counts result;
        result.shown = stream->shown.load();
        for (const auto& element : droppedBy)
            result.dropped += element.second;
        return result;
    }

    void GstVideoPlayer::timerCallback() { poll(); }

    void GstVideoPlayer::poll()
    {
        while (GstMessage* message = gst_bus_pop (bus))
        {
            switch (GST_MESSAGE_TYPE (message))
            {
                case GST_MESSAGE_ASYNC_DONE:
                    if (GST_MESSAGE_SRC (message) == GST_OBJECT (pipeline))
                    {
                        prerolled = true;
                        if (pendingSeek >= 0)
                            seekTo (pendingSeek);
                    }
                    break;

                case GST_MESSAGE_EOS:
                    if (loop)
                    {
                        seekTo (0);
                    }
                    else
                    {
                        atEnd = true;
                        playing = false;
                        gst_element_set_state (pipeline, GST_STATE_PAUSED);
                    }
                    break;

                case GST_MESSAGE_QOS:
                {
                    // Each element that dropped a late frame says how many so far.
                    GstFormat format = GST_FORMAT_UNDEFINED;
                    guint64 processed = 0, dropped = 0;
                    gst_message_parse_qos_stats (message, &format, &processed, &dropped);
                    if (format == GST_FORMAT_BUFFERS || format == GST_FORMAT_DEFAULT)
                        droppedBy[(const void*) GST_MESSAGE_SRC (message)] = dropped;
                    break;
                }

                case GST_MESSAGE_ERROR:
                    // A pipeline that stops on an error may never post its end:
                    // the video ends here, and stays ended whatever is asked of it.
                    if (error.isEmpty())
                    {
                        GError* problem = nullptr;
                        gst_message_parse_error (message, &problem, nullptr);
                        error = problem != nullptr && problem->message != nullptr ? juce::String::fromUTF8 (problem->message)
                                                                                   : juce::String();
                        if (error.isEmpty())
                            error = "error";
                        if (problem != nullptr)
                            g_error_free (problem);
                        juce::Logger::writeToLog ("video stopped on an error: " + error);
                        playing = false;
                        atEnd = true;
                    }
                    break;

                default:
                    break;
            }
            gst_message_unref (message);
        }
    }

    //==============================================================================
    std::unique_ptr<VideoPlayer> makeVideoPlayer (const juce::File& file)
    {
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return {};
        return GstVideoPlayer::open (file);
    }
}
