#include "app/AppCore.h"

#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"

// Opening and saving show files.

namespace GM
{
    namespace
    {
        juce::String savedMessage (const juce::String& name, int leftOut)
        {
            const auto upper = name.toUpperCase();
            if (leftOut == 0)
                return "SAVED " + upper + " - EVERY PICTURE, VIDEO AND SONG IS INSIDE";
            if (leftOut == 1)
                return "SAVED " + upper + " - 1 FILE WAS MISSING AND IS NOT INSIDE";
            return "SAVED " + upper + " - " + juce::String (leftOut) + " FILES WERE MISSING AND ARE NOT INSIDE";
        }
    }

    juce::var AppCore::lookToVar (const TextLook& look) { return GM::lookToVar (look); }
    TextLook AppCore::varToLook (const juce::var& v)    { return GM::varToLook (v); }

    juce::String AppCore::showJson (juce::Array<juce::File>& files, const juce::String& showName) const
    {
        return showJsonText (show, files, showName);
    }

    void AppCore::askForFile (const FileRequest& request, std::function<void (const juce::File&)> done)
    {
        if (chooseFile)
        {
            chooseFile (request, std::move (done));
            return;
        }

        // JUCE's own dialog, so that no helper program is needed.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.initial, request.pattern, false);
        chooser->launchAsync (request.flags, [done = std::move (done)] (const juce::FileChooser& fc)
        {
            const auto results = fc.getResults();
            done (results.isEmpty() ? juce::File() : results.getReference (0));
        });
    }

    void AppCore::openShow() {}

    void AppCore::saveShow()
    {
        if (show.showFile != juce::File() && show.showFile.getParentDirectory().isDirectory())
            writeShowAsync (show.showFile, true);
        else
            saveShowAs();
    }

    void AppCore::saveShowAs()
    {
        if (show.slides.empty() && show.chapters.empty() && show.songs.empty())
        {
            say ("NOTHING TO SAVE YET");
            return;
        }

        const auto name = show.showName.isNotEmpty() ? show.showName : juce::String ("My Show");
        const auto initial = show.showFile != juce::File()
                               ? show.showFile
                               : defaultShowFolder().getChildFile (name + "." + showFileExtension);

        FileRequest request { "Save the show - type the show's name", initial, "*." + showFileExtension,
                              juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting };

        askForFile (request, [this, token = std::weak_ptr<int> (alive)] (const juce::File& chosen)
        {
            if (token.expired() || chosen == juce::File())
                return;

            const auto target = withShowExtension (chosen);

            // The chooser asked about the typed name only; a file that the
            // added extension runs into is asked about here.
            if (target != chosen && target.exists())
            {
                auto ask = [this, target, token] (bool replace)
                {
                    if (replace && ! token.expired())
                        writeShowAsync (target, false);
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
            say ("STILL SAVING...");
            return;
        }

        saving = true;
        juce::Array<juce::File> files;
        const auto name = target.getFileNameWithoutExtension();
        const auto text = showJson (files, name).toStdString();
        say ("SAVING " + name.toUpperCase() + "...");

        pool.addJob ([this, target, files, text, fallbackToSaveAs]
        {
            ArchiveWriteHooks hooks;
            hooks.shouldStop = [] { return jobShouldStop(); };
            const auto result = writeShowArchive (target, files, text, hooks);

            if (! result.ok)
                juce::Logger::writeToLog ("save of " + target.getFullPathName() + " failed: " + result.problem);

            later ([this, result, target, fallbackToSaveAs]
            {
                saving = false;

                if (result.ok)
                {
                    show.showFile = target;
                    show.showName = target.getFileNameWithoutExtension();
                    if (onTitleChanged)
                        onTitleChanged();
                    show.sendChangeMessage();
                    say (savedMessage (show.showName, result.leftOut));
                    return;
                }

                if (fallbackToSaveAs)
                {
                    saveShowAs();
                    return;
                }

                say ("THE SHOW COULD NOT BE SAVED");
            });
        });
    }

    void AppCore::readShow (const juce::File& file)
    {
        say ("CANNOT OPEN " + file.getFileNameWithoutExtension().toUpperCase() + " YET: THIS VERSION READS NO SHOW FILES");
    }
}
