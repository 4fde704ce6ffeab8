#pragma once

#include "app/AppCore.h"

namespace GM::Test
{
    /** The test seam into AppCore, for tests and benchmarks: an AppCore that
        opens to them the parts the program keeps private (the show, the
        players, the TV's stand-ins, the clock and chooser seams), so that a
        test can set a case up and look at what a command did. Tests make it
        in place of AppCore; the static accessors reach a controller a test
        did not make (the application object's). */
    class AppCoreProbe : public AppCore
    {
    public:
        using AppCore::AppCore;

        // State.
        using AppCore::show;
        using AppCore::music;
        using AppCore::controlWindow;
        using AppCore::chooser;
        using AppCore::onSay;
        using AppCore::onTitleChanged;
        using AppCore::saving;
        using AppCore::history;

        // Jobs and the clock.
        using AppCore::later;
        using AppCore::jobShouldStop;
        using AppCore::livePool;
        using AppCore::pool;
        using AppCore::now;
        using AppCore::setClock;
        using AppCore::timerRanAt;
        using AppCore::timerCallback;

        // Files and songs.
        using AppCore::setChooser;
        using AppCore::setConfirm;
        using AppCore::writeShowAsync;
        using AppCore::installShow;
        using AppCore::addAudioFiles;
        using AppCore::readSongs;
        using AppCore::withClip;
        using AppCore::clipWaiters;
        using AppCore::musicTick;
        using AppCore::setClipBudget;
        using AppCore::clipBudgetInUse;

        // The TV, the stage's player and the titles.
        using AppCore::closeTv;
        using AppCore::tvWindow;
        using AppCore::tvRefreshAt;
        using AppCore::askTvRefresh;
        using AppCore::previewVideo;
        using AppCore::previewVideoSlide;
        using AppCore::tvVideo;
        using AppCore::tvVideoSlide;
        using AppCore::tvVideoWaiting;
        using AppCore::templatePending;
        using AppCore::handlingTvKey;
        using AppCore::previewPlayerGrade;
        using AppCore::tvPlayerGrade;
        using AppCore::galleryOpenForPreview;
        using AppCore::removeAt;
        using AppCore::tvTemplate;
        using AppCore::applyTemplate;
        using AppCore::videoFor;
        using AppCore::ensurePreviewVideo;
        using AppCore::warmNext;
        using AppCore::putTvWindow;
        using AppCore::putTvVideo;
        using AppCore::tvVideoStarted;
        using AppCore::putPreviewVideo;
        using AppCore::holdTvTemplate;

        // A controller the test did not make.
        static Show& showOf (AppCore& core) { return core.show; }
        static ControlView* controlWindowOf (const AppCore& core) { return core.controlWindow; }
        static void titleChanged (const AppCore& core) { core.onTitleChanged(); }
    };
}
