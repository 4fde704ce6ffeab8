/*
 * Turns a show into the JSON text of "show.json", and title looks into JSON and back. showJsonText
 * calls showVar, which builds one object from the slides, songs, logo and chapters, while
 * lookToVar serves both a slide's own title and a chapter's. Media are written as numbers:
 * fileIndex looks each path up in the caller's `files` array, which grows as slides, then songs,
 * then the logo are visited. The "files" list is therefore made last, once every number has been
 * given out. Slides are read back in SlideReader::read, which uses varToLook for their titles.
 */
#include "showfile/ShowJson.h"

#include "show/Version.h"
#include "showfile/JsonText.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowValues.h"

namespace GM
{
    namespace
    {
        juce::var newObject() { return juce::var (new juce::DynamicObject()); }

        // The object must come from newObject: any other var has no DynamicObject, and the pointer
        // would be null here. Copies of a var share the one object, so a key set through one copy
        // shows in all of them.
        void set (juce::var& object, const char* key, const juce::var& value)
        {
            object.getDynamicObject()->setProperty (key, value);
        }

        // Saves what SlideReader::read needs to build the slide again. Thumbnails and picture
        // sources are left out, as reading makes them anew from the files. A new key has to be
        // added in both places, or it is lost when the show is next saved.
        juce::var slideVar (const Slide& s, juce::Array<juce::File>& files)
        {
            // Each key is written even when it holds its default. readShowFile refuses a show with
            // too many slides by the least size of a saved slide, which counts on this.
            auto o = newObject();
            set (o, "name", s.name);
            // A slide without a file gets -1, which the reader takes as nothing missing. The
            // slide's own file is numbered before its extra pictures.
            set (o, "file", fileIndex (files, s.file));
            set (o, "page", s.page);
            set (o, "seconds", s.seconds);
            set (o, "notes", s.notes);
            set (o, "fill", s.fill);
            set (o, "template", s.layout);
            set (o, "title", s.title);
            set (o, "subtitle", s.subtitle);

            // A var made from an array copies it, so the array is filled before it is set.
            juce::Array<juce::var> points;
            for (auto& p : s.points)
                points.add (p);
            set (o, "points", points);

            juce::Array<juce::var> more;
            for (auto& f : s.moreFiles)
                more.add (fileIndex (files, f));
            set (o, "more", more);

            set (o, "chapter", s.chapter);
            set (o, "titleMode", s.titleMode);
            set (o, "titleVis", s.titleVis);
            set (o, "ownTitle", lookToVar (s.ownTitle));
            set (o, "video", s.video);
            set (o, "videoSound", s.videoSound);
            set (o, "videoVolume", (double) s.videoVolume);
            set (o, "noLogo", s.noLogo);
            return o;
        }
    }

    juce::var lookToVar (const TextLook& look)
    {
        auto o = newObject();
        set (o, "template", look.isTemplate);
        set (o, "style", look.style);
        set (o, "anim", look.anim);
        set (o, "templateId", look.templateId);
        set (o, "font", look.font);
        set (o, "colour", colourText (look.colour));
        set (o, "accent", colourText (look.accent));
        set (o, "size", (double) look.size);
        set (o, "offX", (double) look.offX);
        set (o, "offY", (double) look.offY);
        set (o, "motion", look.motion);

        // The words go into an object of their own, so that their keys cannot clash with the
        // look's. Keys and values are parallel arrays: values[i] belongs to keys[i].
        auto words = newObject();
        auto& keys = look.words.getAllKeys();
        auto& values = look.words.getAllValues();
        for (int i = 0; i < keys.size(); ++i)
            words.getDynamicObject()->setProperty (keys[i], values[i]);
        set (o, "words", words);
        return o;
    }

    // Anything but an object gives a default TextLook at once, without the fallbacks at the end.
    TextLook varToLook (const juce::var& v)
    {
        TextLook look;
        auto* o = v.getDynamicObject();
        if (o == nullptr)
            return look;

        // A missing key reads as void, which is false as a bool and empty as text. Where that
        // would differ from TextLook's own default, hasProperty guards the line.
        look.isTemplate = (bool) v["template"];
        look.style = v["style"].toString();
        look.anim = v["anim"].toString();
        if (o->hasProperty ("templateId"))
            look.templateId = integerIn (v["templateId"], 0, 1000000, 1);
        look.font = v["font"].toString();
        if (o->hasProperty ("colour"))
            look.colour = colourFromText (v["colour"].toString());
        if (o->hasProperty ("accent"))
            look.accent = colourFromText (v["accent"].toString());
        // A file may hold any number: sizes and offsets stay finite and within
        // what a title can be drawn at.
        look.size = o->hasProperty ("size") ? (float) numberIn (v["size"], 0, 10, 1) : 1.0f;
        look.offX = o->hasProperty ("offX") ? (float) numberIn (v["offX"], -10, 10, 0) : 0.0f;
        look.offY = o->hasProperty ("offY") ? (float) numberIn (v["offY"], -10, 10, 0) : 0.0f;
        // Motion has no fallback below: an empty text in the file stays empty, and only a missing
        // key keeps the default.
        if (o->hasProperty ("motion"))
            look.motion = v["motion"].toString();

        if (auto* words = v["words"].getDynamicObject())
        {
            const auto& properties = words->getProperties();
            for (int i = 0; i < properties.size(); ++i)
                look.words.set (properties.getName (i).toString(), properties.getValueAt (i).toString());
        }

        // These catch an empty text as well as a missing key: "style": "" also becomes "title".
        if (look.style.isEmpty()) look.style = "title";
        if (look.anim.isEmpty())  look.anim = "fade";
        if (look.font.isEmpty())  look.font = "sys";
        return look;
    }

    int fileIndex (juce::Array<juce::File>& files, const juce::File& file)
    {
        if (file.getFullPathName().isEmpty())
            return -1;

        // A file used twice is listed once. Starting from an empty list, slides on A, B and A get
        // 0, 1 and 0. The search is linear, so its cost grows with the number of different files.
        for (int i = 0; i < files.size(); ++i)
            if (files.getReference (i).getFullPathName() == file.getFullPathName())
                return i;

        files.add (file);
        return files.size() - 1;
    }

    juce::var showVar (const Show& show, juce::Array<juce::File>& files, const juce::String& showName)
    {
        // Slides come first, so with an empty `files` their media take the lowest numbers. Moving
        // this below the songs or the logo would renumber the media.
        juce::Array<juce::var> slides;
        for (auto& s : show.slides)
            slides.add (slideVar (s, files));

        auto o = newObject();
        set (o, "app", "GLIMMERLY");
        set (o, "version", version);
        set (o, "showName", showName);
        set (o, "slides", slides);
        set (o, "look", show.grade.look);
        set (o, "brightness", (double) show.grade.brightness);
        set (o, "contrast", (double) show.grade.contrast);
        set (o, "saturation", (double) show.grade.saturation);
        set (o, "warmth", (double) show.grade.warmth);
        set (o, "lut", show.grade.lut);
        set (o, "lutAmount", (double) show.grade.lutAmount);
        set (o, "transition", show.transition);
        set (o, "transitionSeconds", show.transitionSeconds);
        set (o, "autoPlay", show.autoPlay);
        set (o, "loopShow", show.loopShow);

        // A song that plays a file already listed reuses its number.
        juce::Array<juce::var> songs;
        for (auto& song : show.songs)
        {
            auto so = newObject();
            set (so, "file", fileIndex (files, song.file));
            set (so, "name", song.name);
            set (so, "start", song.start);
            set (so, "end", song.end);
            set (so, "playFor", song.playFor);
            songs.add (so);
        }
        set (o, "songs", songs);
        set (o, "loopMode", show.loopMode);
        set (o, "crossfade", show.crossfade);
        set (o, "songVolume", (double) show.songVolume);

        // A logo whose file did not load here is written too: it is kept.
        if ((show.logo.anim != nullptr && ! show.logo.anim->frames.empty()) || show.logo.file != juce::File())
        {
            auto lo = newObject();
            set (lo, "file", fileIndex (files, show.logo.file));
            set (lo, "on", show.logo.on);
            set (lo, "pos", show.logo.pos);
            set (lo, "size", (double) show.logo.size);
            set (lo, "opacity", (double) show.logo.opacity);
            set (lo, "x", (double) show.logo.x);
            set (lo, "y", (double) show.logo.y);
            set (o, "logo", lo);
        }

        // The array keeps the order of show.chapters, and "chapterOrder" below marks that order as
        // meant. Without that mark, installing the show orders the chapters by their slides.
        juce::Array<juce::var> chapters;
        for (auto& c : show.chapters)
        {
            auto co = newObject();
            set (co, "id", c.id);
            set (co, "name", c.name);
            set (co, "on", c.on);
            set (co, "byPicture", c.byPicture);
            set (co, "title", lookToVar (c.title));
            chapters.add (co);
        }
        set (o, "chapters", chapters);
        set (o, "chapterOrder", true);
        set (o, "scenes", show.scenes);
        set (o, "titlesOn", show.titlesOn);

        // Must stay after the last fileIndex call: a file added later would have a number but no
        // name here. The position in this list is the number, so a slide with "file" 2 uses the
        // third name.
        juce::Array<juce::var> names;
        for (int i = 0; i < files.size(); ++i)
            names.add (mediaEntryName (i, files.getReference (i)));
        set (o, "files", names);
        return o;
    }

    juce::String showJsonText (const Show& show, juce::Array<juce::File>& files, const juce::String& showName)
    {
        // Filling `files` is a side effect of this call, so the caller can use the list only
        // afterwards. `text` is kept in a local because the next line passes on only its pointer
        // and size.
        const auto text = jsonText (showVar (show, files, showName));
        return joinedUtf8 ({ { text.data(), text.size() } });
    }
}
