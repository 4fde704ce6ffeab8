#include "app/AppCore.h"
#include "app/ShowFileMessages.h"

#include "showfile/ImportMessages.h"
#include "showfile/ShowShape.h"

namespace GM
{
    AppCore::AppCore (bool openAudio)
        : music (openAudio)
    {
        // Whoever changes the running order (a command, the control window's
        // regrouping) moves the players', the TV's and the stage's indexes too.
        show.moveOutsideIndexes = [this] (const OrderChange& change) { moveSlideHolders (change); };
        screensChanged();
        saves.onDisk (showShape (show));

        // A picture decoded when the show needs it may have gone from disk since
        // it was added: the slide stays, drawn without it, and the operator is told.
        pictureListener = PictureCache::standard()->listen ([this] (const juce::File& file)
        {
            later ([this, file] { say (fileNotOpenedMessage (file.getFileNameWithoutExtension())); });
        });
    }

    AppCore::~AppCore()
    {
        stopTimer();
        PictureCache::standard()->stopListening (pictureListener);

        // From here on every posted result is dropped, and a job that calls
        // later() copies an empty token.
        work.endLater();

        // Every job but a save stops first: an opening or an import that a
        // save is queued behind would otherwise wait for hand-overs that are
        // dropped now, and the save behind it would never start. Then the
        // save, queued or running, ends: quitting never drops the edits it
        // carries.
        work.stopAllButKept ({ &music.decodePool });
        work.waitForKept();

        // What those saves ended with: their hand-backs were dropped above.
        for (const auto& line : savesUnderWay->takeUnsaid())
            say (line);

        work.stop ({ &music.decodePool });
        show.moveOutsideIndexes = {};
        closeTv();
        music.engine.stop();
    }

    void AppCore::leaveFromOutside()
    {
        // Whoever waited for the save to end (the operator's quit) no longer
        // decides anything: the program ends once the save is written.
        leaving = true;
        saves.whenEnds (nullptr);
        if (saving)
            say (quitAfterSaveMessage (saves.target().getFileNameWithoutExtension()));
        stopAllButSaves();
    }

    void AppCore::stopAllButSaves()
    {
        work.askAllButKeptToStop ({ &music.decodePool });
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
