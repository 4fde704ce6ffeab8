#include "platform/PageTemplateLayer.h"
#include "platform/TemplateScripts.h"
#include "platform/TemplateNotice.h"

#include <cmath>
#include <iostream>

namespace GM::Platform
{
    namespace Scripts = TemplateScripts;

    PageTemplateLayer::PageTemplateLayer (std::unique_ptr<TemplatePage> p)
        : page (std::move (p))
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, false);   // until the gallery shows

        if (page == nullptr)
            return;

        page->onLoaded = [this] { loaded(); };
        page->onMessage = [this] (const juce::var& message) { picked (message); };
        page->onPicture = [this] { pictureChanged(); };
        page->onDrag = [this] (const juce::String& text) { dragOut (text); };
        page->onRestarted = [this] { restarted(); };
        page->onFailed = [this] (const juce::String& why) { failed (why); };
    }

    PageTemplateLayer::~PageTemplateLayer()
    {
        // The page goes first, so that nothing of it calls back into a layer
        // half destroyed; queued scripts go with the layer.
        page.reset();
    }

    void PageTemplateLayer::play (int templateId, const juce::String& wordsJson, float hold, float size,
                                  float offX, float offY, const juce::String& motion, float total)
    {
        auto script = Scripts::play (templateId, wordsJson, hold, size, offX, offY, motion, total);
        scene.play (script, now());
        run (script);
    }

    void PageTemplateLayer::move (float size, float offX, float offY)
    {
        auto script = Scripts::move (size, offX, offY);
        scene.move (script);
        run (script);
    }

    void PageTemplateLayer::still (int templateId, const juce::String& wordsJson, float hold, float size,
                                   float offX, float offY)
    {
        auto script = Scripts::still (templateId, wordsJson, hold, size, offX, offY);
        scene.still (script);
        run (script);
    }

    void PageTemplateLayer::measure (std::function<void (juce::Rectangle<float>)> callback)
    {
        // Before the page has loaded a measure is dropped, not queued: the box
        // it would give describes a title that is not there yet.
        if (! ready || callback == nullptr || page == nullptr)
            return;

        juce::WeakReference<PageTemplateLayer> self (this);
        page->ask (Scripts::box(), [self, callback] (const juce::var& answer)
        {
            auto box = Scripts::readBox (answer);
            if (! box)
                return;

            // The owner hears of it later, and only while the layer lives: the
            // callback usually points into the layer's owner.
            juce::MessageManager::callAsync ([self, callback, rect = *box]
            {
                if (self != nullptr)
                    callback (rect);
            });
        });
    }

    void PageTemplateLayer::fade()   { scene.clear(); run (Scripts::fade()); }
    void PageTemplateLayer::tvMode() { scene.tv(); run (Scripts::tv()); }
    void PageTemplateLayer::clear()  { scene.clear(); run (Scripts::clear()); }

    void PageTemplateLayer::gallery (const juce::String& wordsJson)
    {
        // From now on the page takes the mouse: clicks, hover, wheel and drags.
        setInterceptsMouseClicks (true, false);
        auto script = Scripts::gallery (wordsJson);
        scene.gallery (script);
        run (script);
    }

    double PageTemplateLayer::now() { return juce::Time::getMillisecondCounterHiRes() / 1000.0; }

    void PageTemplateLayer::run (const juce::String& script)
    {
        if (ready && page != nullptr)
            page->run (Scripts::sent (script));
        else if (broken)
            pending = scene.replay (now());   // only what the picture needs now, never a growing list
        else
            queue (script);
    }

    void PageTemplateLayer::queue (const juce::String& script)
    {
        // A page loading for a while (a slow machine, a web process started
        // anew) while the stage's title is dragged would otherwise collect a
        // move for every step of the drag: only the newest call of each kind
        // waits, and a call that puts up a new title (or takes it away)
        // leaves nothing of the old one but TV mode.
        auto kindOf = [] (const juce::String& s)
        {
            for (auto* kind : { "H.tv(", "H.move(", "H.fade(" })
                if (s.startsWith (kind))
                    return juce::String (kind);
            return juce::String();
        };

        auto kind = kindOf (script);
        for (int i = pending.size(); --i >= 0;)
        {
            auto other = kindOf (pending[i]);
            if (kind.isEmpty() ? other != kindOf (Scripts::tv()) : other == kind)
                pending.remove (i);
        }
        pending.add (script);
    }

    void PageTemplateLayer::restarted()
    {
        // Calls made while loading stay queued as they are; a page that was
        // showing something gets it back once it has loaded again.
        if (! ready)
            return;
        ready = false;
        pending = scene.replay (now());
    }

    void PageTemplateLayer::failed (const juce::String& why)
    {
        std::cerr << "GLIMMERLY TITLES: the title page did not load: " << why << std::endl;
        sayTemplateProblem (templatePageMessage);
        ready = false;
        broken = true;
        pending = scene.replay (now());
    }

    void PageTemplateLayer::loaded()
    {
        ready = true;
        broken = false;
        auto scripts = std::move (pending);
        pending.clear();
        for (auto& script : scripts)
            page->run (Scripts::sent (script));
    }

    void PageTemplateLayer::picked (const juce::var& message)
    {
        // The page's own script errors are its developer's to read.
        if (auto* object = message.getDynamicObject(); object != nullptr && object->hasProperty ("error"))
            std::cerr << "GLIMMERLY TITLES: script error in the title page: "
                      << object->getProperty ("error").toString() << std::endl;

        auto id = Scripts::readPick (message);
        if (! id)
            return;

        juce::WeakReference<PageTemplateLayer> self (this);
        juce::MessageManager::callAsync ([self, id = *id]
        {
            if (self != nullptr && self->onPick != nullptr)
                self->onPick (id);
        });
    }

    void PageTemplateLayer::dragOut (const juce::String& text)
    {
        // A template leaves the gallery as text for the component it is
        // dropped on; started later, outside the engine's call.
        if (! text.startsWith ("GLIMMERLY-TEMPLATE:"))
            return;

        juce::WeakReference<PageTemplateLayer> self (this);
        juce::MessageManager::callAsync ([self, text]
        {
            if (self != nullptr && self->isShowing())
                juce::DragAndDropContainer::performExternalDragDropOfText (text, self.get());
        });
    }

    juce::RectangleList<int> PageTemplateLayer::inkOnLayer (const juce::RectangleList<int>& ink, juce::Point<int> pictureSize) const
    {
        if (pictureSize.x <= 0 || pictureSize.y <= 0)
            return getLocalBounds();
        juce::RectangleList<int> onLayer;
        if (pictureSize == juce::Point<int> (getWidth(), getHeight()))
        {
            ink.getIntersectionWith (getLocalBounds(), onLayer);
            return onLayer;
        }

        auto sx = (float) getWidth() / (float) pictureSize.x;
        auto sy = (float) getHeight() / (float) pictureSize.y;
        // A pixel more on every side for the filter that scales the picture;
        // the parts are kept apart, so that no pixel is drawn twice.
        for (auto part : ink)
            onLayer.add (part.toFloat().transformedBy (juce::AffineTransform::scale (sx, sy))
                             .getSmallestIntegerContainer().expanded (2).getIntersection (getLocalBounds()));
        onLayer.consolidate();
        return onLayer;
    }

    void PageTemplateLayer::pictureChanged()
    {
        // Only where the title is now or was in the last picture changes on
        // screen: the rest of the layer stays transparent, and what lies
        // below is not painted again. A sparse title (confetti) is repainted
        // only in the parts that hold it.
        auto now = inkOnLayer (page->inkParts(), pageSize);
        auto changed = now;
        changed.add (shownInk);
        for (auto area : changed)
            repaint (area);
        shownInk = now;

        // On screen now rather than at the window's next refresh tick: the
        // picture is as new as it will ever be.
        if (auto* peer = getPeer(); peer != nullptr && isShowing())
            peer->performAnyPendingRepaintsNow();
    }

    void PageTemplateLayer::paint (juce::Graphics& g)
    {
        if (page == nullptr)
            return;

        // A layer inside a scaled window (the control window grows with the
        // main window) renders its page at the pixels it covers on screen, so
        // its titles stay sharp; the new size is taken after this paint.
        auto pixels = (double) g.getInternalContext().getPhysicalPixelScaleFactor();
        if (pixels > 0 && std::abs (pixels - pixelScale) > 0.01)
        {
            pixelScale = pixels;
            juce::WeakReference<PageTemplateLayer> self (this);
            juce::MessageManager::callAsync ([self] { if (self != nullptr) self->resized(); });
        }

        auto picture = page->picture();
        if (! picture.isValid())
            return;

        // Blending fully transparent pixels changes nothing: only the inked
        // parts are drawn. A picture with a pixel for each of the screen's
        // is drawn part by part, each as a small image of its own: clipped to
        // all the parts at once, the renderer would first cut the outline of
        // the whole picture by every one of them, which costs a sparse title
        // (confetti, hundreds of parts) as much as the drawing.
        auto inked = inkOnLayer (page->inkParts(), pageSize);
        if (std::abs (pixels - 1.0) < 0.001 && picture.getBounds() == getLocalBounds())
        {
            for (auto part : inked)
                g.drawImageAt (picture.getClippedImage (part), part.getX(), part.getY());
            return;
        }

        juce::Graphics::ScopedSaveState keep (g);
        if (g.reduceClipRegion (inked))
            g.drawImage (picture, getLocalBounds().toFloat());
    }

    void PageTemplateLayer::resized()
    {
        if (page == nullptr)
            return;

        // The page renders at the layer's size in pixels, not in points.
        auto scale = pixelScale;
        if (scale <= 0)
            if (auto* peer = getPeer())
                scale = peer->getPlatformScaleFactor();
        scale = scale > 0 ? scale : 1.0;
        pageSize = { juce::roundToInt (getWidth() * scale), juce::roundToInt (getHeight() * scale) };
        page->setSize (pageSize.x, pageSize.y);
        page->setDensity (scale);
        shownInk = getLocalBounds();
    }

    juce::Point<float> PageTemplateLayer::pagePoint (const juce::MouseEvent& e) const
    {
        // The page's pixels per point of the layer, as resized() set them.
        if (getWidth() <= 0 || getHeight() <= 0 || pageSize.x <= 0)
            return e.position;
        return { e.position.x * (float) pageSize.x / (float) getWidth(), e.position.y * (float) pageSize.y / (float) getHeight() };
    }

    void PageTemplateLayer::followCursor (juce::Point<float> at)
    {
        // The engine draws off screen, so its own cursor never shows: the layer
        // asks the page which one it sets there (the hand over a gallery tile).
        // The page answers only while it lives, and it goes before the layer.
        // One question at a time: the pointer moves far more often than the
        // engine answers, so a move made while one is asked waits as the
        // newest point and is asked when the answer comes.
        if (! ready || page == nullptr)
            return;

        cursorWanted = at;
        if (cursorAsked)
            return;
        cursorAsked = true;
        cursorWanted.reset();

        page->ask (Scripts::cursorAt (at), [this] (const juce::var& answer)
        {
            setMouseCursor (Scripts::readPointer (answer) ? juce::MouseCursor::PointingHandCursor
                                                          : juce::MouseCursor::NormalCursor);
            cursorAsked = false;
            if (auto newer = cursorWanted)
                followCursor (*newer);
        });
    }

    void PageTemplateLayer::mouseMove (const juce::MouseEvent& e)
    {
        if (page == nullptr)
            return;

        page->mouse (e, pagePoint (e), false, false);
        followCursor (pagePoint (e));
    }

    void PageTemplateLayer::mouseDown (const juce::MouseEvent& e) { if (page) page->mouse (e, pagePoint (e), true, false); }
    void PageTemplateLayer::mouseDrag (const juce::MouseEvent& e) { if (page) page->mouse (e, pagePoint (e), false, false); }
    void PageTemplateLayer::mouseUp (const juce::MouseEvent& e)   { if (page) page->mouse (e, pagePoint (e), false, true); }
    void PageTemplateLayer::mouseExit (const juce::MouseEvent&)   { if (page) page->leave(); }

    void PageTemplateLayer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        if (page)
            page->wheel (pagePoint (e), wheel);
    }
}
