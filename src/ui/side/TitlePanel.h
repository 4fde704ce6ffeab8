#pragma once

#include "show/Show.h"
#include "ui/side/TitleTables.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/ShowTextEditor.h"
#include "ui/widgets/YSlider.h"

#include <functional>
#include <memory>
#include <vector>

namespace GM
{
    /** The TITLES tab: the source of the selected picture's title (its
        chapter, its own look, or none), what the title looks like (a text style
        or an animated template, font, colours, size, motion) and its words;
        with a chapter open also the chapter's name and its chapter-wide
        settings. The tab only reads the show: every change goes out through
        the callbacks, which the control window turns into the controller's
        commands. Message thread only. */
    class TitlePanel : public juce::Component
    {
    public:
        explicit TitlePanel (const Show& show);
        ~TitlePanel() override;

        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Fills every control from the show, lays the tab out and repaints it.
            Calls no callback; an editor being typed into keeps its text. */
        void refresh();

        /** The look of this tab's single-line editors. */
        static void styleEditor (juce::TextEditor& editor, float height);

        Chips sourceChips;
        ShowTextEditor nameEditor;
        Pill allTitlesPill { "TITLE ON EVERY PICTURE" };
        Pill editChapterPill { "EDIT THE CHAPTER TITLE" };
        Chips sceneChips;
        Pill sameForAllPill { "SAME TITLE FOR EVERY CHAPTER" };
        Pill deleteChapterPill { "DELETE CHAPTER" };
        Chips kindChips;
        Pill pickTemplatePill { "PICK FROM 201 TEMPLATES" };
        Pill removeTemplatePill { "REMOVE THE TEMPLATE - TITLE OFF" };
        Chips motionChips;
        std::vector<std::unique_ptr<ShowTextEditor>> wordEditors;    // always six
        Chips fontChips;
        Chips animChips;
        YSlider sizeSlider { "SIZE", "%", 50, 200, 100, false };

        std::function<void (int, const juce::String&)> onTitleSource;   // slide, "chapter", "own" or "off"
        std::function<void (const TextLook&)> onLook;                   // the edited look, changed
        std::function<void (int, const juce::String&)> onChapterName;   // chapter id, the name typed
        std::function<void (bool)> onScenes;                            // scene naming on or off
        std::function<void()> onOpenTemplates;
        std::function<void()> onDeleteChapter;
        std::function<void()> onSameTitleForAll;
        std::function<void()> onRemoveTemplate;
        std::function<void (int)> onOpenChapter;
        std::function<void (int, bool)> onSetAllTitles;

        /** The code each visible word editor edits, in the editors' order. */
        const juce::StringArray& wordCodes() const { return wordKeys; }

        /** The preview slide drawn at 384 x 216 for the card and style grid, or none. */
        const juce::Image& preview() const { return previewImage; }

        /** Where resized put the drawn parts: the preview card or style grid, the
            text colours' and the accents' swatch rows, and the height the tab needs. */
        int previewTop() const { return tops.preview; }
        int coloursTop() const { return tops.colours; }
        int accentsTop() const { return tops.accents; }
        int contentHeight() const { return tops.content; }

        /** The title source chosen for the selected slide: "chapter", "own" or "off". */
        void chooseSource (const juce::String& id);

        /** The title kind chosen for the edited look: "titles", "lower" or "tpl". */
        void chooseKind (const juce::String& id);

    private:
        const Show& show;
        juce::StringArray wordKeys;
        juce::Image previewImage;

        struct Tops
        {
            int preview = 0;
            int colours = 0;
            int accents = 0;
            int content = 600;
        };

        Tops tops;

        void addWordEditors();
        /** Hands on a copy of the edited look with the change made; nothing without one. */
        void changeLook (const std::function<void (TextLook&)>& change);
        void wordTyped (int index);
        void fillWords (const TextLook* look, int slide, const Chapter* inView);

        void paintHeader (juce::Graphics&);
        void paintCard (juce::Graphics&, const TextLook&);
        void paintStyleGrid (juce::Graphics&, const TextLook&);
        void paintSwatches (juce::Graphics&, const TextLook&);
        void heading (juce::Graphics&, const juce::String& text, int y, int height = 22);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitlePanel)
    };
}
