/*
 * Gives AppCore's commands bodies that return at once, so that callers link and run while the show
 * stays as it is. Only readShow answers, by saying that the file can't be opened. A program may
 * hold one definition of each member function, so a body here can't be linked together with a
 * working one elsewhere.
 */
#include "app/AppCore.h"

// The commands whose work is still to be built: each does nothing yet, and
// moves to a file of its own once it does.

namespace GM
{
    void AppCore::addPictures() {}
    void AppCore::addFiles (const juce::StringArray&) {}
    void AppCore::openShow() {}
    void AppCore::saveShow() {}
    void AppCore::goLive() {}
    void AppCore::toggleBlackout() {}
    void AppCore::goTo (int) {}
    void AppCore::next() {}
    void AppCore::back() {}
    void AppCore::select (int) {}
    void AppCore::moveSlide (int, int) {}
    void AppCore::removeSlide (int) {}
    void AppCore::pickSlot (int) {}
    void AppCore::saveShowAs() {}
    void AppCore::addSongs() {}
    void AppCore::songPlayPause() {}
    void AppCore::songRewind() {}
    void AppCore::songNext() {}
    void AppCore::songPrev() {}
    void AppCore::songLoopNext() {}
    void AppCore::songVolume (float) {}
    void AppCore::songSeek (double) {}
    void AppCore::playSong (int) {}
    void AppCore::removeSong (int) {}
    void AppCore::moveSong (int, int) {}
    void AppCore::songEdited (int) {}
    void AppCore::musicSettings() {}
    void AppCore::pickLogo() {}
    void AppCore::removeLogo() {}
    void AppCore::playPause() {}
    void AppCore::previewVideoPlay() {}
    void AppCore::videoSeek (double) {}
    void AppCore::deleteChapterWithPictures (int) {}
    void AppCore::moveChapter (int, int) {}
    void AppCore::sortChapters() {}
    void AppCore::setAllTitles (int, bool) {}
    void AppCore::setByPicture (int, bool) {}
    void AppCore::setTitleShown (const std::vector<int>&, bool) {}
    void AppCore::setPreviewMode (bool) {}
    // Callers such as applyTemplate call this just before they change the show; with an empty
    // body, no earlier state is kept here.
    void AppCore::remember() {}
    void AppCore::undo() {}
    void AppCore::redo() {}
    void AppCore::copyPicked (bool) {}
    void AppCore::paste() {}
    void AppCore::duplicate() {}
    void AppCore::deletePicked() {}
    // removeLogo leaves the follow-up of its change to this call, as it sends no change message
    // itself.
    void AppCore::edited (bool) {}
    void AppCore::openTemplates() {}
    void AppCore::templatePicked (int) {}
    void AppCore::templateDropped (int) {}
    void AppCore::openTemplatesForPreview() {}

    void AppCore::timerCallback() {}

    void AppCore::readShow (const juce::File& file)
    {
        // The file is never opened: the text needs just its name, so "summer fair.show" gives
        // SUMMER FAIR.
        say ("CANNOT OPEN " + file.getFileNameWithoutExtension().toUpperCase() + " YET: THIS VERSION READS NO SHOW FILES");
    }
}
