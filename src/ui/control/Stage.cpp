#include "ui/control/Stage.h"

#include "show/ChapterLookup.h"
#include "show/Drawing.h"
#include "show/Grading.h"
#include "show/ShowQueries.h"
#include "show/SizedPicture.h"
#include "show/SlideDrawing.h"
#include "ui/control/StageText.h"

#include <utility>

namespace GM
{
    Stage::Stage (const Show& s, std::unique_ptr<Platform::TemplateLayer> templateLayer)
        : show (s), layer (std::move (templateLayer))
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        backButton.textHeight = 18;
        backButton.weight = ExtraBold;
        playButton.round = true;
        nextButton.on = true;
        nextButton.textHeight = 18;
        nextButton.weight = ExtraBold;
        previewButton.textHeight = 13;
        putOnButton.on = true;
        putOnButton.textHeight = 13;
        addButton.on = true;
        addButton.textHeight = 18;

        fitChooser.ids = { "fit", "fill" };
        fitChooser.labels = { "FIT", "FILL" };
        fitChooser.chipHeight = 38;
        fitChooser.fontSize = 13.5f;

        if (layer != nullptr)
        {
            layer->setInterceptsMouseClicks (false, false);
            addChildComponent (*layer);
        }

        for (auto* child : std::initializer_list<juce::Component*> { &backButton, &playButton, &nextButton, &fitChooser, &previewButton })
            addAndMakeVisible (child);

        for (auto* child : std::initializer_list<juce::Component*> { &putOnButton, &addButton, &wordsPanel })
            addChildComponent (child);

        wordsPanel.onDone = [this] { closeWords(); };

        const std::pair<Pill*, std::function<void()> Stage::*> presses[] = {
            { &backButton, &Stage::onBack }, { &playButton, &Stage::onPlay }, { &nextButton, &Stage::onNext },
            { &previewButton, &Stage::onPreviewMode }, { &putOnButton, &Stage::onPutOn }, { &addButton, &Stage::onAddPictures },
        };

        for (auto [pill, callback] : presses)
            pill->onClick = [this, callback = callback] { if (this->*callback) (this->*callback)(); };

        fitChooser.onChange = [this] (const juce::String& id) { if (onFit) onFit (id); };
    }

    int Stage::shown() const { return stageShown (show); }

    bool Stage::shownValid() const { return validSlide (show, shown()); }

    const TextLook* Stage::look() const
    {
        return show.titlesOn ? shownLook (show, shown()) : nullptr;
    }

    namespace
    {
        /** The slide as the stage draws it, each picture replaced by its proxy (a
            moving picture by its first frame's), so that a helper thread can draw
            it without the show's proxy cache. Without the full pictures at hand,
            their thumbnails stand in, so that nothing is decoded here. */
        Slide withProxies (const Show& show, const Slide& slide, bool fullPictures)
        {
            Slide copy = slide;
            const bool picturesOnly = drawsOnlyPictures (slide);
            copy.anim = nullptr;
            if (fullPictures)
                copy.picture = show.proxyOf (isMoving (slide) && picturesOnly ? firstFrame (slide) : fullPicture (slide));
            else if (! slide.picture.isValid())
                copy.picture = slide.thumb;
            copy.source = nullptr;
            for (size_t i = 0; i < copy.morePictures.size(); ++i)
                copy.morePictures[i] = fullPictures ? show.proxyOf (morePicture (slide, i)) : moreThumb (slide, i);
            copy.moreSources.clear();
            return copy;
        }

        /** Names the full pictures a slide is drawn from, to know when they were decoded for it. */
        juce::String pictureKeys (const Slide& slide)
        {
            juce::String keys = slide.source != nullptr ? slide.source->key() : juce::String();
            for (const auto& source : slide.moreSources)
                keys << "|" << (source != nullptr ? source->key() : juce::String());
            return keys;
        }
    }

    bool Stage::Asked::same (const Asked& o) const
    {
        if (slide.has_value() != o.slide.has_value() || grade.has_value() != o.grade.has_value() || w != o.w || h != o.h
            || ! juce::approximatelyEqual (scale, o.scale))
            return false;
        return thumbnails == o.thumbnails && (! slide || drawsAlike (*slide, *o.slide)) && (! grade || sameGrade (*grade, *o.grade));
    }

    void Stage::renderShown()
    {
        const auto g = geometry();
        const int s = shown();
        const int w = (int) g.a * 2, h = (int) g.c * 2;
        const float scale = paintScale > 0 ? paintScale : (float) juce::Component::getApproximateScaleFactorForComponent (this);

        Asked asked;
        if (validSlide (show, s) && w > 0 && h > 0)
        {
            asked.slide = show.slides[(size_t) s];
            if (! show.holdOriginal)
                asked.grade = show.grade;
            asked.w = w;
            asked.h = h;
            asked.scale = scale;

            // A picture the cache does not hold is decoded on the helper, and the
            // stage shows the thumbnails until it lands (then it asks again).
            const auto keys = pictureKeys (*asked.slide);
            asked.thumbnails = keys != decodedKeys && ! picturesAtHand (*asked.slide);
            if (! asked.thumbnails)
                decodedKeys = keys;
            else if (keys != decodingKeys)
            {
                decodingKeys = keys;
                decodingJob = decodeJob.ask ([slide = *asked.slide] { decodePictures (slide); return NewestJob::Pictures(); });
            }
        }

        if (asked.same (pictureAsked))
        {
            pictureSlide.stillFor (asked.slide ? s : -1);
            return;
        }

        pictureAsked = asked;

        if (! asked.slide)
        {
            pictureJob.supersede();
            pictureSlide.none();
            shownImage = {};
            sizedImage = {};
            return;
        }

        // Drawn from the proxies through the show's graded cache, which any thread may use.
        // The sized copy is the double-size picture scaled down as paint used to
        // draw it, so that paint only copies its pixels.
        const auto here = ! drawsOnlyPictures (*asked.slide);   // text is drawn on this thread
        const auto job = pictureJob.ask ([&owner = show, slide = withProxies (show, *asked.slide, ! asked.thumbnails), grade = asked.grade, w, h,
                         area = g.picture().withZeroOrigin(), scale] (const NewestJob::Gate& gate)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            const auto drawn = gate.enter ([&]
            {
                juce::Graphics gr (image);
                if (grade)
                    drawSlideGraded (gr, owner, slide, image.getBounds().toFloat(), *grade, 0);
                else
                    drawSlide (gr, owner, slide, image.getBounds().toFloat(), true, false, 0);  // touches no cache
            });
            if (! drawn)
                return NewestJob::Pictures();
            const auto pixels = pixelsOf (area, scale);
            // Opaque, over the stage's black as paint would lay it, so that drawing it is a plain copy.
            juce::Image sized (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
            {
                juce::Graphics gs (sized);
                gs.addTransform (juce::AffineTransform::scale (scale));
                gs.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                gs.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
            }
            return NewestJob::Pictures { image, sized };
        }, here);
        pictureSlide.asked (job, s);
    }

    void Stage::pictureLanded (NewestJob::Pictures p, std::uint64_t job)
    {
        shownImage = p[0];
        sizedImage = p[1];
        pictureSlide.landed (job);
        repaint();
    }

    void Stage::pictureDecoded (std::uint64_t job)
    {
        if (job == decodingJob)
        {
            decodedKeys = std::exchange (decodingKeys, {});
            renderShown();
        }
    }

    void Stage::refresh()
    {
        empty = show.slides.empty();
        addButton.setVisible (empty);

        for (auto* child : std::initializer_list<juce::Component*> { &backButton, &playButton, &nextButton, &fitChooser, &previewButton })
            child->setVisible (! empty);

        const int s = shown();
        const bool valid = validSlide (show, s);

        if (s != lastShown)
        {
            previewFrameNow = {};
            previewSeconds = 0;
            previewRuns = false;
            selectedItem.clear();
            hover.clear();
            dragMode = 0;
            wordsPanel.setVisible (false);
            wordsKind = 0;
            lastShown = s;
        }

        // The icon follows the per-slide reset above, so that a slide change
        // never leaves pause showing for a stage video that no longer plays.
        if (stageVideoShown (show))
            playButton.icon = previewRuns ? Pill::pause : Pill::play;
        else
            playButton.icon = show.autoPlay ? Pill::pause : Pill::play;
        playButton.repaint();

        if (valid)
        {
            const auto& slide = show.slides[(size_t) s];
            fitChooser.selected = slide.fill ? "fill" : "fit";
            fitChooser.setVisible (! empty && (slide.layout == "photo" || slide.video));
            fitChooser.repaint();
        }
        else
        {
            fitChooser.setVisible (false);
        }

        previewButton.on = show.previewMode;
        previewButton.setButtonText (show.previewMode ? "PREVIEW MODE ON" : "PREVIEW MODE");
        previewButton.repaint();
        putOnButton.setVisible (! empty && show.previewMode);

        renderShown();
        renderNext();

        syncTemplate();
        measure();
        resized();
        repaint();
    }

    void Stage::resized()
    {
        const auto b = stageLayout (getWidth());
        fitChooser.setBounds (b.fitChips);
        playButton.setBounds (b.playPill);
        backButton.setBounds (b.backPill);
        nextButton.setBounds (b.nextPill);
        previewButton.setBounds (b.previewPill);
        putOnButton.setBounds (b.putOnPill);
        addButton.setBounds (b.addPill);

        if (layer != nullptr)
            layer->setBounds (b.layer);

        if (wordsPanel.isVisible())
            placeWords();

        renderShown();
    }
}
