/*
 * Finds where the title and logo lie on the stage and keeps the template layer in step with the
 * show. measure() sets both rectangles: a drawn title is measured at once from its ink, a
 * template's box comes through a callback from the layer. syncTemplate() compares two text keys
 * with the last ones to choose between playing, moving and hiding the layer. A new play leads
 * through measureLater() back to measure(). The drag handlers mark the stage while a template
 * hovers and hand a dropped id to onTemplateDropped.
 */
#include "ui/control/Stage.h"

#include "show/Logo.h"
#include "show/Tables.h"
#include "show/TextLookDrawing.h"
#include "ui/control/StageEdits.h"
#include "ui/control/StageText.h"

#include <cstring>

namespace GM
{
    namespace
    {
        /** A float as the hex of its bits: an exact, stable text for comparing keys. */
        juce::String exact (float v)
        {
            // The bits are copied with memcpy because reading a float through an integer pointer
            // is undefined. 1.0f gives "3f800000"; 0.0f and -0.0f give different texts although
            // they compare equal.
            juce::uint32 bits = 0;
            std::memcpy (&bits, &v, sizeof bits);
            return juce::String::toHexString ((int) bits);
        }
    }

    void Stage::measure()
    {
        // Cleared first, so that each early return below leaves no stale rectangle.
        titleRect = {};
        logoRect = {};

        const int s = shown();

        if (empty || ! validSlide (show, s) || show.blackout)
            return;

        const auto geo = geometry();
        const auto picture = geo.picture();
        const auto& slide = show.slides[(size_t) s];

        if (show.logo.anim != nullptr && ! show.logo.anim->frames.empty() && show.logo.on && ! slide.noLogo)
            logoRect = GM::logoRect (show.logo, picture);

        auto* l = look();

        if (l == nullptr)
            return;

        // Turns a box in fractions of the picture into stage pixels. With geo.a 960 and geo.c 540,
        // the box (0.25, 0.5, 0.5, 0.25) becomes (264, 334, 480, 135). geo is captured by value
        // because the layer's callback below keeps a copy of this lambda.
        auto mapped = [geo] (juce::Rectangle<float> box)
        {
            return juce::Rectangle<float> (24 + geo.a * box.getX(), 64 + geo.c * box.getY(),
                                           geo.a * box.getWidth(), geo.c * box.getHeight());
        };

        if (l->isTemplate)
        {
            // The last box the layer reported serves until its new answer comes.
            titleRect = mapped (templateBox);

            if (layer != nullptr)
            {
                juce::Component::SafePointer<Stage> stage (this);
                layer->measure ([stage, mapped] (juce::Rectangle<float> box)
                {
                    // Written as a negated test so that a NaN size is turned away like an empty
                    // one; templateBox then keeps its last good value.
                    if (stage == nullptr || ! (box.getWidth() > 0 && box.getHeight() > 0))
                        return;

                    stage->templateBox = box;

                    // The look is asked for again, since it may have changed before the answer
                    // came.
                    if (auto* now = stage->look(); now != nullptr && now->isTemplate)
                        stage->titleRect = mapped (box);

                    stage->repaint();
                });
            }
            return;
        }

        // Half the picture's size is enough to find the ink, with at least 8 pixels a side for a
        // tiny stage. The image starts transparent, so only the title leaves ink in it.
        juce::Image drawn (juce::Image::ARGB, std::max (8, (int) geo.a / 2), std::max (8, (int) geo.c / 2), true);
        {
            juce::Graphics g (drawn);
            drawTextLook (g, *l, show.titleText (s, *l, "l1"), show.titleText (s, *l, "l2"), 1000,
                          drawn.getBounds().toFloat(), slide.seconds);
        }
        titleRect = inkBox (drawn, picture);
    }

    void Stage::measureLater()
    {
        juce::Component::SafePointer<Stage> stage (this);
        // Delays already running are not cancelled, so two quick plays lead to two measurements.
        juce::Timer::callAfterDelay (1400, [stage]
        {
            if (stage != nullptr)
                stage->measure();
        });
    }

    void Stage::syncTemplate()
    {
        if (layer == nullptr)
            return;

        auto* l = look();
        const bool applies = ! empty && ! show.blackout && l != nullptr && l->isTemplate;

        if (! applies || hideLayer)
        {
            layer->setVisible (false);

            if (playKey.isNotEmpty())
                layer->clear();

            // A real play key contains "|" and is never empty, so the next time the template
            // applies it is played anew.
            playKey.clear();
            moveKey.clear();
            return;
        }

        layer->setVisible (true);

        const int s = shown();
        const auto wordsText = wordsJson (tplWords (show, s, *l));
        // The play key holds what needs a fresh start: slide, template, words and motion. Size and
        // offsets go into the move key, so dragging the title does not restart its animation.
        const auto newPlayKey = juce::String (s) + "|" + juce::String (l->templateId) + wordsText + l->motion;
        const auto newMoveKey = exact (l->size) + "|" + exact (l->offX) + "|" + exact (l->offY);

        if (newPlayKey != playKey)
        {
            if (const auto* info = tplById (l->templateId))
                layer->play (l->templateId, wordsText, info->stillAt, l->size, l->offX, l->offY, l->motion, info->length);

            measureLater();
        }
        else if (newMoveKey != moveKey)
        {
            // Needed only when nothing was played, as play() is given the size and offsets too.
            layer->move (l->size, l->offX, l->offY);
        }

        playKey = newPlayKey;
        moveKey = newMoveKey;
    }

    //==============================================================================
    bool Stage::isInterestedInTextDrag (const juce::String& text)
    {
        return droppedTemplateId (text) > 0;
    }

    void Stage::textDragEnter (const juce::String&, int, int)
    {
        dragOver = true;
        repaint();
    }

    void Stage::textDragExit (const juce::String&)
    {
        dragOver = false;
        repaint();
    }

    void Stage::textDropped (const juce::String& text, int, int)
    {
        dragOver = false;
        repaint();

        const int id = droppedTemplateId (text);

        if (id > 0 && ! show.slides.empty() && onTemplateDropped)
            onTemplateDropped (id);
    }
}
