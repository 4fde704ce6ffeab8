#include "ui/control/Stage.h"

#include "show/ChapterLookup.h"
#include "show/Drawing.h"
#include "show/Grading.h"
#include "show/ShowQueries.h"
#include "show/SizedPicture.h"
#include "show/SlideDrawing.h"
#include "ui/control/StageText.h"

#include <optional>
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
        /** The pictures the stage draws a slide from, its main one first (a
            moving picture's first frame), then its other ones. With decode false
            (the message thread) a picture that its cache does not hold at the
            size asked now stays null and `whole` turns false; with decode true
            (a helper) such a picture is decoded now. */
        std::vector<juce::Image> stagePictures (const Slide& slide, bool decode, bool& whole)
        {
            const auto fetch = [&] (const juce::Image& own, const PictureSourcePtr& source)
            {
                if (own.isValid() || source == nullptr || source->cache == nullptr)
                    return own;
                auto picture = decode ? source->picture() : source->cache->heldPicture (*source);
                whole = whole && picture.isValid();
                return picture;
            };

            const bool framesFirst = isMoving (slide) && drawsOnlyPictures (slide) && ! slide.anim->frames.empty();
            std::vector<juce::Image> pictures { framesFirst ? slide.anim->frames.front() : fetch (slide.picture, slide.source) };
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
                pictures.push_back (fetch (slide.morePictures[i], i < slide.moreSources.size() ? slide.moreSources[i] : nullptr));
            return pictures;
        }

        /** The proxies of the pictures the stage draws the slide from, when
            they are at hand without decoding or scaling anything; else none. */
        std::optional<NewestJob::Pictures> proxiesAtHand (const Show& show, const Slide& slide)
        {
            bool whole = true;
            auto pictures = stagePictures (slide, false, whole);
            if (! whole)
                return std::nullopt;
            for (auto& picture : pictures)
            {
                const auto proxy = show.proxyIfReady (picture);
                if (picture.isValid() && proxy.isNull())
                    return std::nullopt;
                picture = proxy;
            }
            return pictures;
        }

        /** The slide as the stage draws it: each picture replaced by its proxy,
            or, without proxies, by its thumbnail (its own picture when it has
            none), so that it draws without decoding or scaling a full picture. */
        Slide withProxies (const Slide& slide, const NewestJob::Pictures* proxies)
        {
            Slide copy = slide;
            copy.anim = nullptr;
            if (proxies != nullptr && ! proxies->empty())
                copy.picture = proxies->front();
            else if (slide.thumb.isValid() || ! slide.picture.isValid())
                copy.picture = slide.thumb;
            copy.source = nullptr;
            for (size_t i = 0; i < copy.morePictures.size(); ++i)
                copy.morePictures[i] = proxies != nullptr && i + 1 < proxies->size() ? (*proxies)[i + 1] : moreThumb (slide, i);
            copy.moreSources.clear();
            return copy;
        }

        juce::String keyOf (const juce::Image& picture)
        {
            return juce::String::toHexString ((juce::pointer_sized_int) picture.getPixelData());
        }

        /** Names the pictures a slide is drawn from (files, pages, pictures of
            its own), to know what the proxies at hand were made from. */
        juce::String pictureKeys (const Slide& slide)
        {
            const auto name = [] (const juce::Image& own, const PictureSourcePtr& source)
            {
                return own.isValid() || source == nullptr ? keyOf (own) : source->key();
            };
            juce::String keys = name (slide.picture, slide.source);
            if (isMoving (slide) && drawsOnlyPictures (slide) && ! slide.anim->frames.empty())
                keys << "|frames " << keyOf (slide.anim->frames.front());
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
                keys << "|" << name (slide.morePictures[i], i < slide.moreSources.size() ? slide.moreSources[i] : nullptr);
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

            // Nothing is decoded or scaled here: pictures the cache does not
            // hold, and proxies not made yet, are made on the decode helper,
            // and the stage shows the thumbnails until they land (then it asks
            // again).
            const auto keys = pictureKeys (*asked.slide);
            if (auto atHand = proxiesAtHand (show, *asked.slide))
            {
                decodedKeys = keys;
                decodedProxies = std::move (*atHand);
                decodedFrom = *asked.slide;
            }
            asked.thumbnails = keys != decodedKeys;
            if (asked.thumbnails && keys != decodingKeys)
            {
                decodingKeys = keys;
                decodingFrom = *asked.slide;
                decodingJob = decodeJob.ask ([&owner = show, slide = *asked.slide] (const NewestJob::Gate& gate)
                {
                    bool whole = true;
                    auto pictures = stagePictures (slide, true, whole);
                    // Scaled through the show's proxy cache, which the show's owner
                    // may take down once the stage has gone.
                    if (! gate.enter ([&] { for (auto& picture : pictures) picture = owner.proxyOf (picture); }))
                        return NewestJob::Pictures();
                    return pictures;
                });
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
        const auto job = pictureJob.ask ([&owner = show, slide = withProxies (*asked.slide, asked.thumbnails ? nullptr : &decodedProxies),
                                          grade = asked.grade, w, h, area = g.picture().withZeroOrigin(), scale] (const NewestJob::Gate& gate)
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

    void Stage::pictureDecoded (NewestJob::Pictures proxies, std::uint64_t job)
    {
        if (job == decodingJob)
        {
            decodedKeys = std::exchange (decodingKeys, {});
            decodedFrom = std::exchange (decodingFrom, {});
            decodedProxies = std::move (proxies);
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
