#include "app/AppCore.h"
#include "app/ChapterEdits.h"
#include "app/ChapterMessages.h"
#include "app/LiveRules.h"
#include "app/TemplateStart.h"
#include "show/Tables.h"

// Title templates: the TV's template layer kept in step with the slide on air,
// and the gallery page from which templates go onto titles.

namespace GM
{
    void AppCore::tvTemplate (bool withTransition)
    {
        if (tvWindow() == nullptr || tvWindow()->layer == nullptr)
            return;

        auto& layer = *tvWindow()->layer;
        const auto* look = show.titlesOn ? shownLook (show, show.onAir) : nullptr;

        if (look == nullptr || ! look->isTemplate)
        {
            tvOut.templateDone();
            layer.fade();
            return;
        }

        tvOut.templateDone();

        if (show.blackout)
        {
            layer.fade();
            return;
        }

        layer.setVisible (true);

        if (withTransition)
        {
            // The old title goes now; the timer step plays the new one once the change is over.
            layer.fade();
            tvOut.holdTemplate();
            return;
        }

        startTemplate (layer, show, false);
    }

    void AppCore::openGallery (const TextLook* look, int slide)
    {
        if (controlWindow == nullptr)
            return;

        controlWindow->openSidePage ("gallery");

        // The gallery draws every template with the slide's words, or with
        // none without a look or a valid slide.
        const bool valid = look != nullptr && slide >= 0 && slide < (int) show.slides.size();
        controlWindow->showGallery (wordsJson (valid ? tplWords (show, slide, *look) : juce::StringPairArray (true)));
    }

    void AppCore::openTemplates()
    {
        if (controlWindow == nullptr)
            return;

        const TextLook* look = nullptr;
        int slide = -1;

        if (show.openChapter >= 0)
        {
            const auto* chapter = chapterById (show, show.openChapter);

            if (chapter == nullptr)
                return;

            look = &chapter->title;

            // The words come from the slide on air when it is in this chapter, else its first.
            const auto inChapter = [this, chapter] (int i)
            {
                return i >= 0 && i < (int) show.slides.size() && show.slides[(size_t) i].chapter == chapter->id;
            };

            if (inChapter (show.onAir))
                slide = show.onAir;
            else
                for (int i = 0; i < (int) show.slides.size() && slide < 0; ++i)
                    if (inChapter (i))
                        slide = i;
        }
        else
        {
            look = shownLook (show, show.selected);

            if (look == nullptr)
                return;

            slide = show.selected;
        }

        preview.setGalleryForPreview (false);
        openGallery (look, slide);
    }

    void AppCore::openTemplatesForPreview()
    {
        if (controlWindow == nullptr)
            return;

        if (controlWindow->sidePage() == "gallery" && preview.galleryOpenForPreview())
        {
            controlWindow->openSidePage ({});
            return;
        }

        preview.setGalleryForPreview (true);

        const auto target = previewedSlide (show);
        const auto* look = show.titlesOn ? shownLook (show, target) : nullptr;
        openGallery (look, target);

        say (templateGalleryMessage (! show.slides.empty()));
    }

    void AppCore::templatePicked (int tplId)
    {
        if (controlWindow == nullptr)
            return;

        if (preview.galleryOpenForPreview())
        {
            // The stage's gallery stays open for further picks.
            applyTemplate (previewedSlide (show), tplId);
            return;
        }

        // Same choice as the titles tab makes, so a pick lands on what the
        // operator sees there: a chapter header wins over a selected slide.
        TextLook* look = nullptr;

        if (auto* chapter = chapterById (show, show.openChapter))
            look = &chapter->title;
        else
            look = shownLook (show, show.selected);

        if (look != nullptr)
        {
            remember();
            look->isTemplate = true;
            look->templateId = tplId;
        }

        controlWindow->openSidePage ({});

        if (const auto* info = tplById (tplId))
            say (templatePickedMessage (*info));

        edited (true);
    }

    void AppCore::templateDropped (int tplId)
    {
        applyTemplate (previewedSlide (show), tplId);
    }

    void AppCore::applyTemplate (int slide, int tplId)
    {
        const auto* info = tplById (tplId);

        if (slide < 0 || slide >= (int) show.slides.size() || info == nullptr)
            return;

        remember();
        const auto label = placeTemplate (show, slide, tplId);
        say (templatePlacedMessage (*info, label));
        edited (true);
    }
}
