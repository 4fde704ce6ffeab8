#include "showfile/ShowReading.h"

#include "showfile/SaveFits.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowValues.h"

#include <sys/stat.h>

namespace GM
{
    juce::File makeWorkingFolder (const juce::File& showsFolder, const juce::File& showFile)
    {
        if (! showsFolder.createDirectory())
            return {};

        const auto name = juce::File::createLegalFileName (showFile.getFileNameWithoutExtension());
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const auto folder = showsFolder.getChildFile (name + " " + juce::Uuid().toDashedString().substring (0, 8));
            // mkdir fails on any name already there, a link included: the
            // folder is always new and empty.
            if (::mkdir (folder.getFullPathName().toRawUTF8(), 0755) == 0)
                return folder;
            if (errno != EEXIST)
                return {};
        }
        return {};
    }

    juce::var parseShowJson (const juce::String& text, int depthLimit)
    {
        JsonLimits limits;
        limits.depth = depthLimit;
        juce::var parsed;
        parseJson (text, limits, parsed);
        return parsed;
    }

    juce::Image SlideReader::thumbOf (int index, int page)
    {
        if (index < 0 || index >= files.size())
            return {};

        // Slides of one picture share its thumbnail, so that a file of many
        // slides on one picture costs one thumbnail.
        const auto key = std::make_pair (index, page);
        auto found = thumbs.find (key);
        if (found == thumbs.end())
        {
            const auto small = Platform::loadPicture (files.getReference (index), page, false, thumbnailCover);
            found = thumbs.emplace (key, small.isValid() ? thumbnailOf (small) : juce::Image()).first;
        }
        return found->second;
    }

    Slide SlideReader::read (const juce::var& s)
    {
        Slide slide;
        const auto index = integerIn (s["file"], -1, files.size() - 1, -2);
        slide.name = s["name"].toString();
        slide.page = integerIn (s["page"], -1, 1000000, 0);
        slide.video = (bool) s["video"];
        if (index >= 0)
            slide.file = files.getReference (index);
        else if (index == -2 && folder != juce::File())
            slide.file = folder.getChildFile ("files/" + safeEntryPart (s["file"].toString()).substring (0, 40) + "_missing");

        // A slide whose media do not load is kept with its file, drawn as the
        // layout's empty picture, so that saving the show again loses nothing.
        bool loaded = false;
        if (index >= 0 && slide.video)
        {
            auto found = videos.find (index);
            if (found == videos.end())
                found = videos.emplace (index, slide.file.existsAsFile() ? Platform::openVideo (slide.file)
                                                                         : Platform::VideoInfo()).first;
            if (found->second.ok)
            {
                slide.videoLength = found->second.duration;
                slide.source = cache->sourceFor (slide.file, -1, true);
                auto& thumb = thumbs[{ index, 0 }];
                if (! thumb.isValid())
                    thumb = thumbnailOf (found->second.poster);
                found->second.poster = {};
                slide.thumb = thumb;
                loaded = true;
            }
        }
        else if (index >= 0)
        {
            const bool pdf = slide.file.hasFileExtension ("pdf");
            // A page the PDF lacks shows its first page.
            int page = pdf ? std::max (1, slide.page) : -1;
            slide.thumb = thumbOf (index, page);
            if (pdf && ! slide.thumb.isValid() && page != 1)
                slide.thumb = thumbOf (index, page = 1);

            if (slide.thumb.isValid())
            {
                slide.source = cache->sourceFor (slide.file, page);
                if (! pdf)
                {
                    // A moving picture's times are read once per file too, however
                    // many slides show it; its frames are decoded when shown.
                    auto found = anims.find (index);
                    if (found == anims.end())
                        found = anims.emplace (index, movingPictureOf (slide.file, *cache)).first;
                    slide.anim = found->second;
                }
                loaded = true;
            }
        }
        if (! loaded && index != -1)
            ++notLoaded;        // -1 is a slide saved without a file: nothing failed

        if (slide.video)
        {
            slide.videoSound = has (s, "videoSound") ? (bool) s["videoSound"] : true;
            slide.videoVolume = has (s, "videoVolume") ? (float) numberIn (s["videoVolume"], 0, 1, 1) : 1.0f;
        }

        slide.seconds = numberIn (s["seconds"], 0, 1.0e6, 0);
        slide.notes = s["notes"].toString();
        slide.fill = (bool) s["fill"];
        slide.layout = s["template"].toString();
        if (slide.layout.isEmpty())
            slide.layout = "photo";
        slide.title = s["title"].toString();
        slide.subtitle = s["subtitle"].toString();

        if (auto* points = s["points"].getArray())
            for (auto& p : *points)
                slide.points.add (p.toString());

        if (auto* more = s["more"].getArray())
        {
            for (auto& m : *more)
            {
                const auto j = integerIn (m, -1, files.size() - 1, -2);
                if (j < 0)
                {
                    if (j != -1)
                        ++notLoaded;
                    continue;
                }
                // An extra picture that does not load keeps its file, without a picture;
                // one that loads keeps its thumbnail and is decoded when shown.
                const auto& file = files.getReference (j);
                const int page = file.hasFileExtension ("pdf") ? 1 : -1;
                const auto thumb = thumbOf (j, page);
                slide.morePictures.push_back ({});
                slide.moreFiles.push_back (file);
                slide.moreSources.push_back (thumb.isValid() ? cache->sourceFor (file, page) : nullptr);
                slide.moreThumbs.push_back (thumb);
                if (! thumb.isValid())
                    ++notLoaded;
            }
        }

        slide.chapter = has (s, "chapter") ? integerIn (s["chapter"], 0, maxChapterId, -1) : -1;
        slide.titleMode = has (s, "titleMode") ? integerIn (s["titleMode"], 0, 2, 0) : 0;
        slide.titleVis = has (s, "titleVis") ? integerIn (s["titleVis"], 0, 2, 0) : 0;
        if (slide.titleMode == 2)
        {
            slide.titleMode = 0;
            slide.titleVis = 2;
        }
        slide.ownTitle = varToLook (s["ownTitle"]);
        slide.noLogo = (bool) s["noLogo"];
        return slide;
    }

    std::shared_ptr<const Anim> readLogo (const juce::var& logo, const juce::Array<juce::File>& files)
    {
        const auto index = fileIndexIn (logo["file"], files.size());
        if (index < 0 || ! files.getReference (index).existsAsFile())
            return nullptr;

        const auto& file = files.getReference (index);
        if (auto anim = makeAnim (Platform::loadFrames (file)))
            return anim;

        const auto pictures = Platform::loadPictures (file, true, 1);
        if (! pictures.empty() && pictures.front().image.isValid())
            return stillAnim (pictures.front().image);
        return nullptr;
    }

    ShowRead readShowFile (const juce::File& file, const juce::File& showsFolder, const ReadLimits& limits,
                           const std::function<bool()>& shouldStop)
    {
        ShowRead result;
        const auto archive = ShowArchive::open (file, limits, &result.status);
        if (archive == nullptr)
            return result;

        result.cutShort = archive->cutShort();
        juce::String text;
        result.status = archive->readJson (text, limits);
        if (result.status != ReadStatus::ok)
            return result;

        result.status = ReadStatus::failed;

        // Nesting, values or names past the limits would cost the reader its
        // memory or its time: such a text is no show. What is no strict JSON
        // is a description that cannot be read.
        auto opened = std::make_shared<OpenedShow>();
        switch (parseJson (text, limits.json(), opened->json))
        {
            case JsonCheck::fits:    break;
            case JsonCheck::notJson: result.status = ReadStatus::damaged; return result;
            case JsonCheck::tooDeep:
            case JsonCheck::tooMany: return result;
        }
        text = {};
        if (! describesAShow (opened->json))
        {
            result.status = ReadStatus::damaged;
            return result;
        }
        if (listsTooManyFiles (opened->json, limits))
        {
            result.status = ReadStatus::tooMany;
            return result;
        }

        // Each slide is written with every key when the show is saved: slides
        // that alone would be written larger than the reader takes make a show
        // that could not be saved again, refused before anything is unpacked.
        int slideObjects = 0;
        if (auto* slides = opened->json["slides"].getArray())
            for (auto& s : *slides)
                slideObjects += s.getDynamicObject() != nullptr ? 1 : 0;
        if (slideObjects > (limits.jsonBytes - showNameReserve) / leastSavedSlideBytes())
            return result;

        // A slide or a chapter that is no object holds nothing to show: it is
        // damaged, left out and counted, never read as one of the first file
        // or of chapter 0.
        if (auto* chapters = opened->json["chapters"].getArray())
        {
            const auto before = chapters->size();
            chapters->removeIf ([] (const juce::var& c) { return c.getDynamicObject() == nullptr; });
            opened->damagedChapters = before - chapters->size();
        }

        juce::StringArray names;
        if (auto* list = opened->json["files"].getArray())
            for (auto& element : *list)
                names.add (element.toString());

        opened->folder = makeWorkingFolder (showsFolder, file);
        if (opened->folder == juce::File())
            return result;

        const auto unpacked = archive->unpack (opened->folder, names, limits, shouldStop, &opened->damaged);
        if (unpacked != ReadStatus::ok)
        {
            // Only what this opening made: a new folder that holds no link.
            opened->folder.deleteRecursively (false);
            result.status = unpacked;
            return result;
        }

        for (auto& name : names)
        {
            opened->files.add (mediaFileIn (opened->folder, name));
            if (! opened->files.getLast().existsAsFile())
                ++opened->missing;
        }
        opened->cutShort = result.cutShort;
        opened->entries = archive->entryNames();

        SlideReader reader (opened->files);
        reader.folder = opened->folder;
        if (auto* slides = opened->json["slides"].getArray())
        {
            opened->slides.reserve ((size_t) slideObjects);
            for (auto& s : *slides)
            {
                if (shouldStop && shouldStop())
                {
                    opened->folder.deleteRecursively (false);
                    return result;
                }
                if (s.getDynamicObject() != nullptr)
                    opened->slides.push_back (reader.read (s));
                else
                    ++opened->damagedSlides;
            }
        }
        opened->notLoaded = reader.notLoaded;

        const auto& logo = opened->json["logo"];
        if (logo.isObject())
        {
            opened->logo = readLogo (logo, opened->files);
            if (opened->logo == nullptr)
                ++opened->notLoaded;
        }

        if (! savesWithinLimits (*opened, file, limits))
        {
            opened->folder.deleteRecursively (false);
            return result;
        }

        result.status = ReadStatus::ok;
        result.opened = std::move (opened);
        return result;
    }
}
