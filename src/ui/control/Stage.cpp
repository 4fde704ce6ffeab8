#include "ui/control/Stage.h"

#include "show/SlideDrawing.h"
#include "ui/control/StageText.h"

namespace GM
{
    Stage::Stage (Show& s, std::unique_ptr<Platform::TemplateLayer> templateLayer)
        : show (s), layer (std::move (templateLayer))
    {
        backPill.textHeight = 18;
        backPill.weight = ExtraBold;
        playPill.round = true;
        nextPill.on = true;
        nextPill.textHeight = 18;
        nextPill.weight = ExtraBold;
        previewPill.textHeight = 13;
        putOnPill.on = true;
        putOnPill.textHeight = 13;
        addPill.on = true;
        addPill.textHeight = 18;

        fitChips.ids = { "fit", "fill" };
        fitChips.labels = { "FIT", "FILL" };
        fitChips.chipHeight = 38;
        fitChips.fontSize = 13.5f;

        if (layer != nullptr)
        {
            layer->setInterceptsMouseClicks (false, false);
            addChildComponent (*layer);
        }

        for (auto* child : std::initializer_list<juce::Component*> { &backPill, &playPill, &nextPill, &fitChips, &previewPill })
            addAndMakeVisible (child);

        for (auto* child : std::initializer_list<juce::Component*> { &putOnPill, &addPill, &words })
            addChildComponent (child);

        words.onDone = [this] { closeWords(); };
    }

    int Stage::shown() const { return stageShown (show); }

    bool Stage::shownValid() const { return validSlide (show, shown()); }

    TextLook* Stage::look()
    {
        const int s = shown();

        if (! validSlide (show, s) || ! show.titlesOn || ! show.titleShown (s))
            return nullptr;

        auto& slide = show.slides[(size_t) s];

        if (slide.titleMode == 1)
            return &slide.ownTitle;

        for (auto& chapter : show.chapters)
            if (chapter.id == slide.chapter)
                return &chapter.title;

        return nullptr;
    }

    void Stage::renderShown()
    {
        const auto g = geometry();
        const int s = shown();
        const int w = (int) g.a * 2, h = (int) g.c * 2;

        if (! validSlide (show, s) || w <= 0 || h <= 0)
        {
            shownImage = {};
            return;
        }

        shownImage = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics gr (shownImage);
        drawSlide (gr, show, s, shownImage.getBounds().toFloat(), show.holdOriginal, true, 0);
    }

    void Stage::refresh()
    {
        empty = show.slides.empty();
        addPill.setVisible (empty);

        for (auto* child : std::initializer_list<juce::Component*> { &backPill, &playPill, &nextPill, &fitChips, &previewPill })
            child->setVisible (! empty);

        const int s = shown();
        const bool valid = validSlide (show, s);

        if (s != lastShown)
        {
            previewFrame = {};
            previewVideoPos = 0;
            previewPlaying = false;
            selectedItem.clear();
            hover.clear();
            dragMode = 0;
            words.setVisible (false);
            wordsMode = 0;
            lastShown = s;
        }

        // The icon follows the per-slide reset above, so that a slide change
        // never leaves pause showing for a stage video that no longer plays.
        if (stageVideoShown (show))
            playPill.icon = previewPlaying ? Pill::pause : Pill::play;
        else
            playPill.icon = show.autoPlay ? Pill::pause : Pill::play;
        playPill.repaint();

        if (valid)
        {
            const auto& slide = show.slides[(size_t) s];
            fitChips.selected = slide.fill ? "fill" : "fit";
            fitChips.setVisible (! empty && (slide.layout == "photo" || slide.video));
            fitChips.repaint();
        }
        else
        {
            fitChips.setVisible (false);
        }

        previewPill.on = show.previewMode;
        previewPill.setButtonText (show.previewMode ? "PREVIEW MODE ON" : "PREVIEW MODE");
        previewPill.repaint();
        putOnPill.setVisible (! empty && show.previewMode);

        renderShown();

        // The next slide's card comes from a cache: a change of grade regrades a
        // copy of its pictures just large enough for the card, not its proxy.
        nextImage = nextCache.get (show, stageNextSlide (show), 520, 292);
        nextCache.sweep();

        syncTemplate();
        measure();
        resized();
        repaint();
    }

    void Stage::resized()
    {
        const auto b = stageLayout (getWidth());
        fitChips.setBounds (b.fitChips);
        playPill.setBounds (b.playPill);
        backPill.setBounds (b.backPill);
        nextPill.setBounds (b.nextPill);
        previewPill.setBounds (b.previewPill);
        putOnPill.setBounds (b.putOnPill);
        addPill.setBounds (b.addPill);

        if (layer != nullptr)
            layer->setBounds (b.layer);

        if (words.isVisible())
            placeWords();
    }
}
