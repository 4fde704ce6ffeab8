#include "ui/side/TitlePanel.h"

#include "app/Constants.h"
#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "show/Tables.h"
#include "ui/side/EditorStyle.h"

#include <cmath>

namespace GM
{
    namespace
    {
        constexpr int previewWidth = 384;
        constexpr int previewHeight = 216;
        const juce::Colour dimText { 0x99ffffff };

        void setChips (Chips& chips, const juce::StringArray& ids, const juce::StringArray& labels,
                       int height, float labelSize, float pad)
        {
            chips.ids = ids;
            chips.labels = labels;
            chips.chipHeight = height;
            chips.fontSize = labelSize;
            chips.pad = pad;
        }

        int chipsHeight (const Chips& chips, int width)
        {
            const auto rects = chips.rects (width);
            return rects.empty() ? 0 : (int) rects.back().getBottom();
        }

        bool holdsFocus (const juce::Component& c)
        {
            return c.hasKeyboardFocus (true);
        }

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

        juce::StringArray templateCodes (int templateId)
        {
            juce::StringArray codes;

            if (const auto* row = tplById (templateId))
                codes.addTokens (row->codes, ",", {});

            codes.removeEmptyStrings();
            return codes;
        }
    }

    TitlePanel::TitlePanel (Show& s) : show (s)
    {
        setChips (sourceChips, { "chapter", "own", "off" }, { "CHAPTER TITLE", "OWN TITLE", "TITLE OFF" }, 40, 12.5f, 26);
        setChips (sceneChips, { "chapter", "scene" }, { "CHAPTER", "SCENE" }, 38, 12.5f, 26);
        setChips (kindChips, { "titles", "lower", "tpl" }, { "TITLES", "LOWER THIRDS", "201 TEMPLATES" }, 40, 12.5f, 26);
        setChips (motionChips, { "repeat", "alive", "still" },
                  { "REPEAT LIKE THE GALLERY", "COMES IN + KEEPS MOVING", "COMES IN + STAYS" }, 36, 11.5f, 22);

        juce::StringArray fontIds, fontLabels;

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
            show.scenes = id == "scene";
            edited();
        };

        motionChips.onChange = [this] (const juce::String& id)
        {
            if (auto* look = editedLook (show))
            {
                look->motion = id;
                edited();
            }
        };

        fontChips.onChange = [this] (const juce::String& id)
        {
            if (auto* look = editedLook (show))
            {
                look->font = id;
                edited();
            }
        };

        animChips.onChange = [this] (const juce::String& id)
        {
            if (auto* look = editedLook (show))
            {
                look->anim = id;
                edited();
            }
        };

        pickTemplatePill.on = true;

        allTitlesPill.onClick = [this]
        {
            if (auto* chapter = chapterInView (show))
                if (onSetAllTitles)
                    onSetAllTitles (chapter->id, allTitlesTapValue (*chapter));
        };

        editChapterPill.onClick = [this]
        {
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
            if (auto* chapter = chapterInView (show))
            {
                chapter->name = nameEditor.getText();
                edited();
            }
        };

        sizeSlider.onChange = [this] (double value)
        {
            if (auto* look = editedLook (show))
            {
                look->size = (float) (value / 100.0);
                edited();
            }
        };

        for (int i = 0; i < 6; ++i)
        {
            auto editor = std::make_unique<juce::TextEditor>();
            styleEditor (*editor, 17);
            editor->onTextChange = [this, i] { wordTyped (i); };
            addChildComponent (*editor);
            wordEditors.push_back (std::move (editor));
        }

        for (auto* child : std::initializer_list<juce::Component*> {
                 &sourceChips, &nameEditor, &allTitlesPill, &editChapterPill, &sceneChips, &sameForAllPill,
                 &deleteChapterPill, &kindChips, &pickTemplatePill, &removeTemplatePill, &motionChips,
                 &fontChips, &animChips, &sizeSlider })
            addChildComponent (child);
    }

    TitlePanel::~TitlePanel() = default;

    void TitlePanel::styleEditor (juce::TextEditor& editor, float height)
    {
        styleSideEditor (editor, height, false, 11);
    }

    void TitlePanel::edited()
    {
        if (onEdited)
            onEdited (true);
    }

    void TitlePanel::wordTyped (int index)
    {
        if (index >= wordCodes.size())
            return;

        if (auto* look = editedLook (show))
        {
            look->words.set (wordCodes[index], wordEditors[(size_t) index]->getText());
            edited();
        }
    }

    void TitlePanel::chooseSource (const juce::String& id)
    {
        if (show.openChapter >= 0 || ! validSlide (show, show.selected))
            return;

        const int index = show.selected;
        auto& slide = show.slides[(size_t) index];

        if (id == "chapter")
        {
            slide.titleMode = 0;
            show.setTitleShown (index, true);
        }
        else if (id == "own")
        {
            if (slide.titleMode != 1)
            {
                if (auto* chapter = chapterById (show, slide.chapter))
                {
                    // The own look starts as the chapter's, with the words the
                    // chapter title shows on this picture typed in.
                    const auto chapterLook = chapter->title;
                    slide.ownTitle = chapterLook;

                    juce::StringArray codes { "l1", "l2" };

                    if (chapterLook.isTemplate)
                        codes.addArray (templateCodes (chapterLook.templateId));

                    for (const auto& code : codes)
                        if (slide.ownTitle.words.getValue (code, {}).isEmpty())
                        {
                            const auto word = show.titleText (index, chapterLook, code);

                            if (word.isNotEmpty())
                                slide.ownTitle.words.set (code, word);
                        }
                }
                else if (slide.ownTitle.words.getValue ("l1", {}).isEmpty())
                {
                    slide.ownTitle.words.set ("l1", slide.name);
                }

                slide.titleMode = 1;
            }

            show.setTitleShown (index, true);
        }
        else
        {
            show.setTitleShown (index, false);
        }

        edited();
    }

    void TitlePanel::chooseKind (const juce::String& id)
    {
        auto* look = editedLook (show);

        if (look == nullptr)
            return;

        if (id == "tpl")
        {
            if (! look->isTemplate)
            {
                look->isTemplate = true;
                edited();
            }

            if (onOpenTemplates)
                onOpenTemplates();

            return;
        }

        look->isTemplate = false;
        const bool lower = id == "lower";

        if (isLowerStyle (look->style) != lower)
        {
            const auto& row = (lower ? lowerSet() : titleSet())[1];
            look->style = row.style;
            look->anim = row.anim;
        }

        edited();
    }

    void TitlePanel::refresh()
    {
        auto* look = editedLook (show);
        const int slideIndex = previewSlide (show);
        auto* inView = chapterInView (show);
        const bool chapterOpen = show.openChapter >= 0;
        const bool selectionValid = validSlide (show, show.selected);

        if (validSlide (show, slideIndex))
        {
            preview = juce::Image (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (preview);
            drawSlide (g, show, slideIndex, { 0.0f, 0.0f, (float) previewWidth, (float) previewHeight }, false, true, 0);
        }
        else
        {
            preview = {};
        }

        sourceChips.setVisible (! chapterOpen && selectionValid);

        if (! chapterOpen && selectionValid)
        {
            const auto& slide = show.slides[(size_t) show.selected];
            setSelected (sourceChips, ! show.titleShown (show.selected) ? "off" : slide.titleMode == 1 ? "own" : "chapter");
        }

        for (auto* c : std::initializer_list<juce::Component*> { &nameEditor, &allTitlesPill, &sceneChips,
                                                                  &sameForAllPill, &deleteChapterPill })
            c->setVisible (chapterOpen);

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
            if (! holdsFocus (nameEditor))
                nameEditor.setText (inView->name, false);

            const auto state = allTitlesState (show, *inView);
            allTitlesPill.on = state.lit;
            allTitlesPill.setButtonText (state.label);
            allTitlesPill.repaint();
        }

        setSelected (sceneChips, show.scenes ? "scene" : "chapter");

        kindChips.setVisible (look != nullptr);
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
            sizeSlider.value = (double) std::lround ((double) look->size * 100.0);
            sizeSlider.repaint();
        }

        fillWords (look, slideIndex, inView);

        resized();
        repaint();
    }

    void TitlePanel::fillWords (const TextLook* look, int slideIndex, Chapter* inView)
    {
        wordCodes.clear();
        juce::StringArray labels, hints;

        if (look != nullptr)
        {
            if (look->isTemplate)
            {
                wordCodes = templateCodes (look->templateId);

                while (wordCodes.size() > 6)
                    wordCodes.remove (6);

                for (const auto& code : wordCodes)
                    labels.add (tplLabel (code));
            }
            else
            {
                wordCodes = { "l1", "l2" };
                labels = { "TOP LINE", "SECOND LINE" };
            }

            // Without typed words a chapter title shows the chapter's label and
            // name; the hints say so where that is what the preview shows.
            const bool chapterWords = validSlide (show, slideIndex) && inView != nullptr
                                      && (show.openChapter >= 0 || show.slides[(size_t) show.selected].titleMode == 0);

            for (int i = 0; i < wordCodes.size(); ++i)
            {
                const auto& code = wordCodes[i];
                juce::String hint = look->isTemplate ? tplDefault (code) : juce::String();

                if (chapterWords)
                {
                    if (i == 0)
                        hint = show.chapterLabel (inView->id);
                    else if (i == 1)
                        hint = inView->name;
                }

                hints.add (hint);
            }
        }

        for (int i = 0; i < (int) wordEditors.size(); ++i)
        {
            auto& editor = *wordEditors[(size_t) i];
            editor.setVisible (i < wordCodes.size());

            if (i >= wordCodes.size())
                continue;

            editor.setTextToShowWhenEmpty (hints[i].isNotEmpty() ? hints[i] : juce::String ("Type here"), dimText);
            editor.setName (labels[i]);

            if (! holdsFocus (editor))
                editor.setText (look->words.getValue (wordCodes[i], {}), false);
        }
    }

    void TitlePanel::resized()
    {
        const int w = getWidth();
        const TitleGeometry geometry (w);
        int y = 66;

        if (sourceChips.isVisible())
        {
            sourceChips.setBounds (20, 66, w - 40, chipsHeight (sourceChips, w - 40));
            y = sourceChips.getBottom() + 14;
        }

        if (editChapterPill.isVisible())
        {
            editChapterPill.setBounds (20, y + 30, w - 40, 42);
            y = editChapterPill.getBottom() + 18;
        }

        if (nameEditor.isVisible())
        {
            nameEditor.setBounds (20, y + 26, w - 40, 46);
            sceneChips.setBounds (20, nameEditor.getBottom() + 12, 210, 38);
            allTitlesPill.setBounds (240, nameEditor.getBottom() + 12, w - 260, 38);
            y = nameEditor.getBottom() + 64;
        }

        if (kindChips.isVisible())
        {
            kindChips.setBounds (20, y + 30, w - 40, chipsHeight (kindChips, w - 40));
            y = kindChips.getBottom() + 14;
        }

        previewTop = y;

        if (kindChips.isVisible())
        {
            if (pickTemplatePill.isVisible())
            {
                pickTemplatePill.setBounds (20, y + geometry.cardHeight + 82, w - 40, 46);
                removeTemplatePill.setBounds (20, pickTemplatePill.getBottom() + 10, w - 40, 42);
                motionChips.setBounds (20, removeTemplatePill.getBottom() + 40, w - 40, chipsHeight (motionChips, w - 40));
                y = motionChips.getBottom() + 14;
            }
            else
            {
                y += 2 * geometry.cellHeight + 74;
            }
        }

        for (auto& editor : wordEditors)
            if (editor->isVisible())
            {
                editor->setBounds (20, y + 26, w - 40, 46);
                y += 84;
            }

        if (fontChips.isVisible())
        {
            fontChips.setBounds (20, y + 30, w - 40, chipsHeight (fontChips, w - 40));
            coloursTop = fontChips.getBottom() + 40;
            accentsTop = coloursTop + geometry.swatch + 38;
            animChips.setBounds (20, accentsTop + geometry.swatch + 46, w - 40, chipsHeight (animChips, w - 40));
            y = animChips.getBottom() + 14;
        }

        if (sizeSlider.isVisible())
        {
            sizeSlider.setBounds (20, y, w - 40, 44);
            y += 56;
        }

        if (sameForAllPill.isVisible())
        {
            sameForAllPill.setBounds (20, y + 10, w - 40, 44);
            deleteChapterPill.setBounds (20, y + 64, w - 40, 44);
            y += 120;
        }

        contentHeight = y + 20;
    }
}
