#include "showfile/ShowInstall.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowShape.h"
#include "showfile/ShowValues.h"

#include <unordered_map>
#include <unordered_set>

namespace GM
{
    /** Fills a show made for the purpose, never the live one, with the opened
        show and these slides of it; takeOverShow hands it on. */
    static void fill (Show& show, const OpenedShow& opened, std::vector<Slide> slides, const juce::File& file)
    {
        const auto& j = opened.json;

        show.slides = std::move (slides);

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

        // Every step below looks chapters up by id and walks the slides once:
        // a file may hold hundreds of thousands of both.
        std::vector<Chapter> ordered;
        std::unordered_set<int> taken;
        auto take = [&] (const Chapter& c)
        {
            if (taken.insert (c.id).second)
                ordered.push_back (c);
        };
        if (! (bool) j["chapterOrder"] && ! show.slides.empty() && ! read.empty())
        {
            std::unordered_map<int, size_t> firstRead;      // the first chapter read with each id
            for (size_t k = 0; k < read.size(); ++k)
                firstRead.emplace (read[k].id, k);
            for (auto& slide : show.slides)
                if (taken.count (slide.chapter) == 0)
                    if (const auto c = firstRead.find (slide.chapter); c != firstRead.end())
                        take (read[c->second]);
        }
        for (auto& c : read)
            take (c);
        show.chapters = std::move (ordered);

        // Chapters that show every title but hide some: by picture from now on.
        std::unordered_set<int> hiding;         // chapters with a slide whose title is hidden
        for (auto& slide : show.slides)
            if (slide.titleVis == 2)
                hiding.insert (slide.chapter);
        std::unordered_set<int> byPicture;
        for (auto& c : show.chapters)
        {
            if (! c.on || c.byPicture || hiding.count (c.id) == 0)
                continue;
            byPicture.insert (c.id);
            c.on = false;
            c.byPicture = true;
        }
        if (! byPicture.empty())
            for (auto& slide : show.slides)
                if (byPicture.count (slide.chapter) != 0)
                    slide.titleVis = slide.titleVis == 2 ? 2 : 1;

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
            // -1 is a song saved without a file: nothing of it was lost.
            if ((index.isInt() || index.isInt64() || index.isDouble()) && (double) index == -1.0)
                return;

            Song song;
            song.id = show.nextSongId++;
            song.name = name;
            const auto i = fileIndexIn (index, opened.files.size());
            if (i >= 0)
            {
                song.file = opened.files.getReference (i);
            }
            else if (opened.folder != juce::File())
            {
                // A "file" that names no file of the list: the song stays with a
                // file that does not exist, so that its measuring says it could
                // not be opened and a save counts it as missing.
                song.file = opened.folder.getChildFile ("files/song " + juce::String ((int) show.songs.size() + 1) + "_missing");
            }
            if (song.name.isEmpty() && i >= 0 && song.file != juce::File())
            {
                const auto clean = cleanFileName (song.file);
                song.name = clean.containsChar ('.') ? clean.upToLastOccurrenceOf (".", false, false) : clean;
            }
            else if (song.name.isEmpty())
            {
                // Named by its place, so that the line that says it is lost names it.
                song.name = "Song " + juce::String ((int) show.songs.size() + 1);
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

        if (! show.songs.empty())
        {
            show.playingSong = 0;
            show.selectedSong = 0;
        }

        // A logo that does not load here keeps its file and its settings: it
        // is still the operator's, and a save writes it again.
        show.logo = Logo();
        const auto& l = j["logo"];
        const auto logoIndex = l.isObject() ? fileIndexIn (l["file"], opened.files.size()) : -1;
        const auto logoFile = logoIndex >= 0 ? opened.files.getReference (logoIndex) : juce::File();
        if (opened.logo != nullptr || logoFile != juce::File())
        {
            auto& logo = show.logo;
            logo.anim = opened.logo;
            logo.file = logoFile;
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
    }

    void takeOverShow (Show& show, Show&& made)
    {
        // What fill sets, moved and not copied: only letting go of the old
        // show's slides and chapters takes time here.
        show.slides = std::move (made.slides);
        {
            const std::lock_guard<std::mutex> lock (show.cacheLock);
            show.gradedCache.clear();
            show.proxyCache.clear();
        }
        show.picked.clear();

        show.grade = made.grade;
        show.transition = made.transition;
        show.transitionSeconds = made.transitionSeconds;
        show.autoPlay = made.autoPlay;
        show.loopShow = made.loopShow;

        show.chapters = std::move (made.chapters);
        show.nextChapterId = made.nextChapterId;
        show.openChapter = made.openChapter;
        show.scenes = made.scenes;
        show.titlesOn = made.titlesOn;
        show.onAir = made.onAir;
        show.selected = made.selected;
        show.slideElapsed = made.slideElapsed;

        // Song ids go on counting in the live show.
        show.songs = std::move (made.songs);
        for (auto& song : show.songs)
            song.id = show.nextSongId++;
        show.playingSong = made.playingSong;
        show.selectedSong = made.selectedSong;
        show.songPlaying = made.songPlaying;
        show.songPosition = made.songPosition;
        show.loopMode = made.loopMode;
        show.crossfade = made.crossfade;
        show.songVolume = made.songVolume;

        show.logo = std::move (made.logo);
        show.showFile = made.showFile;
        show.showName = made.showName;
    }

    void installOpenedShow (Show& show, const OpenedShow& opened, const juce::File& file)
    {
        Show made;
        fill (made, opened, opened.slides, file);
        takeOverShow (show, std::move (made));
    }

    std::unique_ptr<PreparedShow> prepareOpenedShow (OpenedShow& opened, const juce::File& file,
                                                     const std::function<bool()>& shouldStop)
    {
        const auto stopped = [&shouldStop] { return shouldStop && shouldStop(); };
        if (stopped())
            return {};

        auto prepared = std::make_unique<PreparedShow>();
        fill (prepared->show, opened, std::move (opened.slides), file);
        opened.slides = {};
        opened.json = juce::var();      // the parsed text is not needed again: its memory goes before the save's text is made
        if (stopped())
            return {};

        prepared->shape = shapeOf (showJsonText (prepared->show, prepared->files, prepared->show.showName), prepared->files);
        return prepared;
    }
}
