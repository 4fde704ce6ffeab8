#pragma once

#include "show/Fonts.h"
#include "ui/control/Stage.h"
#include "ui/FakeTemplateLayer.h"

#include "FakeController.h"
#include "TestSupport.h"

namespace GM::Test
{
    /** A mouse event on the component at p, as JUCE would deliver it. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p,
                                     juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        auto* source = juce::Desktop::getInstance().getMouseSource (0);
        jassert (source != nullptr);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (*source, p, mods, 1.0f, 0, 0, 0, 0, &c, &c, now, p, now, clicks, false);
    }

    /** A show of n slides with solid pictures in distinct colours, named "Slide 1".. */
    inline void addSlides (GM::Show& show, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            GM::Slide slide;
            slide.name = "Slide " + juce::String (i + 1);
            const auto hue = (float) i / (float) std::max (n, 1);
            slide.picture = solidImage (320, 180, juce::Colour::fromHSV (hue, 0.6f, 0.7f, 1.0f));
            slide.thumb = slide.picture;
            show.slides.push_back (slide);
        }
    }

    /** Two chapters with text titles switched on, "Arrival" (id 1) and "The
        Beach" (id 2): the first `inFirst` slides of the show in the first, the
        rest in the second. */
    inline void addTwoChapters (GM::Show& show, int inFirst)
    {
        for (int id : { 1, 2 })
        {
            GM::Chapter chapter;
            chapter.id = id;
            chapter.name = id == 1 ? "Arrival" : "The Beach";
            chapter.on = true;
            show.chapters.push_back (chapter);
        }
        show.nextChapterId = 3;
        for (int i = 0; i < (int) show.slides.size(); ++i)
            show.slides[(size_t) i].chapter = i < inFirst ? 1 : 2;
    }

    /** A logo of solid white, 200 x 100. */
    inline void addLogo (GM::Show& show)
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames.push_back (solidImage (200, 100, juce::Colours::white));
        anim->ends.push_back (0);
        show.logo.anim = anim;
    }

    /** The stage at its design size, recording its template layer and callbacks. */
    struct StageRig
    {
        StageRig()
        {
            GM::Fonts::get().load();
            auto fake = std::make_unique<FakeTemplateLayer>();
            layer = fake.get();
            stage = std::make_unique<GM::Stage> (show, std::move (fake));
            stage->setSize (810, 822);
            stage->onRemember = [this] { calls.add ("remember"); };
            stage->onEdited = [this] (bool tv) { calls.add (juce::String ("edited ") + (tv ? "true" : "false")); };
            stage->onSay = [this] (const juce::String& t) { calls.add ("say " + t); };
            stage->onTemplateDropped = [this] (int id) { calls.add ("dropped " + juce::String (id)); };
            stage->onVideoSeek = [this] (double t) { calls.add ("seek " + juce::String (t, 2)); };
            stage->onItemMenu = [this] (const juce::String& item) { calls.add ("menu " + item); };

            // The edits reach the show through the controller's own functions.
            stage->onTitlePlaced = [this] (int s, float x, float y, float size) { editor.placeTitle (s, x, y, size); };
            stage->onTitleWordTyped = [this] (int s, const juce::String& key, const juce::String& text) { editor.typeTitleWord (s, key, text); };
            stage->onTitleWordsOpened = [this] (int s, const juce::StringArray& keys) { editor.tidyTitleWords (s, keys); };
            stage->onLayoutWordTyped = [this] (int s, const juce::String& key, const juce::String& text) { editor.typeLayoutWord (s, key, text); };
            stage->onLogoPlaced = [this] (const juce::String& pos, float x, float y, float size) { editor.placeLogo (pos, x, y, size); };
        }

        void press (juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            stage->mouseDown (mouseAt (*stage, p, mods));
        }
        void drag (juce::Point<float> p) { stage->mouseDrag (mouseAt (*stage, p)); }
        void release (juce::Point<float> p) { stage->mouseUp (mouseAt (*stage, p, {})); }
        void doubleClick (juce::Point<float> p) { stage->mouseDoubleClick (mouseAt (*stage, p, juce::ModifierKeys::leftButtonModifier, 2)); }

        /** Runs the message loop until the pictures the last refresh asked for have landed. */
        bool picturesLanded() { return pumpUntil ([this] { return ! stage->picturesPending(); }); }

        /** The stage as it paints itself once its pictures have landed. */
        juce::Image snapshot()
        {
            picturesLanded();
            return stage->createComponentSnapshot (stage->getLocalBounds(), true, 1.0f);
        }

        GM::Show show;
        FakeController editor { show };     // the stage's edits, made on the show
        FakeTemplateLayer* layer = nullptr;
        std::unique_ptr<GM::Stage> stage;
        juce::StringArray calls;
    };

    /** Writes a picture as PNG into /tmp/renders/stage/. */
    inline void writeRender (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File ("/tmp/renders/stage");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

namespace juce
{
    /** StringArrays in test failures as their texts. */
    inline void PrintTo (const StringArray& a, std::ostream* os)
    {
        *os << "{ \"" << a.joinIntoString ("\", \"").toStdString() << "\" }";
    }
}
