/*
 * Carries the user's choices out of the tab and the show's state back into it. The constructor
 * gives the controls handlers that end in optional callbacks, and edits to the look pass through
 * changeLook. In the other direction refresh redraws the preview, decides which controls are
 * visible and what they show, and only then lays the tab out, because the layout depends on that
 * visibility. A choice made here appears in the controls once the show has changed and refresh has
 * run.
 */
#include "ui/side/TitlePanel.h"

#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "show/Tables.h"

#include <cmath>

// The TITLES tab: its controls wired to the edited look, the choices of the
// title's source and kind, and the refresh from the show. Its layout, its
// painting and its word editors have files of their own beside this one.

namespace GM
{
    namespace
    {
        // 384 * 9 / 16 = 216, the same proportions that Side::syncCard gives the card it lays over
        // this tab.
        constexpr int previewWidth = 384;
        constexpr int previewHeight = 216;
        const juce::Colour dimText { 0x99ffffff };

        // ids and labels belong together by position, so both lists must keep the same order and
        // length.
        void setChips (Chips& chips, const juce::StringArray& ids, const juce::StringArray& labels,
                       int height, float labelSize, float pad)
        {
            chips.ids = ids;
            chips.labels = labels;
            chips.chipHeight = height;
            chips.fontSize = labelSize;
            chips.pad = pad;
        }

        // The argument true also counts focus held by a child component inside c.
        bool holdsFocus (const juce::Component& c)
        {
            return c.hasKeyboardFocus (true);
        }

        // Sets the field directly instead of going through onChange, so that refresh can follow
        // the show without sending a choice back out.
        void setSelected (Chips& chips, const juce::String& id)
        {
            if (chips.selected != id)
            {
                chips.selected = id;
                chips.repaint();
            }
        }

        bool validSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }
    }

    // The show is held by reference and must outlive the panel.
    TitlePanel::TitlePanel (const Show& s) : show (s)
    {
        setChips (sourceChips, { "chapter", "own", "off" }, { "CHAPTER TITLE", "OWN TITLE", "TITLE OFF" }, 40, 12.5f, 26);
        setChips (sceneChips, { "chapter", "scene" }, { "CHAPTER", "SCENE" }, 38, 12.5f, 26);
        setChips (kindChips, { "titles", "lower", "tpl" }, { "TITLES", "LOWER THIRDS", "201 TEMPLATES" }, 40, 12.5f, 26);
        setChips (motionChips, { "repeat", "alive", "still" },
                  { "REPEAT LIKE THE GALLERY", "COMES IN + KEEPS MOVING", "COMES IN + STAYS" }, 36, 11.5f, 22);

        juce::StringArray fontIds, fontLabels;

        // Both lists are filled from the same table row, which keeps each id beside its label.
        for (const auto& row : titleFonts())
        {
            fontIds.add (row.id);
            fontLabels.add (row.label);
        }

        setChips (fontChips, fontIds, fontLabels, 34, 11.5f, 22);
        setChips (animChips, { "none", "pop", "fade", "slide", "type" }, { "NONE", "POP", "FADE", "SLIDE", "TYPEWRITER" },
                  34, 11.5f, 22);

        sourceChips.onChange = [this] (const juce::String& id) { chooseSource (id); };
        kindChips.onChange = [this] (const juce::String& id) { chooseKind (id); };

        sceneChips.onChange = [this] (const juce::String& id)
        {
            if (onScenes)
                onScenes (id == "scene");
        };

        // These inner lambdas may capture id by reference because changeLook runs the change
        // before it returns; a version that stored the change would need a copy.
        motionChips.onChange = [this] (const juce::String& id) { changeLook ([&id] (TextLook& look) { look.motion = id; }); };
        fontChips.onChange = [this] (const juce::String& id) { changeLook ([&id] (TextLook& look) { look.font = id; }); };
        animChips.onChange = [this] (const juce::String& id) { changeLook ([&id] (TextLook& look) { look.anim = id; }); };

        pickTemplatePill.on = true;

        allTitlesPill.onClick = [this]
        {
            // The chapter is looked up at the click, not when the handler is made, so the tap
            // applies to the chapter in view at that moment.
            if (const auto* chapter = chapterInView (show))
                if (onSetAllTitles)
                    onSetAllTitles (chapter->id, allTitlesTapValue (*chapter));
        };

        editChapterPill.onClick = [this]
        {
            // The index check must stay ahead of the access to show.slides below.
            if (validSlide (show, show.selected) && onOpenChapter)
                onOpenChapter (show.slides[(size_t) show.selected].chapter);
        };

        sameForAllPill.onClick = [this] { if (onSameTitleForAll) onSameTitleForAll(); };
        deleteChapterPill.onClick = [this] { if (onDeleteChapter) onDeleteChapter(); };
        pickTemplatePill.onClick = [this] { if (onOpenTemplates) onOpenTemplates(); };
        removeTemplatePill.onClick = [this] { if (onRemoveTemplate) onRemoveTemplate(); };

        styleEditor (nameEditor, 18);
        nameEditor.setTextToShowWhenEmpty ("Name this chapter", dimText);
        nameEditor.onTextChange = [this]
        {
            if (const auto* chapter = chapterInView (show))
                if (onChapterName)
                    onChapterName (chapter->id, nameEditor.showText());
        };

        addWordEditors();

        // Percent to factor: 150 on the slider becomes a size of 1.5. refresh converts the other
        // way.
        sizeSlider.onChange = [this] (double value)
        {
            changeLook ([value] (TextLook& look) { look.size = (float) (value / 100.0); });
        };

        // addChildComponent does not make the controls visible; refresh turns on those that fit
        // the show's state.
        for (auto* child : std::initializer_list<juce::Component*> {
                 &sourceChips, &nameEditor, &allTitlesPill, &editChapterPill, &sceneChips, &sameForAllPill,
                 &deleteChapterPill, &kindChips, &pickTemplatePill, &removeTemplatePill, &motionChips,
                 &fontChips, &animChips, &sizeSlider })
            addChildComponent (child);
    }

    TitlePanel::~TitlePanel() = default;

    void TitlePanel::changeLook (const std::function<void (TextLook&)>& change)
    {
        const auto* look = editedLook (show);

        if (look == nullptr)
            return;

        // The look found is const and belongs to the show, so the edit is made on a copy that
        // leaves only through onLook.
        auto changed = *look;
        change (changed);

        if (onLook)
            onLook (changed);
    }

    void TitlePanel::chooseSource (const juce::String& id)
    {
        // The source belongs to the selected slide, so the choice is ignored while a chapter is
        // open or when the selection is out of range.
        if (show.openChapter >= 0 || ! validSlide (show, show.selected))
            return;

        if (onTitleSource)
            onTitleSource (show.selected, id);
    }

    void TitlePanel::chooseKind (const juce::String& id)
    {
        const auto* look = editedLook (show);

        if (look == nullptr)
            return;

        // Choosing templates does two things: it turns a text look into a template look, and it
        // opens the picker. When the look is a template already, no edit is reported but the
        // picker still opens.
        if (id == "tpl")
        {
            if (! look->isTemplate)
                changeLook ([] (TextLook& l) { l.isTemplate = true; });

            if (onOpenTemplates)
                onOpenTemplates();

            // Without this return the code below would turn isTemplate off again.
            return;
        }

        const bool lower = id == "lower";

        changeLook ([lower] (TextLook& l)
        {
            l.isTemplate = false;

            // A style that already belongs to the chosen family keeps its style and animation.
            // Going from titles to lower thirds, or back, takes the second row of the new family's
            // table, so both tables need at least two rows.
            if (isLowerStyle (l.style) != lower)
            {
                const auto& row = (lower ? lowerSet() : titleSet())[1];
                l.style = row.style;
                l.anim = row.anim;
            }
        });
    }

    void TitlePanel::refresh()
    {
        const auto* look = editedLook (show);
        const int slideIndex = previewSlide (show);
        const auto* inView = chapterInView (show);
        const bool chapterOpen = show.openChapter >= 0;
        const bool selectionValid = validSlide (show, show.selected);

        if (validSlide (show, slideIndex))
        {
            // The image is made anew on each refresh and starts out cleared, so nothing of an
            // earlier slide shows through.
            previewImage = juce::Image (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (previewImage);
            drawSlide (g, show, slideIndex, { 0.0f, 0.0f, (float) previewWidth, (float) previewHeight }, false, true, 0);
        }
        else
        {
            // Dropping the image keeps preview() from returning a slide that is no longer there.
            previewImage = {};
        }

        sourceChips.setVisible (! chapterOpen && selectionValid);

        if (! chapterOpen && selectionValid)
        {
            const auto& slide = show.slides[(size_t) show.selected];
            // A hidden title counts first: it selects "off" whatever the mode is. Otherwise mode 1
            // is "own" and any other mode is "chapter".
            setSelected (sourceChips, ! show.titleShown (show.selected) ? "off" : slide.titleMode == 1 ? "own" : "chapter");
        }

        for (auto* c : std::initializer_list<juce::Component*> { &nameEditor, &allTitlesPill, &sceneChips,
                                                                  &sameForAllPill, &deleteChapterPill })
            c->setVisible (chapterOpen);

        // Offered only when the selected slide shows a title that comes from an existing chapter.
        // selectionValid has to be tested before the slides are indexed.
        editChapterPill.setVisible (! chapterOpen && selectionValid
                                    && show.slides[(size_t) show.selected].titleMode == 0
                                    && chapterById (show, show.slides[(size_t) show.selected].chapter) != nullptr
                                    && show.titleShown (show.selected));

        if (inView == nullptr)
        {
            allTitlesPill.on = false;
            allTitlesPill.setButtonText ({});
        }
        else
        {
            // Setting the text while the user is typing would overwrite what is being typed.
            if (! holdsFocus (nameEditor))
                nameEditor.setShowText (inView->name);

            const auto state = allTitlesState (show, *inView);
            allTitlesPill.on = state.lit;
            allTitlesPill.setButtonText (state.label);
            // setButtonText repaints only when the text differs, so a change of the lit state
            // alone needs this call.
            allTitlesPill.repaint();
        }

        setSelected (sceneChips, show.scenes ? "scene" : "chapter");

        kindChips.setVisible (look != nullptr);
        // Without a look both flags are false, which hides the template controls and the text
        // controls alike.
        const bool isTemplate = look != nullptr && look->isTemplate;
        const bool isText = look != nullptr && ! look->isTemplate;

        if (look != nullptr)
            setSelected (kindChips, isTemplate ? "tpl" : isLowerStyle (look->style) ? "lower" : "titles");

        pickTemplatePill.setVisible (isTemplate);
        removeTemplatePill.setVisible (isTemplate);
        motionChips.setVisible (isTemplate);
        fontChips.setVisible (isText);
        animChips.setVisible (isText);
        sizeSlider.setVisible (look != nullptr);

        if (look != nullptr)
        {
            setSelected (motionChips, look->motion);
            setSelected (fontChips, look->font);
            setSelected (animChips, look->anim);
            // Rounded to whole percent: a size of 0.875 shows as 88.
            sizeSlider.value = (double) std::lround ((double) look->size * 100.0);
            sizeSlider.repaint();
        }

        fillWords (look, slideIndex, inView);

        // JUCE calls resized by itself only when the size changes. Here the visibility has
        // changed, so it is called directly, after the last control has been set.
        resized();
        repaint();
    }
}
