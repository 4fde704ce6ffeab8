#include "app/AppCore.h"
#include "show/UnicodeText.h"

#include "app/ShowFileMessages.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/MediaLoss.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"
#include "showfile/ShowShape.h"
#include "showfile/ShowValues.h"

#include <set>

// Opening and saving show files.

namespace GM
{
    juce::String AppCore::showJson (juce::Array<juce::File>& files, const juce::String& showName) const
    {
        return showJsonText (show, files, showName);
    }

    bool AppCore::changedSinceSaved() const
    {
        return showShape (show) != savedShape;
    }

    void AppCore::saveChainEnded (SaveEnd how)
    {
        if (auto done = std::exchange (whenSaveEnds, nullptr))
            done (how);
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
        if (show.slides.empty() && show.chapters.empty() && show.songs.empty())
        {
            say ("NOTHING TO SAVE YET");
            saveChainEnded (SaveEnd::cancelled);
            return;
        }

        const auto name = show.showName.isNotEmpty() ? show.showName : juce::String ("My Show");
        const auto initial = show.showFile != juce::File()
                               ? show.showFile
                               : defaultShowFolder().getChildFile (name + "." + showFileExtension);

        FileRequest request { "Save the show - type the show's name", initial, "*." + showFileExtension,
                              juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting };

        askForFile (request, [this, token = work.token()] (const juce::File& chosen)
        {
            if (token.expired())
                return;
            if (chosen == juce::File())
            {
                saveChainEnded (SaveEnd::cancelled);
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
                        saveChainEnded (SaveEnd::cancelled);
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
        savingTarget = target;
        juce::Array<juce::File> files;
        const auto name = target.getFileNameWithoutExtension();
        const auto json = showJson (files, name);
        const auto shape = shapeOf (json, files);
        const auto text = json.toStdString();
        say ("SAVING " + upperCase (name) + "...");

        // The job is never asked to stop: a quit waits for it, so that the
        // edits it carries reach the disk.
        saveDone = std::make_shared<juce::WaitableEvent> (true);
        pool.addJob ([this, target, files, text, shape, fallbackToSaveAs, done = saveDone]
        {
            // "Save show" writes over the show's own file: never so that media
            // that file holds, and that are missing now, are lost unasked.
            const int lost = fallbackToSaveAs ? mediaLostBySaving (target, files) : 0;
            ArchiveWrite result;
            if (lost == 0)
                result = writeShowArchive (target, files, text);

            if (lost == 0 && ! result.ok)
                juce::Logger::writeToLog ("save of " + target.getFullPathName() + " failed: " + result.problem);

            later ([this, result, lost, target, shape, fallbackToSaveAs]
            {
                saving = false;

                if (lost > 0)
                {
                    say (wouldLoseMessage (target.getFileNameWithoutExtension(), lost));
                    saveShowAs();
                    return;
                }

                if (result.ok)
                {
                    show.showFile = target;
                    show.showName = target.getFileNameWithoutExtension();
                    savedShape = shape;
                    if (onTitleChanged)
                        onTitleChanged();
                    show.sendChangeMessage();
                    say (savedMessage (show.showName, result.leftOut));
                    saveChainEnded (SaveEnd::saved);
                    return;
                }

                if (fallbackToSaveAs)
                {
                    saveShowAs();
                    return;
                }

                say ("THE SHOW COULD NOT BE SAVED");
                saveChainEnded (SaveEnd::failed);
            });
            done->signal();
        });
    }

    void AppCore::readShow (const juce::File& file)
    {
        say ("OPENING " + upperCase (file.getFileNameWithoutExtension()) + "...");

        pool.addJob ([this, file]
        {
            auto read = readShowFile (file, showsFolder(), {}, [] { return jobShouldStop(); });

            later ([this, file, read = std::move (read)]
            {
                if (read.status == ReadStatus::ok)
                    installShow (*read.opened, file);
                else
                    say (notOpenedMessage (file.getFileNameWithoutExtension(), read.status, read.cutShort));
            });
        });
    }

    void AppCore::installShow (const Opened& opened, const juce::File& file)
    {
        const auto& j = opened.json;

        // Everything of the old show stops first.
        closeTv();
        music.engine.stop();
        music.clips.clear();
        edits.forget();
        previewVideo.reset();
        previewVideoSlide = -1;

        show.slides = opened.slides;
        {
            const std::lock_guard<std::mutex> lock (show.cacheLock);
            show.gradedCache.clear();
            show.proxyCache.clear();
        }
        show.picked.clear();

        auto& grade = show.grade;
        grade.look = j["look"].toString();
        if (grade.look.isEmpty())
            grade.look = "none";
        grade.brightness = (float) numberIn (j["brightness"], -100, 100, 0);
        grade.contrast = (float) numberIn (j["contrast"], -100, 100, 0);
        grade.saturation = (float) numberIn (j["saturation"], -100, 100, 0);
        grade.warmth = (float) numberIn (j["warmth"], -100, 100, 0);
        grade.lut = has (j, "lut") ? integerIn (j["lut"], -1, 56, -1) : -1;
        grade.lutAmount = has (j, "lutAmount") ? (float) numberIn (j["lutAmount"], 0, 1, 1) : 1.0f;

        show.transition = j["transition"].toString();
        show.transitionSeconds = numberIn (j["transitionSeconds"], 0, 3600, 0);
        if (show.transition.isEmpty())
            show.transition = "dissolve";
        show.autoPlay = (bool) j["autoPlay"];
        show.loopShow = (bool) j["loopShow"];

        // Chapters: ids in a sane range (never -1, which means no chapter); the
        // first of several with one id stays; the next id follows every id read.
        show.chapters.clear();
        show.nextChapterId = 1;
        show.openChapter = -1;
        std::vector<Chapter> read;
        if (auto* chapters = j["chapters"].getArray())
        {
            for (auto& c : *chapters)
            {
                Chapter chapter;
                chapter.id = integerIn (c["id"], 0, maxChapterId, -1);
                if (chapter.id < 0)
                    continue;
                chapter.name = c["name"].toString();
                chapter.on = (bool) c["on"];
                chapter.byPicture = (bool) c["byPicture"];
                chapter.title = varToLook (c["title"]);
                read.push_back (chapter);
                show.nextChapterId = juce::jmax (show.nextChapterId, chapter.id + 1);
            }
        }

        std::vector<Chapter> ordered;
        std::set<int> taken;
        auto take = [&] (const Chapter& c)
        {
            if (taken.insert (c.id).second)
                ordered.push_back (c);
        };
        if (! (bool) j["chapterOrder"] && ! show.slides.empty() && ! read.empty())
            for (auto& slide : show.slides)
                if (taken.count (slide.chapter) == 0)
                    for (auto& c : read)
                        if (c.id == slide.chapter)
                        {
                            take (c);
                            break;
                        }
        for (auto& c : read)
            take (c);
        show.chapters = ordered;

        // Chapters that show every title but hide some: by picture from now on.
        for (auto& c : show.chapters)
        {
            if (! c.on || c.byPicture)
                continue;
            bool hidden = false;
            for (auto& slide : show.slides)
                hidden = hidden || (slide.chapter == c.id && slide.titleVis == 2);
            if (! hidden)
                continue;
            for (auto& slide : show.slides)
                if (slide.chapter == c.id)
                    slide.titleVis = slide.titleVis == 2 ? 2 : 1;
            c.on = false;
            c.byPicture = true;
        }

        show.scenes = (bool) j["scenes"];
        show.titlesOn = has (j, "titlesOn") ? (bool) j["titlesOn"] : true;
        show.normalize();
        show.onAir = 0;
        show.selected = 0;
        show.slideElapsed = 0;

        // Songs. Their length and peaks come from measuring below; until it
        // lands the saved parts stay on the songs.
        show.songs.clear();
        show.playingSong = -1;
        show.selectedSong = -1;
        show.songPlaying = false;
        show.songPosition = 0;
        auto addSong = [&] (const juce::var& index, const juce::String& name, const juce::var& s)
        {
            const auto i = integerIn (index, 0, opened.files.size() - 1, -1);
            if (i < 0)
                return;
            Song song;
            song.id = show.nextSongId++;
            song.file = opened.files.getReference (i);
            song.name = name;
            if (song.name.isEmpty())
            {
                const auto clean = cleanFileName (song.file);
                song.name = clean.containsChar ('.') ? clean.upToLastOccurrenceOf (".", false, false) : clean;
            }
            song.start = numberIn (s["start"], 0, 1.0e7, 0);
            song.end = numberIn (s["end"], 0, 1.0e7, 0);
            song.playFor = numberIn (s["playFor"], 0, 1.0e7, 0);
            show.songs.push_back (song);
        };
        if (auto* songs = j["songs"].getArray())
        {
            for (auto& s : *songs)
                addSong (s["file"], s["name"].toString(), s);
        }
        else if (has (j, "song"))
        {
            addSong (j["song"], {}, {});
        }

        if (has (j, "loopMode"))
            show.loopMode = j["loopMode"].toString();
        else
            show.loopMode = has (j, "songLoop") && ! (bool) j["songLoop"] ? "off" : "song";
        if (show.loopMode.isEmpty())
            show.loopMode = "list";

        show.crossfade = has (j, "crossfade") ? numberIn (j["crossfade"], 0, 3600, 0) : 0.0;
        show.songVolume = has (j, "songVolume") ? (float) numberIn (j["songVolume"], 0, 1, 0.8) : 0.8f;
        music.engine.volume = show.songVolume;

        if (! show.songs.empty())
        {
            show.playingSong = 0;
            show.selectedSong = 0;
        }

        // Measuring fits the saved parts to each song's real length.
        std::vector<std::pair<int, juce::File>> toMeasure;
        std::map<int, std::array<double, 3>> savedParts;
        for (const auto& song : show.songs)
        {
            toMeasure.emplace_back (song.id, song.file);
            savedParts[song.id] = { song.start, song.end, song.playFor };
        }
        readSongs (std::move (toMeasure), std::move (savedParts));

        show.logo = Logo();
        if (opened.logo != nullptr)
        {
            const auto& l = j["logo"];
            auto& logo = show.logo;
            logo.anim = opened.logo;
            const auto i = integerIn (l["file"], 0, opened.files.size() - 1, -1);
            logo.file = i >= 0 ? opened.files.getReference (i) : juce::File();
            logo.on = (bool) l["on"];
            logo.pos = l["pos"].toString();
            logo.size = (float) numberIn (l["size"], 0, 1, 0);
            logo.opacity = (float) numberIn (l["opacity"], 0, 1, 0);
            if (has (l, "x"))
            {
                logo.x = (float) numberIn (l["x"], 0, 1, 0.5);
                logo.y = (float) numberIn (l["y"], 0, 1, 0.5);
            }
            if (logo.pos.isEmpty())
                logo.pos = "tr";
        }

        show.showFile = file;
        show.showName = file.getFileNameWithoutExtension();
        savedShape = showShape (show);
        if (onTitleChanged)
            onTitleChanged();
        show.sendChangeMessage();

        say (openedMessage (show.showName, opened));
    }
}
