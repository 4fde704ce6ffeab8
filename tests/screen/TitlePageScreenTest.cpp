#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "show/Tables.h"
#include "ui/side/TitleTables.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The program's own title page in a real template layer under the test
// display: every template draws, plays and clears, words stay words, and the
// gallery lists and picks. Pictures go to /tmp/renders/tpage.

namespace
{
    using GM::Platform::PageTemplateLayer;


    juce::File renders()
    {
        auto folder = juce::File ("/tmp/renders/tpage");
        folder.createDirectory();
        return folder;
    }

    void writePng (const juce::Image& image, const juce::String& name)
    {
        auto file = renders().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** A layer with the title page beside the test program, and what the
        page reports: its error messages and how many pictures it made. */
    struct Rig
    {
        explicit Rig (int w = 640, int h = 360)
        {
            auto p = GM::Platform::openWebKitPage (GM::Platform::templatePageFile());
            if (p == nullptr)
                return;
            page = p.get();
            layer = std::make_unique<PageTemplateLayer> (std::move (p));
            layer->setBounds (0, 0, w, h);

            auto message = page->onMessage;
            page->onMessage = [this, message] (const juce::var& m)
            {
                if (m.hasProperty ("error"))
                    errors.add (m["error"].toString());
                if (message != nullptr)
                    message (m);
            };
            auto picture = page->onPicture;
            page->onPicture = [this, picture] { ++pictures; if (picture != nullptr) picture(); };
        }

        bool loaded()
        {
            return layer != nullptr && GM::Test::pumpUntil ([this] { return layer->isReady(); })
                && GM::Test::pumpUntil ([this] { return ask ("document.fonts.status") == "loaded"; });
        }

        /** Evaluates an expression in the page and waits for its value as text. */
        juce::String ask (const juce::String& expression)
        {
            bool answered = false;
            juce::var value;
            page->ask (expression, [&] (const juce::var& v) { value = v; answered = true; });
            GM::Test::pumpUntil ([&] { return answered; });
            return value.toString();
        }

        /** A picture of the page taken after everything sent so far has run. */
        juce::Image fresh()
        {
            // A picture begun after the page has answered shows what was sent:
            // wait for one picture, then ask for another and wait for it.
            ask ("0");
            for (int round = 0; round < 2; ++round)
            {
                auto seen = pictures;
                page->run ("0");
                GM::Test::pumpUntil ([&] { return pictures > seen; });
            }
            // A font still loading hides its words: the picture posed once
            // it has landed follows.
            GM::Test::pumpUntil ([&] { return page->fontsLoaded() >= 0; });
            return page->picture();
        }

        /** The pointer moves over the layer, or presses and lets go there. */
        void moveTo (juce::Point<float> at) { layer->mouseMove (mouseAt (at, {})); }
        void click (juce::Point<float> at)
        {
            auto down = mouseAt (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            layer->mouseDown (down);
            layer->mouseUp (down);
        }

        /** The templates a click here picks: what the gallery reports, and
            any second pick that follows it. */
        std::vector<int> picksOfClickAt (juce::Point<float> at)
        {
            std::vector<int> picks;
            layer->onPick = [&picks] (int id) { picks.push_back (id); };
            click (at);
            GM::Test::pumpUntil ([&picks] { return ! picks.empty(); });
            GM::Test::pumpMessages (100);
            layer->onPick = nullptr;
            return picks;
        }

        juce::MouseEvent mouseAt (juce::Point<float> at, juce::ModifierKeys mods)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            auto time = juce::Time::getCurrentTime();
            return { source, at, mods, 0, 0, 0, 0, 0, layer.get(), layer.get(), time, at, time, mods.isAnyMouseButtonDown() ? 1 : 0, false };
        }

        std::optional<juce::Rectangle<float>> box()
        {
            std::optional<juce::Rectangle<float>> out;
            bool answered = false;
            layer->measure ([&] (juce::Rectangle<float> r) { out = r; answered = true; });
            GM::Test::pumpUntil ([&] { return answered; });
            return out;
        }

        GM::Platform::TemplatePage* page = nullptr;
        std::unique_ptr<PageTemplateLayer> layer;
        juce::StringArray errors;
        int pictures = 0;
    };

    /** Pixels with clear ink (alpha above a quarter) inside an area. */
    int inkIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 64)
                    ++count;
        return count;
    }

    /** Pixels that differ clearly, in coverage or colour, between two pictures of one size. */
    int changes (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int most = juce::jmax (std::abs (p.getAlpha() - q.getAlpha()), std::abs (p.getRed() - q.getRed()),
                                             std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
                count += most > 64 ? 1 : 0;
            }
        return count;
    }

    /** A made-up photograph: sky, sun, hills and a warm ground. */
    juce::Image photo (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b4a78), 0, 0, juce::Colour (0xffe8a070), 0, (float) h * 0.65f, false));
        g.fillAll();
        g.setColour (juce::Colour (0xfffff0c0));
        g.fillEllipse ((float) w * 0.68f, (float) h * 0.32f, (float) h * 0.18f, (float) h * 0.18f);
        juce::Path hills;
        hills.startNewSubPath (0, (float) h);
        for (int x = 0; x <= w; x += juce::jmax (1, w / 24))
            hills.lineTo ((float) x, (float) h * (0.62f + 0.06f * std::sin ((float) x * 0.021f) + 0.03f * std::sin ((float) x * 0.07f)));
        hills.lineTo ((float) w, (float) h);
        hills.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3d4a2a), 0, (float) h * 0.6f, juce::Colour (0xff1b1712), 0, (float) h, false));
        g.fillPath (hills);
        return image;
    }

    /** The template's words filled with their sample texts, as the program sends them. */
    juce::String sampleWords (const GM::TplInfo& t, const juce::String& every = {})
    {
        juce::StringPairArray words (false);
        for (auto& code : juce::StringArray::fromTokens (t.codes, ",", ""))
            if (code.isNotEmpty())
                words.set (code, every.isNotEmpty() ? every : GM::tplDefault (code));
        return GM::wordsJson (words);
    }
}

namespace
{
    struct TitlePageScreen : ::testing::Test
    {
        static void SetUpTestSuite() { rig = std::make_unique<Rig>(); }
        static void TearDownTestSuite() { rig.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (GM::Platform::templatePageFile().existsAsFile()) << GM::Platform::templatePageFile().getFullPathName();
            ASSERT_TRUE (rig->loaded());
            rig->errors.clear();
        }

        void TearDown() override { EXPECT_TRUE (rig->errors.isEmpty()) << rig->errors.joinIntoString ("\n"); }

        static std::unique_ptr<Rig> rig;
    };

    std::unique_ptr<Rig> TitlePageScreen::rig;

    TEST_F (TitlePageScreen, EveryStillDrawsInkInsideItsBoxAndClearLeavesNothing)
    {
        const int cell = 320, cellH = 180, columns = 12;
        auto rows = ((int) GM::tplList().size() + columns - 1) / columns;
        juce::Image sheet (juce::Image::RGB, cell * columns, (cellH + 22) * rows, true);
        juce::Graphics g (sheet);
        auto background = photo (cell, cellH);

        for (auto& t : GM::tplList())
        {
            SCOPED_TRACE (juce::String (t.id) + " " + t.name);
            rig->layer->still (t.id, sampleWords (t), t.stillAt, 1, 0, 0);
            auto picture = rig->fresh();
            ASSERT_TRUE (picture.isValid());
            auto box = rig->box();
            ASSERT_TRUE (box.has_value());
            EXPECT_GT (box->getWidth(), 0.0f);
            EXPECT_GT (box->getHeight(), 0.0f);
            EXPECT_TRUE (juce::Rectangle<float> (0, 0, 1, 1).intersects (*box)) << box->toString();

            auto pixels = box->transformedBy (juce::AffineTransform::scale ((float) picture.getWidth(), (float) picture.getHeight()))
                              .getSmallestIntegerContainer();
            EXPECT_GT (inkIn (picture, pixels), 40) << box->toString();

            auto i = t.id - 1;
            auto at = juce::Point<int> ((i % columns) * cell, (i / columns) * (cellH + 22));
            g.drawImageAt (background, at.x, at.y);
            g.drawImage (picture, juce::Rectangle<float> ((float) at.x, (float) at.y, (float) cell, (float) cellH));
            g.setColour (juce::Colours::yellow.withAlpha (0.8f));
            g.drawRect (pixels.toFloat().transformedBy (juce::AffineTransform::scale ((float) cell / (float) picture.getWidth())
                                                            .translated ((float) at.x, (float) at.y)), 1.0f);
            g.setColour (juce::Colours::white);
            g.setFont (13.0f);
            g.drawText (juce::String (t.id) + " " + t.name, at.x + 4, at.y + cellH, cell - 8, 20, juce::Justification::centredLeft);
        }
        writePng (sheet, "contact-sheet.png");

        rig->layer->clear();
        auto cleared = rig->fresh();
        EXPECT_EQ (inkIn (cleared, cleared.getBounds()), 0);
        int marks = 0;
        for (int y = 0; y < cleared.getHeight(); ++y)
            for (int x = 0; x < cleared.getWidth(); ++x)
                marks += cleared.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        EXPECT_EQ (marks, 0);
    }

    TEST_F (TitlePageScreen, EveryTemplatePlaysToItsEndWithoutAnError)
    {
        for (auto& t : GM::tplList())
        {
            SCOPED_TRACE (juce::String (t.id) + " " + t.name);
            for (auto* motion : { "alive", "repeat" })
            {
                rig->layer->play (t.id, sampleWords (t), t.stillAt, 1.2f, 0.05f, -0.05f, motion, t.length);
                // Every frame at 30 a second, posed at once through the page's own clock.
                auto result = rig->ask ("(function(){try{for(var t=0;t<=" + juce::String (t.length + 0.5f)
                                        + ";t+=1/30)Page.time(t);return 'ok';}catch(e){return String(e.stack||e);}})()");
                EXPECT_EQ (result, "ok") << motion;
            }
            rig->layer->fade();
        }

        // And one on the page's own clock, through its end and into the repeat.
        auto& shortest = *GM::tplById (67);
        rig->layer->play (67, sampleWords (shortest), shortest.stillAt, 1, 0, 0, "repeat", shortest.length);
        GM::Test::pumpMessages (juce::roundToInt (shortest.length * 1000.0f) + 600);
        EXPECT_NE (inkIn (rig->fresh(), { 0, 0, 640, 360 }), 0);
        EXPECT_TRUE (rig->errors.isEmpty()) << rig->errors.joinIntoString ("\n");
    }

    TEST_F (TitlePageScreen, MoveShiftsAndScalesTheTitleWithoutRestartingIt)
    {
        auto& t = *GM::tplById (3);
        rig->layer->play (3, sampleWords (t), t.stillAt, 1, 0, 0, "still", t.length);
        rig->ask ("Page.time(" + juce::String (t.stillAt) + ")");
        auto before = rig->box();
        ASSERT_TRUE (before.has_value());

        rig->layer->move (1.5f, 0.2f, -0.1f);
        rig->ask ("0");
        auto after = rig->box();
        ASSERT_TRUE (after.has_value());
        EXPECT_NEAR (after->getCentreX(), before->getCentreX() + 0.2f, 0.02f);
        EXPECT_NEAR (after->getCentreY(), before->getCentreY() - 0.1f, 0.02f);
        EXPECT_NEAR (after->getWidth(), before->getWidth() * 1.5f, 0.02f);
        EXPECT_EQ (rig->ask ("String(Page.playing())"), "3");
        rig->layer->clear();
    }

    TEST_F (TitlePageScreen, TitlesAreLaidOutAtTheSizeTheProgramToldNotTheViewports)
    {
        // Rendering smaller, the program sets the view's pixels and its zoom
        // one after the other, so for a moment the viewport is not the
        // layer's size. A title started then must still take the layer's.
        ASSERT_EQ (rig->ask ("innerWidth + 'x' + innerHeight"), "640x360");
        auto frameWidth = [] { return rig->ask ("String(Math.round(document.querySelector('#stage .frame').getBoundingClientRect().width))"); };

        rig->page->run ("H.size(1280, 720)");   // the layer's size, while the viewport still says 640 x 360
        rig->layer->still (3, "{}", 1, 1, 0, 0);
        EXPECT_EQ (frameWidth(), "1280");

        rig->page->run ("H.size(640, 360)");    // the told size changes: the title is laid out again
        EXPECT_EQ (frameWidth(), "640");

        // A resized layer tells the page its new size, and the title follows.
        rig->layer->setBounds (0, 0, 1280, 720);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return frameWidth() == "1280"; })) << frameWidth();
        rig->layer->setBounds (0, 0, 640, 360);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return frameWidth() == "640"; })) << frameWidth();
        rig->layer->clear();
    }

    TEST_F (TitlePageScreen, HostileWordsAreDrawnAsText)
    {
        const juce::String hostile = "<img src=x onerror=\"window.hacked=1\"><script>window.hacked=2</script>'\"&amp;";
        for (auto& t : GM::tplList())
        {
            if (t.codes.isEmpty())
                continue;
            SCOPED_TRACE (juce::String (t.id) + " " + t.name);
            rig->layer->still (t.id, sampleWords (t, hostile), t.stillAt, 1, 0, 0);
            // Only the page's own kinds of element: words never become markup.
            EXPECT_EQ (rig->ask ("String([].filter.call(document.querySelectorAll('#stage *'), function (e) {"
                                 " return ['div','span','svg','defs','mask','rect','text','circle','path','g'].indexOf(e.localName) < 0; }).length)"), "0");
        }
        rig->fresh();
        EXPECT_EQ (rig->ask ("String(window.hacked)"), "undefined");

        for (auto id : { 1, 2, 6, 34, 61 })
        {
            rig->layer->still (id, sampleWords (*GM::tplById (id), hostile), GM::tplById (id)->stillAt, 1, 0, 0);
            EXPECT_TRUE (rig->ask ("document.getElementById('stage').textContent").contains ("<script>window.hacked=2</script>")) << id;
        }
    }
}

namespace
{
    TEST_F (TitlePageScreen, TemplatesCapturedAtSeveralMoments)
    {
        const int cell = 480, cellH = 270;
        auto background = photo (cell, cellH);
        for (auto id : { 1, 14, 19, 25, 42, 61, 128, 197 })
        {
            auto& t = *GM::tplById (id);
            const float moments[] = { 0.15f, t.length * 0.2f, t.length * 0.45f, t.stillAt, t.length - 0.05f };
            juce::Image strip (juce::Image::RGB, cell * 5, cellH, true);
            juce::Graphics g (strip);
            SCOPED_TRACE (juce::String (id) + " " + t.name);
            rig->layer->play (id, sampleWords (t), t.stillAt, 1, 0, 0, "alive", t.length);
            juce::Image pictures[5];
            for (int i = 0; i < 5; ++i)
            {
                rig->ask ("Page.time(" + juce::String (moments[i]) + ")");
                auto picture = pictures[i] = rig->fresh();
                ASSERT_TRUE (picture.isValid());
                g.drawImageAt (background, i * cell, 0);
                g.drawImage (picture, juce::Rectangle<float> ((float) (i * cell), 0, (float) cell, (float) cellH));
                g.setColour (juce::Colours::white);
                g.drawText (juce::String (moments[i], 2) + " s", i * cell + 6, 4, 100, 18, juce::Justification::centredLeft);

                // At its still moment the title stands inside the box it reports.
                if (i == 3)
                {
                    auto box = rig->box();
                    ASSERT_TRUE (box.has_value());
                    auto pixels = box->transformedBy (juce::AffineTransform::scale ((float) picture.getWidth(),
                                                                                     (float) picture.getHeight()))
                                      .getSmallestIntegerContainer();
                    EXPECT_GT (inkIn (picture, pixels), 400) << box->toString();
                }
            }
            writePng (strip, "moments-" + juce::String (id) + ".png");

            // The title is still coming in at the first moment, and played
            // "alive" it stays up to its end.
            EXPECT_GT (changes (pictures[0], pictures[3]), 400);
            EXPECT_GT (inkIn (pictures[4], pictures[4].getBounds()), 400);
        }
        rig->layer->clear();
    }

    TEST (TitlePageGalleryScreen, TilesShowTheHandCursor)
    {
        Rig rig (480, 738);
        ASSERT_TRUE (rig.loaded());
        rig.layer->gallery ("{}");

        // The middle of the first tile, and the group heading above it.
        auto where = juce::JSON::parse (rig.ask (
            "(function(){var t=document.querySelector('#gallery .tile').getBoundingClientRect(),"
            "h=document.querySelector('#gallery h2').getBoundingClientRect();"
            "return JSON.stringify({x:t.left+t.width/2,y:t.top+t.height/2,hx:h.left+4,hy:h.top+h.height/2});})()"));
        ASSERT_TRUE (where.hasProperty ("x"));

        auto cursorIs = [&rig] (juce::MouseCursor::StandardCursorType type)
        {
            return GM::Test::pumpUntil ([&] { return rig.layer->getMouseCursor() == type; });
        };

        rig.moveTo ({ (float) where["x"], (float) where["y"] });
        EXPECT_TRUE (cursorIs (juce::MouseCursor::PointingHandCursor)) << "over a tile";
        rig.moveTo ({ (float) where["hx"], (float) where["hy"] });
        EXPECT_TRUE (cursorIs (juce::MouseCursor::NormalCursor)) << "over a heading";
        rig.moveTo ({ (float) where["x"], (float) where["y"] });
        EXPECT_TRUE (cursorIs (juce::MouseCursor::PointingHandCursor)) << "back over the tile";
    }

    TEST (TitlePageGalleryScreen, ListsEveryTemplateByGroupAndClickPicks)
    {
        Rig rig (480, 738);
        ASSERT_TRUE (rig.loaded());
        rig.layer->gallery ("{\"A\": \"Mina\", \"S\": \"Night Drive\"}");

        auto listed = juce::JSON::parse (rig.ask (
            "JSON.stringify([].map.call(document.querySelectorAll('#gallery .group'), function (g) {"
            " return [g.getAttribute('data-group'), [].map.call(g.querySelectorAll('.tile'), function (t) { return +t.getAttribute('data-id'); })]; }))"));
        ASSERT_TRUE (listed.isArray());
        ASSERT_EQ (listed.size(), (int) GM::tplGroups().size());
        int total = 0;
        for (int i = 0; i < listed.size(); ++i)
        {
            auto& group = GM::tplGroups()[(size_t) i];
            EXPECT_EQ (listed[i][0].toString(), group.code);
            juce::Array<juce::var> expected;
            for (auto& t : GM::tplList())
                if (t.group == group.code)
                    expected.add (t.id);
            EXPECT_EQ (*listed[i][1].getArray(), expected) << group.code;
            total += listed[i][1].size();
        }
        EXPECT_EQ (total, 201);
        writePng (rig.fresh(), "gallery-top.png");

        for (auto id : { 3, 137, 201 })
        {
            auto where = juce::JSON::parse (rig.ask (
                "(function(){var e=document.querySelector('#gallery .tile[data-id=\"" + juce::String (id) + "\"]');"
                "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/3});})()"));
            EXPECT_EQ (rig.picksOfClickAt ({ (float) where["x"], (float) where["y"] }), std::vector<int> { id });
            if (id == 137)
                writePng (rig.fresh(), "gallery-scrolled.png");
        }

        // Words given to the gallery stay words in every tile.
        rig.layer->gallery ("{\"A\": \"<img src=x onerror=\\\"window.hacked=1\\\">\", \"S\": \"</script><script>window.hacked=2</script>\"}");
        EXPECT_EQ (rig.ask ("String(document.querySelectorAll('#gallery img, #gallery script').length)"), "0");
        EXPECT_TRUE (rig.ask ("document.getElementById('gallery').textContent").contains ("<script>window.hacked=2</script>"));
        rig.fresh();
        EXPECT_EQ (rig.ask ("String(window.hacked)"), "undefined");
        EXPECT_TRUE (rig.errors.isEmpty()) << rig.errors.joinIntoString ("\n");
    }

    TEST (TitlePageGalleryScreen, AHoveredTilePlaysAtFullSizeAndTheTileUnderThePointerIsPicked)
    {
        // A large layer renders a moving title smaller from its start; the
        // gallery never does, as the page's layout would move every tile
        // under the pointer by a little for each row above it.
        Rig rig (1600, 900);
        ASSERT_TRUE (rig.loaded());
        rig.layer->gallery ("{}");

        auto where = juce::JSON::parse (rig.ask (
            "(function(){var best=null;[].forEach.call(document.querySelectorAll('#gallery .tile'),function(t){"
            "var r=t.getBoundingClientRect();if(r.bottom<innerHeight&&r.left>innerWidth/3&&r.top>innerHeight/3&&!best)"
            "best={id:+t.getAttribute('data-id'),x:r.left+r.width/2,y:r.top+r.height/3};});return JSON.stringify(best);})()"));
        ASSERT_TRUE (where.hasProperty ("id"));
        juce::Point<float> at ((float) where["x"], (float) where["y"]);

        // The hovered tile plays: pictures keep coming, all at full size.
        rig.moveTo (at);
        auto seen = rig.pictures;
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return rig.pictures >= seen + 4; })) << "the hovered tile plays";
        EXPECT_EQ (rig.page->renderScale(), 1.0);

        EXPECT_EQ (rig.picksOfClickAt (at), std::vector<int> { (int) where["id"] });
    }
}
