#pragma once

#include "show/Records.h"

#include <map>
#include <mutex>

namespace GM
{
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
        };

        /** One entry of the proxy cache: the reduced copy and the picture it was made
            from, held so that the entry's key stays unique while the entry exists. */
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
        std::map<const void*, Cached> gradedCache;      // guarded by cacheLock
        std::map<const void*, Proxy> proxyCache;        // message thread only; under cacheLock too
        std::mutex cacheLock;

        //==============================================================================
        // Graded and reduced pictures (ShowPictures.cpp). Both caches drop the entries
        // of pictures that nothing outside the caches holds any more; both are touched
        // under cacheLock, since grading on the job pool may drop entries of either.

        /** The picture graded with the show's grade, through gradedCache. Message
            thread only, since it reads `grade`, which the message thread writes. */
        juce::Image graded (const juce::Image& picture);

        /** The picture graded with the given grade, through gradedCache. Any thread:
            a caller off the message thread passes a copy of `grade` taken there. */
        juce::Image graded (const juce::Image& picture, const Grade& gradeToUse);

        /** For a picture wider than 1280 pixels a copy 1280 wide, through proxyCache;
            otherwise the picture itself. Message thread only. */
        juce::Image proxyOf (const juce::Image& picture);
    };
}
