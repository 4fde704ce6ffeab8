/*
 * Carries out single edits straight on the Show it is given. Edits that take a slide index go
 * through slideAt or shownLook and do nothing when these give null. Values are mostly stored as
 * they come, so range checks belong to the caller. The edits that return a bool give false when
 * they left the show as it was.
 */
#include "app/ViewEdits.h"

#include "app/ChapterEdits.h"
#include "show/ChapterLookup.h"

namespace GM
{
    namespace
    {
        // The pointer leads into show.slides, so it holds only until slides are added or removed.
        Slide* slideAt (Show& show, int i)
        {
            if (i < 0 || i >= (int) show.slides.size())
                return nullptr;
            return &show.slides[(size_t) i];
        }
    }

    // The stage's edits
    void placeTitleOf (Show& show, int slide, float offX, float offY, float size)
    {
        if (auto* look = shownLook (show, slide))
        {
            look->offX = offX;
            look->offY = offY;
            look->size = size;
        }
    }

    void setTitleWordOf (Show& show, int slide, const juce::String& key, const juce::String& text)
    {
        if (auto* look = shownLook (show, slide))
            look->words.set (key, text);
    }

    // Clears out entries with no text: a listed word that has text is put back after its removal,
    // an empty one stays out. Words whose keys are not listed are left alone.
    void tidyTitleWordsOf (Show& show, int slide, const juce::StringArray& keys)
    {
        auto* look = shownLook (show, slide);

        if (look == nullptr)
            return;

        for (const auto& key : keys)
        {
            // Copied before the removal, which drops the stored value.
            const auto value = look->words[key];
            look->words.remove (juce::StringRef (key));

            if (value.isNotEmpty())
                look->words.set (key, value);
        }
    }

    void setLayoutWordOf (Show& show, int slide, const juce::String& key, const juce::String& text)
    {
        // Every key other than "title" writes the subtitle.
        if (auto* s = slideAt (show, slide))
            (key == "title" ? s->title : s->subtitle) = text;
    }

    void placeLogoIn (Show& show, const juce::String& pos, float x, float y, float size)
    {
        show.logo.pos = pos;
        show.logo.x = x;
        show.logo.y = y;
        show.logo.size = size;
    }

    void setLogoShownOn (Show& show, const std::vector<int>& slides, bool on)
    {
        // The slide stores the opposite sense, noLogo. Indexes outside the show are skipped, and a
        // repeated index does no harm because the value is set, not toggled.
        for (int i : slides)
            if (auto* slide = slideAt (show, i))
                slide->noLogo = ! on;
    }

    void setSlideSecondsOf (Show& show, int slide, double seconds)
    {
        if (auto* s = slideAt (show, slide))
            s->seconds = seconds;
    }

    void setAllSecondsOf (Show& show, double seconds)
    {
        for (auto& s : show.slides)
            s.seconds = seconds;
    }

    void toggleVideoSoundOf (Show& show, int slide)
    {
        if (auto* s = slideAt (show, slide))
            s->videoSound = ! s->videoSound;
    }

    void setSlideNotesOf (Show& show, int slide, const juce::String& notes)
    {
        if (auto* s = slideAt (show, slide))
            s->notes = notes;
    }

    void setSlideTitleOf (Show& show, int slide, const juce::String& title)
    {
        if (auto* s = slideAt (show, slide))
            s->title = title;
    }

    void setSlideSubtitleOf (Show& show, int slide, const juce::String& subtitle)
    {
        if (auto* s = slideAt (show, slide))
            s->subtitle = subtitle;
    }

    void setSlidePointsOf (Show& show, int slide, const juce::StringArray& points)
    {
        if (auto* s = slideAt (show, slide))
            s->points = points;
    }

    void setSlideFillOf (Show& show, int slide, bool fill)
    {
        if (auto* s = slideAt (show, slide))
            s->fill = fill;
    }

    bool renameChapterIn (Show& show, int chapterId, const juce::String& name)
    {
        auto* chapter = chapterById (show, chapterId);

        // An unchanged name counts as no edit, so the caller can tell from the result whether
        // there is something to follow up.
        if (chapter == nullptr || chapter->name == name)
            return false;

        chapter->name = name;
        return true;
    }

    // The chapter id is stored without being looked up here, and the show is normalized afterwards
    // even when the slide index was outside the list.
    void joinChapterAt (Show& show, int slide, int chapterId)
    {
        if (auto* s = slideAt (show, slide))
            s->chapter = chapterId;

        show.normalize();
    }

    // The side panel's edits

    bool setTitleSourceOf (Show& show, int index, const juce::String& source)
    {
        auto* slide = slideAt (show, index);

        // The source cannot be switched while a chapter is open, whichever slide is asked for.
        if (slide == nullptr || show.openChapter >= 0)
            return false;

        if (source == "chapter")
        {
            // titleMode 0 takes the title from the chapter, 1 from the slide's own look.
            slide->titleMode = 0;
            show.setTitleShown (index, true);
            return true;
        }

        // Any source other than "chapter" and "own" hides the title. titleMode is left as it was,
        // so a slide hidden while on its own title comes back with that look untouched.
        if (source != "own")
        {
            show.setTitleShown (index, false);
            return true;
        }

        // Only a real switch to the own title fills it in; choosing "own" again skips this and
        // keeps the edits made since.
        if (slide->titleMode != 1)
        {
            if (const auto* chapter = chapterById (show, slide->chapter))
            {
                const auto chapterLook = chapter->title;
                slide->ownTitle = chapterLook;

                // Every look has these two lines looked up; a template adds the codes of its own
                // words.
                juce::StringArray codes { "l1", "l2" };

                if (chapterLook.isTemplate)
                    codes.addArray (templateWordCodes (chapterLook.templateId));

                // Words typed into the own look before stay; the empty ones
                // take what the chapter title shows on this slide.
                for (const auto& code : codes)
                    if (slide->ownTitle.words.getValue (code, {}).isEmpty())
                    {
                        const auto word = show.titleText (index, chapterLook, code);

                        // A word the chapter title leaves empty on this slide gets no entry.
                        if (word.isNotEmpty())
                            slide->ownTitle.words.set (code, word);
                    }
            }
            else if (slide->ownTitle.words.getValue ("l1", {}).isEmpty())
            {
                // With no chapter to copy from, the slide's name serves as the first line, but
                // only where none was typed.
                slide->ownTitle.words.set ("l1", slide->name);
            }

            slide->titleMode = 1;
        }

        show.setTitleShown (index, true);
        return true;
    }

    // Overwrites the whole look being edited, words included, so the caller passes a complete look
    // and not just the changed parts.
    bool setEditedLookTo (Show& show, const TextLook& look)
    {
        auto* edited = editedLook (show);

        if (edited == nullptr)
            return false;

        *edited = look;
        return true;
    }

    // The three times go in together and unchanged, so the caller settles their range and order. A
    // song index outside the list changes nothing.
    void setSongTimesOf (Show& show, int song, double start, double end, double playFor)
    {
        if (song < 0 || song >= (int) show.songs.size())
            return;

        auto& s = show.songs[(size_t) song];
        s.start = start;
        s.end = end;
        s.playFor = playFor;
    }

    void setSlideLayoutOf (Show& show, int slide, const juce::String& layout)
    {
        if (auto* s = slideAt (show, slide))
            s->layout = layout;
    }
}
