#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Everything the program asks of the operating system that JUCE does not cover: title-template
// layers, video players and the video surface below the TV, reading stills, PDF pages,
// animated pictures and videos, looking after the TV window, and listing the
// screens. The rest of the program includes only this header.

namespace GM::Platform
{
    /** The grade a video player applies to its frames. */
    struct VideoGrade
    {
        int dimension = 0;              // cube edge; 0 keeps the colours as they are
        std::vector<float> cube;        // dimension^3 RGBA entries, red fastest, then green, then blue
        juce::Image overlay;            // multiplied over every graded frame; null for none
    };

    /** The decoded frames of a moving picture: nothing or at least two frames. */
    struct Frames
    {
        std::vector<juce::Image> frames;
        std::vector<double> delays;     // seconds, one per frame, each at least 0.02
    };

    /** A loaded picture or PDF page. */
    struct Loaded
    {
        juce::String name;              // file name without extension, " - page N" for a PDF page
        juce::Image image;
        int page = 0;                   // PDF page from 1; 0 for an ordinary picture
        int pageCount = 0;              // pages in the PDF, read or not; 0 for an ordinary picture
    };

    /** What a video file offers. */
    struct VideoInfo
    {
        bool ok = false;                // the file has video, a length above 0 and a readable first frame
        double duration = 0;
        juce::Image poster;             // the first frame, full size, opaque
    };

    /** One screen as the system reports it. */
    struct Screen
    {
        juce::String name;              // "Screen" when the system gives none
        juce::Rectangle<int> bounds;    // points, origin top left of the main screen, y down
        double scale = 1;               // pixels per point
        bool isMain = false;
    };

    /** A transparent component that draws the title-template page on top of what is under it. */
    class TemplateLayer : public juce::Component
    {
    public:
        ~TemplateLayer() override = default;

        /** A template id picked in the gallery; empty until the owner sets it. */
        std::function<void (int)> onPick;

        virtual void play (int templateId, const juce::String& wordsJson, float hold, float size,
                           float offX, float offY, const juce::String& motion, float total) = 0;
        virtual void move (float size, float offX, float offY) = 0;
        virtual void still (int templateId, const juce::String& wordsJson, float hold, float size,
                            float offX, float offY) = 0;
        virtual void measure (std::function<void (juce::Rectangle<float>)> callback) = 0;
        virtual void fade() = 0;
        virtual void tvMode() = 0;
        virtual void clear() = 0;
        virtual void gallery (const juce::String& wordsJson) = 0;
    };

    /** A player for one video file. */
    class VideoPlayer
    {
    public:
        virtual ~VideoPlayer() = default;

        virtual void play() = 0;
        virtual void pause() = 0;
        virtual void restart() = 0;
        virtual void seek (double seconds) = 0;
        virtual double position() const = 0;
        virtual bool ended() const = 0;
        /** True once playback stopped on an error; ended() is true from then on too. */
        virtual bool failed() const { return false; }
        virtual void setLoop (bool loop) = 0;
        virtual void setVolume (float volume) = 0;
        virtual void setGrade (const VideoGrade& grade) = 0;
        virtual juce::Image frame (int maxWidth) = 0;
    };

    /** The video surface just below the TV picture. */
    class VideoScreen
    {
    public:
        virtual ~VideoScreen() = default;

        virtual void show (VideoPlayer* player, bool fill) = 0;
        virtual void follow() = 0;
        virtual bool ready() const = 0;
    };

    /** A new template layer whose calls wait until its page has loaded; none
        when the template page is missing or no web engine can start here. */
    std::unique_ptr<TemplateLayer> makeTemplateLayer();

    /** A player for the file, or null for an empty path, a missing file or a folder. */
    std::unique_ptr<VideoPlayer> makeVideoPlayer (const juce::File& file);

    /** The video surface for the TV window component, which is already on the desktop. */
    std::unique_ptr<VideoScreen> makeVideoScreen (juce::Component& tv);

    /** Asked between the steps of a long load (pages, frames, packets, rows):
        true makes the load give up and return what an unreadable file gives.
        An empty check stands for the calling pool job's or thread's own
        request to exit, so a load on a pool ends soon after the pool asks. */
    using StopCheck = std::function<bool()>;

    /** A picture, or the pages of a PDF (every page, or the first mostPages when that
        is above 0); empty when nothing could be read. Any thread. */
    std::vector<Loaded> loadPictures (const juce::File& file, bool keepTransparency, int mostPages = 0,
                                      const StopCheck& stop = {});

    /** One picture decoded only as large as it must be to cover `cover` pixels at its own
        shape (never beyond its stored size or the picture limit): a picture file, page
        `page` (from 1) of a PDF, or a video's first frame. Opaque. Null when it cannot be
        read. Any thread. */
    juce::Image loadPicture (const juce::File& file, int page, bool video, juce::Point<int> cover,
                             const StopCheck& stop = {});

    /** As loadPictures without transparency, each picture or page decoded only to cover
        `cover` pixels: what thumbnails are made from. Any thread. */
    std::vector<Loaded> loadSmallPictures (const juce::File& file, juce::Point<int> cover, int mostPages = 0,
                                           const StopCheck& stop = {});

    /** The frames of a moving picture (gif, png, apng, webp; at most 900); empty otherwise. Any thread. */
    Frames loadFrames (const juce::File& file, const StopCheck& stop = {});

    /** As loadFrames, the frames opaque, each only as large as it must be to cover `cover`
        pixels at its shape, and all together within mostBytes (0: the usual limit). */
    Frames loadFrames (const juce::File& file, juce::Point<int> cover, std::int64_t mostBytes, const StopCheck& stop = {});

    /** A video's length and first frame. Any thread. */
    VideoInfo openVideo (const juce::File& file, const StopCheck& stop = {});

    /** Sets the TV window's stacking level and behaviour; does nothing until the window has a peer. */
    void makeTvWindow (juce::Component& tv);

    /** The screens in the system's order. */
    std::vector<Screen> listScreens();
}
