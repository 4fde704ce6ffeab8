#include "app/AppCore.h"

#include "app/ShowFileMessages.h"
#include "app/WorkingFolders.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/MediaLoss.h"
#include "showfile/SaveTemporaries.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowInstall.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"
#include "showfile/ShowShape.h"
#include "showfile/ShowValues.h"

// Opening and saving show files.

namespace GM
{
    namespace
    {
        /** True when the line that says the show opened names this file as
            lost: it names the first damaged entry only, so a song of any other
            lost file is named when its measuring finds it cannot be opened. */
        bool namedAtOpening (const AppCore::Opened& opened, const juce::File& file)
        {
            return ! opened.damaged.isEmpty() && ! file.existsAsFile()
                   && file == opened.folder.getChildFile (opened.damaged[0]);
        }
    }

    juce::String AppCore::showJson (juce::Array<juce::File>& files, const juce::String& showName) const
    {
        return showJsonText (show, files, showName);
    }

    bool AppCore::changedSinceSaved() const
    {
        return saves.differsFrom (showShape (show));
    }

    void AppCore::askForFiles (const FileRequest& request, ChooserDone done)
    {
        if (chooseFiles)
        {
            chooseFiles (request, std::move (done));
            return;
        }

        // JUCE's own dialog, so that no helper program is needed.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.initial, request.pattern, false);
        chooser->launchAsync (request.flags, [done = std::move (done)] (const juce::FileChooser& fc)
        {
            done (fc.getResults());
        });
    }

    void AppCore::askForFile (const FileRequest& request, std::function<void (const juce::File&)> done)
    {
        askForFiles (request, [done = std::move (done)] (const juce::Array<juce::File>& files)
        {
            done (files.isEmpty() ? juce::File() : files.getReference (0));
        });
    }

    void AppCore::openShow()
    {
        FileRequest request { "Open a show", {}, "*." + showFileExtension,
                              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles };

        askForFile (request, [this, token = work.token()] (const juce::File& chosen)
        {
            if (! token.expired() && chosen.existsAsFile())
                readShow (chosen);
        });
    }

    void AppCore::saveShow()
    {
        if (show.showFile != juce::File() && show.showFile.getParentDirectory().isDirectory())
            writeShowAsync (show.showFile, true);
        else
            saveShowAs();
    }

    void AppCore::saveShowAs()
    {
        askWhereToSave (false);
    }

    void AppCore::askWhereToSave (bool newName)
    {
        // After a refused save the operator was told to save under a new
        // name: an empty show opened from a file goes there too.
        if (! newName && show.slides.empty() && show.chapters.empty() && show.songs.empty())
        {
            say (nothingToSaveMessage());
            saves.ended (SaveEnd::cancelled);
            return;
        }

        // After a save over the show's own file was refused, the chooser must
        // not offer that file again: its overwrite question defaults to yes.
        const auto name = show.showName.isNotEmpty() ? show.showName : juce::String ("My Show");
        auto initial = show.showFile != juce::File()
                           ? show.showFile
                           : defaultShowFolder().getChildFile (name + "." + showFileExtension);
        if (newName)
            initial = freeSiblingName (withShowExtension (initial));

        FileRequest request { "Save the show - type the show's name", initial, "*." + showFileExtension,
                              juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting };

        askForFile (request, [this, token = work.token()] (const juce::File& chosen)
        {
            if (token.expired())
                return;
            if (chosen == juce::File())
            {
                saves.ended (SaveEnd::cancelled);
                return;
            }

            const auto target = withShowExtension (chosen);

            // The chooser asked about the typed name only; a file that the
            // added extension runs into is asked about here.
            if (target != chosen && target.exists())
            {
                auto ask = [this, target, token] (bool replace)
                {
                    if (token.expired())
                        return;
                    if (replace)
                        writeShowAsync (target, false);
                    else
                        saves.ended (SaveEnd::cancelled);
                };
                const auto question = "A show named " + target.getFileName() + " is already there. Replace it?";

                if (confirm)
                    confirm (question, ask);
                else
                    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Replace the show?",
                                                        question, "Replace", "Cancel", nullptr,
                                                        juce::ModalCallbackFunction::create ([ask] (int r) { ask (r != 0); }));
                return;
            }

            writeShowAsync (target, false);
        });
    }

    void AppCore::writeShowAsync (const juce::File& target, bool fallbackToSaveAs)
    {
        if (saving)
        {
            say (stillSavingMessage());
            return;
        }

        saving = true;
        saves.start (target);
        juce::Array<juce::File> files;
        const auto name = target.getFileNameWithoutExtension();
        const auto json = showJson (files, name);
        const auto shape = shapeOf (json, files);
        const auto text = json.toStdString();
        say (savingMessage (name));

        // Over the show's own file, by "Save show" or by the chooser, nothing
        // it holds may be lost unasked. Another file the operator chose to
        // replace is another show.
        const bool overOwnFile = writesOver (target, show.showFile);
        auto held = overOwnFile ? std::make_shared<const HeldEntries> (saves.held()) : nullptr;

        // The job is never asked to stop: a quit waits for it, so that the
        // edits it carries reach the disk. What ends the process waits on
        // `save`, which the job holds until it is done.
        auto save = savesUnderWay->queue (name);
        work.addKept ([this, target, files, text, shape, fallbackToSaveAs, held, save, name]
        {
            const auto lost = held != nullptr ? mediaLostBySaving (target, *held, files) : MediaLoss();
            ArchiveWrite result;
            if (lost.total() == 0)
                result = writeShowArchive (target, files, text);

            if (lost.total() == 0 && ! result.ok)
                juce::Logger::writeToLog ("save of " + target.getFullPathName() + " failed: " + result.problem);

            // Kept for whoever ends the process before the hand-back runs.
            save->ended (lost.total() > 0 ? wouldLoseMessage (name, lost)
                                  : result.ok ? savedMessage (name, result.leftOut) : notSavedMessage());

            later ([this, result, lost, target, files, shape, fallbackToSaveAs, id = save->id()]
            {
                saving = false;

                // Empty when a quit that could not wait for this said it already.
                const auto line = savesUnderWay->take (id);
                const auto sayLine = [this, &line] { if (line.isNotEmpty()) say (line); };

                if (lost.total() > 0)
                {
                    sayLine();
                    if (! leaving)
                        askWhereToSave (true);
                    return;
                }

                if (result.ok)
                {
                    show.showFile = target;
                    show.showName = target.getFileNameWithoutExtension();
                    saves.onDisk (shape);
                    saves.holds (heldAfterWriting (files, result.written));
                    if (onTitleChanged)
                        onTitleChanged();
                    show.sendChangeMessage();
                    sayLine();
                    saves.ended (SaveEnd::saved);
                    return;
                }

                if (fallbackToSaveAs && ! leaving)
                {
                    saveShowAs();
                    return;
                }

                sayLine();
                saves.ended (SaveEnd::failed);
            });
        });
    }

    void AppCore::readShow (const juce::File& file)
    {
        say (openingMessage (file.getFileNameWithoutExtension()));

        pool().addJob ([this, file]
        {
            // On the pool, behind any save of this show that is queued.
            removeSaveLeftovers (file);
            auto read = readShowFile (file, showsFolder(), {}, [] { return jobShouldStop(); });
            // No clean-up of another instance takes what this one unpacked.
            if (read.status == ReadStatus::ok)
                holdWorkingFolder (read.opened->folder);

            // The show is put together here too, with what a save of it would
            // write: for a large show that takes seconds, which the message
            // thread must not spend.
            std::shared_ptr<PreparedShow> prepared;
            if (read.status == ReadStatus::ok)
                prepared = prepareOpenedShow (*read.opened, file, [] { return jobShouldStop(); });

            later ([this, file, read = std::move (read), prepared]
            {
                if (read.status == ReadStatus::ok)
                {
                    if (prepared != nullptr)
                        installShow (*read.opened, *prepared);
                }
                else
                    say (notOpenedMessage (file.getFileNameWithoutExtension(), read.status, read.cutShort));
            });
        });
    }

    void AppCore::installShow (const Opened& opened, const juce::File& file)
    {
        auto copy = opened;
        installShow (opened, *prepareOpenedShow (copy, file));
    }

    void AppCore::installShow (const Opened& opened, PreparedShow& prepared)
    {
        // Everything of the old show stops first.
        closeTv();
        music.engine.stop();
        music.clips.clear();
        edits.forget();
        preview.forgetVideo();
        for (auto& target : slotTargets)
            target = -1;    // pictures still loading for the old show's slides go nowhere

        takeOverShow (show, std::move (prepared.show));
        music.engine.volume = show.songVolume;

        // Measuring fits the saved parts to each song's real length.
        std::vector<std::pair<int, juce::File>> toMeasure;
        std::map<int, std::array<double, 3>> savedParts;
        std::set<int> named;
        for (const auto& song : show.songs)
        {
            toMeasure.emplace_back (song.id, song.file);
            savedParts[song.id] = { song.start, song.end, song.playFor };
            if (namedAtOpening (opened, song.file))
                named.insert (song.id);
        }
        // The line that names what was damaged stays: measuring such a song
        // says nothing more about it.
        readSongs (std::move (toMeasure), std::move (savedParts), std::move (named));

        // What a save would write now; and what the file holds, and which of
        // it the show took in: what it did not take in can never be saved
        // again, so it is not saved over.
        saves.onDisk (prepared.shape);
        saves.holds (heldAfterOpening (opened.entries, opened.folder, prepared.files));
        if (onTitleChanged)
            onTitleChanged();
        show.sendChangeMessage();

        say (openedMessage (show.showName, opened));
    }
}
