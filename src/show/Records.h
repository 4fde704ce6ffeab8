#pragma once

#include "show/Clip.h"
#include "show/Palette.h"
#include "show/PictureCache.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The plain records the show is made of. Every record is a value: copying it
// copies texts and picture handles (JUCE shares the pixels) and shares the
// read-only animation, never pixels.

namespace GM
{
    namespace Platform { struct Frames; }

    /** The show's colour choice. */
    struct Grade
    {
        juce::String look { "none" };   // id of a colour look
        float brightness = 0;           // -100..100, 0 neutral
        float contrast = 0;
        float saturation = 0;
        float warmth = 0;
        int lut = -1;                   // built-in LUT index, -1 for none
        float lutAmount = 1;            // 0..1

        /** True when this grade changes no pixel (see the grading code). */
        bool isOriginal() const;
    };

    /** How a title looks, and its words; a slide may carry one of its own,
        else it uses its chapter's. */
    struct TextLook
    {
        bool isTemplate = false;
        juce::String style { "title" };
        juce::String anim { "fade" };
        int templateId = 1;
        juce::String font { "sys" };
        juce::Colour colour { white };
        juce::Colour accent { yellow };
        float size = 1;
        float offX = 0;
        float offY = 0;
        juce::String motion { "repeat" };
        juce::StringPairArray words { true }; // keys compare ignoring case
    };

    /** The frames of a moving picture; shared read-only once made. A slide's
        moving picture holds only its times and where its frames come from: the
        frames are decoded into the picture cache when they are shown. */
    struct Anim
    {
        std::vector<juce::Image> frames;
        std::vector<double> ends;   // cumulative end time of each frame, seconds
        double total = 0;           // seconds per loop; 0 for a still
        PictureSourcePtr source;    // where the frames are decoded from when not held here

        /** True for two frames or more that take some time. */
        bool moves() const { return ends.size() >= 2 && total > 0; }
    };

    /** A number that no other slide made while the program runs has. */
    inline std::int64_t newSlideId()
    {
        static std::atomic<std::int64_t> last { 0 };
        return ++last;
    }

    /** An entry of the running order, whatever it was made from: a picture,
        a PDF page, an animation or a video. */
    struct Slide
    {
        // Who the slide is, whatever its index: kept by its copies in the undo
        // history, so that work that finishes later (a picture loading for it)
        // finds it again after moves, undo and redo. A pasted copy is a new slide.
        std::int64_t id = newSlideId();
        juce::String name;
        juce::File file;
        int page = -1;                  // PDF page 1..N, -1 otherwise
        double seconds = 5;
        juce::String notes;
        bool fill = false;
        juce::Image picture;            // a picture of its own; null for one decoded from source
        PictureSourcePtr source;        // where its full picture is decoded from when needed
        juce::Image thumb;
        std::shared_ptr<const Anim> anim;
        bool video = false;
        double videoLength = 0;
        bool videoSound = true;
        float videoVolume = 1;
        bool noLogo = false;
        juce::String layout { "photo" };
        juce::String title;
        juce::String subtitle;
        juce::StringArray points;
        std::vector<juce::Image> morePictures;          // pictures of their own; null for one decoded from source
        std::vector<juce::File> moreFiles;
        std::vector<PictureSourcePtr> moreSources;      // where the other pictures are decoded from
        std::vector<juce::Image> moreThumbs;
        int chapter = -1;
        int titleMode = 0;              // 1: own look, anything else: the chapter's
        int titleVis = 0;               // 1 shown, 2 hidden, 0 not set
        TextLook ownTitle;
    };

    /** The picture a slide is drawn from: its own, else its source's (decoded now
        when the picture cache does not hold it); null when it has none or its
        file cannot be read. Any thread. */
    juce::Image fullPicture (const Slide& slide);

    /** The slide's other picture i (from 0), as fullPicture gives its first. */
    juce::Image morePicture (const Slide& slide, size_t i);

    /** The small copy of the slide's other picture i: its thumbnail, else its own picture. */
    juce::Image moreThumb (const Slide& slide, size_t i);

    /** The frames of the slide's moving picture, held by the slide or decoded now
        when the picture cache does not hold them (unless onlyHeld); null when it has
        none or its file cannot be read. Any thread. */
    std::shared_ptr<const Anim> movingFrames (const Slide& slide, bool onlyHeld = false);

    /** True when the slide shows a moving picture. */
    bool isMoving (const Slide& slide);

    /** The first frame of a moving picture (else the slide's picture), without
        decoding the other frames. */
    juce::Image firstFrame (const Slide& slide);

    /** True when drawing the slide decodes nothing: each picture it is drawn
        from is its own or held by its cache. Any thread. */
    bool picturesAtHand (const Slide& slide);

    /** A copy of the slide that holds its still pictures itself, each decoded now
        when its cache does not hold it: drawing the copy decodes nothing. A moving
        picture's frames stay where they were. Any thread; meant for a helper. */
    Slide withPictures (const Slide& slide);

    /** Decodes the pictures the slide is drawn from into their caches, so that
        drawing it afterwards finds them at hand. Any thread; meant for a helper. */
    void decodePictures (const Slide& slide);

    /** Tells the picture caches of the slides' sources which slide is on air,
        so that they give back the pictures furthest from it first, and the TV's
        pixels, which the pictures they decode must cover. */
    void focusPictures (const std::vector<Slide>& slides, int onAir, bool loop, juce::Point<int> tvPixels);

    /** A chapter, or a scene when the show calls them so. */
    struct Chapter
    {
        int id = 0;
        juce::String name;
        bool on = false;
        bool byPicture = false;
        TextLook title;
    };

    /** A playlist entry. */
    struct Song
    {
        int id = 0;                     // unique for the run, not saved
        juce::String name;
        juce::File file;
        double length = 0;
        double start = 0;
        double end = 0;                 // 0: the end of the song
        double playFor = 0;             // 0: the whole part
        std::vector<float> peaks;       // 1400 values 0..1 once scanned
    };

    /** The show's logo. */
    struct Logo
    {
        juce::File file;
        std::shared_ptr<const Anim> anim;
        bool on = true;
        juce::String pos { "tr" };      // "tl", "tr", "bl", "br", "c" or "free"
        float x = 0.5f;
        float y = 0.5f;
        float size = 0.12f;
        float opacity = 1;
    };

    /** One screen as the show lists it. */
    struct ScreenInfo
    {
        juce::String name;
        int width = 0;
        int height = 0;
        bool isMain = false;
        juce::Rectangle<int> bounds;
    };

    /** An animation from decoded frames; empty below two frames. */
    std::shared_ptr<const Anim> makeAnim (const Platform::Frames& decoded);

    /** As makeAnim, every frame made opaque, as slides show them. */
    std::shared_ptr<const Anim> opaqueAnim (const Platform::Frames& decoded);

    /** The times of a moving picture whose frames are decoded from source when shown. */
    std::shared_ptr<const Anim> timesOf (const Anim& anim, PictureSourcePtr source);

    /** The times of the file's moving picture, its frames left to the cache to
        decode when shown; null when the file holds no moving picture. */
    std::shared_ptr<const Anim> movingPictureOf (const juce::File& file, PictureCache& cache);

    /** An animation of one still picture. */
    std::shared_ptr<const Anim> stillAnim (const juce::Image& picture);
}
