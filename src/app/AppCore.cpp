#include "app/AppCore.h"
#include "show/UnicodeText.h"

#include "showfile/ShowShape.h"

namespace GM
{
    AppCore::AppCore (bool openAudio)
        : music (openAudio)
    {
        // Whoever changes the running order (a command, the control window's
        // regrouping) moves the players', the TV's and the stage's indexes too.
        show.outsideIndexes = [this] { return slideHolders(); };
        screensChanged();
        savedShape = showShape (show);

        // A picture decoded when the show needs it may have gone from disk since
        // it was added: the slide stays, drawn without it, and the operator is told.
        pictureListener = PictureCache::standard()->listen ([this] (const juce::File& file)
        {
            later ([this, file] { say (upperCase (file.getFileNameWithoutExtension()) + " COULD NOT BE OPENED"); });
        });
    }

    AppCore::~AppCore()
    {
        stopTimer();
        PictureCache::standard()->stopListening (pictureListener);

        // From here on every posted result is dropped, and a job that calls
        // later() copies an empty token.
        {
            const AliveHold hold (aliveLock);
            alive.reset();
        }

        // A save, queued or running, ends first: quitting never drops the
        // edits it carries.
        if (saving && saveDone != nullptr)
            saveDone->wait (-1);

        stopJobs();
        show.outsideIndexes = {};
        closeTv();
        music.engine.stop();
    }

    void AppCore::stopJobs()
    {
        // Running jobs are asked to stop and get 8 s; the jobs poll
        // jobShouldStop(), so they end long before that. One that is stuck in a
        // call it cannot leave is still waited for: the pool would otherwise
        // kill its thread half-way, or let it run on while the controller's
        // members it uses are destroyed.
        for (auto* jobs : { &pool, &liveJobs, &music.decodePool })
            if (! jobs->removeAllJobs (true, 8000))
                jobs->removeAllJobs (true, -1);
    }

    bool AppCore::jobShouldStop()
    {
        if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
            return job->shouldExit();

        return juce::Thread::currentThreadShouldExit();
    }

    void AppCore::say (const juce::String& text) const
    {
        if (onSay)
            onSay (text);
    }

    double AppCore::now() const
    {
        return clock ? clock() : juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }
}
