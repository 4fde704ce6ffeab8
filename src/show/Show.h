#pragma once

#include "show/Records.h"

#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace GM
{
    class OrderChange;

    /** The one show document: what the operator builds, the live state of a
        running show and two picture caches. It belongs to the message thread,
        except for the graded-picture cache, which is guarded by cacheLock.

        The indexes onAir, selected, playingSong, selectedSong, tvScreen and the
        entries of picked are not kept in range here: check them before use. */
    class Show : public juce::ChangeBroadcaster
    {
    public:
        /** One entry of the graded-picture cache. */
        struct Cached
        {
            juce::Image graded;
            juce::Image source;
            Grade grade;
            std::uint64_t used = 0;     // when last asked for
        };

        /** Bytes the graded copies in gradedCache may take together: beside the
            picture cache's budget, so that a graded show stays within the
            program's memory goal. The copies used longest ago go first. */
        static constexpr std::int64_t gradedBudget = std::int64_t (384) << 20;

        /** A proxy cache entry. It also keeps the original picture alive:
            the cache is keyed on that picture, and a freed picture's key could
            be taken by a new one. */
        struct Proxy
        {
            juce::Image copy;
            juce::Image source;
        };

        Show() = default;
        ~Show() override = default;
        Show (const Show&) = delete;
        Show& operator= (const Show&) = delete;

        std::vector<Slide> slides;
        int onAir = 0;
        int selected = 0;
        bool autoPlay = true;
        bool loopShow = true;
        double slideElapsed = 0;
        bool live = false;
        bool blackout = false;
        bool previewMode = false;
        Grade grade;
        bool holdOriginal = false;          // never saved
        juce::String transition { "dissolve" };
        double transitionSeconds = 0.6;
        std::vector<Chapter> chapters;
        int nextChapterId = 1;
        bool scenes = false;
        bool titlesOn = true;
        int openChapter = -1;
        int tvScreen = 1;
        std::vector<ScreenInfo> screens;
        std::vector<Song> songs;
        int nextSongId = 1;
        int playingSong = -1;
        int selectedSong = -1;
        juce::String loopMode { "list" };   // "off", "song" or "list"
        double crossfade = 3.0;
        bool songPlaying = false;
        double songPosition = 0;
        float songVolume = 0.8f;
        Logo logo;
        juce::String showName;
        juce::File showFile;
        std::vector<int> picked;
        /** Moves the slide indexes kept outside the show (its players', the
            TV's, the stage's) for a change of the running order, as
            followOrderChange moves the show's own; empty for none. The
            controller sets it. */
        std::function<void (const OrderChange&)> moveOutsideIndexes;
        // Caches of pictures worked out from the show, not part of it: a reader
        // holding the show const may fill them.
        mutable std::map<const void*, Cached> gradedCache;      // guarded by cacheLock
        mutable std::map<const void*, Proxy> proxyCache;        // guarded by cacheLock
        mutable std::mutex cacheLock;
        mutable std::uint64_t cacheClock = 0;                   // guarded by cacheLock
        std::int64_t gradedBudgetBytes = gradedBudget;          // set before use; tests make it small

        //==============================================================================
        // Chapters, titles and picks (ShowChapters.cpp). Pure operations on
        // the fields above: none sends the change message or takes an undo
        // snapshot; their callers do. Slides are named by index, chapters by id.

        /** Restores the running order's grouping: a slide's chapter names an
            existing chapter or is -1; slides without a chapter come first, then
            each chapter's slides together in chapter order, keeping their order.
            onAir, selected and picked follow their slides, and so do the
            further slide indexes in `others` (see followOrderChange). */
        void normalize (const std::vector<int*>& others = {});

        /** Inserts an unnamed chapter, taking the next free id, behind the
            chapter with this id (at the front when no chapter has it); it copies the title look
            of that chapter (or of the first one) without its words. */
        int addChapterAfter (int chapterId);

        /** Deletes a chapter but keeps its slides: they move to the previous
            chapter, or out of every chapter when it was the first. */
        void deleteChapter (int chapterId);

        /** Shows or hides one picture's title. If its chapter sets titles chapter-wide,
            the chapter first goes over to by-picture mode, each picture keeping what it showed. */
        void setTitleShown (int slide, bool shown);

        /** Is the title of this slide on? The show-wide titlesOn is left out of it. */
        bool titleShown (int slide) const;

        /** The look a slide's title is drawn with: the slide's own, or its
            chapter's very object; null for a slide outside every chapter that
            has no look of its own, or no such slide. */
        const TextLook* titleLook (int slide) const;

        /** One word of a slide's title: what was typed into the look; when nothing was
            typed and the slide shows its chapter's title, the chapter's label
            for the first word and its name for the second. */
        juce::String titleText (int slide, const TextLook& look, const juce::String& key) const;

        /** The place of a chapter in chapters, -1 for none; negative ids mean
            "no chapter" and never name one. Found through a table of places
            kept beside the chapters, which is made again when it no longer
            points at the chapter asked for (so the ids are to be distinct, as
            the commands keep them): looking up each of a show's slides takes
            time in proportion to them, not to slides times chapters. */
        int chapterIndex (int chapterId) const;

        /** "CHAPTER n" or "SCENE n", n the 1-based place in chapters (0 for none). */
        juce::String chapterLabel (int chapterId) const;

        /** The indexes of the picked slides plus the selected one, valid, without repeats,
            ascending. Commands for several slides act on these. */
        std::vector<int> pickedSlides() const;

        //==============================================================================
        // Show order of names (ShowOrder.cpp): opening names first, then the
        // body with numbered names in number order, then ending names, then
        // credits. English and Spanish words; independent of the C locale.

        /** A permutation of 0..n-1 that lists the names in show order. */
        static std::vector<int> showOrder (const juce::StringArray& names);

        /** The block of the show order a name falls in: opening 0, body 1, ending 2, credits 3. */
        static int showPlace (const juce::String& name);

        /** The number found in the name, or -1 without one. */
        static double showNumber (const juce::String& name);

        /** Lower case with accents taken off, letters and digits of every
            script kept, anything else turned into one blank each. */
        static juce::String plainWords (const juce::String& text);

        //==============================================================================
        // Graded and reduced pictures (ShowPictures.cpp). Both caches drop the entries
        // of pictures that nothing outside the caches holds any more; both are touched
        // under cacheLock, since grading on the job pool may drop entries of either.

        /** The show's grade applied to picture, kept in gradedCache. Message
            thread only, since it reads `grade`, which the message thread writes. */
        juce::Image graded (const juce::Image& picture) const;

        /** The picture graded with the given grade, through gradedCache. Any thread:
            a caller off the message thread passes a copy of `grade` taken there. */
        juce::Image graded (const juce::Image& picture, const Grade& gradeToUse) const;

        /** The show's grade applied to picture if the cache already has that result
            (the picture unchanged when the grade does nothing to it), else null: never
            grades. Message thread only, like graded (picture). */
        juce::Image gradedIfReady (const juce::Image& picture) const;

        /** A copy scaled down to 1280 pixels across when picture is wider, kept in proxyCache;
            a narrower picture comes back as it is. Any thread (a helper off the
            message thread makes the stage's). */
        juce::Image proxyOf (const juce::Image& picture) const;

        /** What proxyOf gives when it needs no scaling (the picture is narrow
            enough, or its copy is kept), else null: never scales. */
        juce::Image proxyIfReady (const juce::Image& picture) const;

    private:
        mutable std::mutex placesLock;                          // chapterIndex may be asked on any thread
        mutable std::unordered_map<int, int> chapterPlaces;     // id -> place in chapters, when last made
    };
}

