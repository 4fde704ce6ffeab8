// Renders every slide layout, title style, entry animation, title font,
// logo position and transition into PNG files under bench/out/ (or the folder
// given as the first argument), for looking at them.

#include "BenchSupport.h"
#include "show/Fonts.h"
#include "show/Logo.h"
#include "show/SlideDrawing.h"
#include "show/Tables.h"
#include "show/TextLookDrawing.h"
#include "show/Titles.h"
#include "show/Transitions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
    // Set once in main before the first sheet is drawn; save() puts every picture here.
    juce::File outFolder;

    void save (const juce::Image& image, const juce::String& name)
    {
        auto file = outFolder.getChildFile (name + ".png");
        // A FileOutputStream opens an existing file at its end, so without the delete a second run
        // would add its PNG after the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    }

    /** A picture with a gradient, a ring and a frame, so fitting and cropping show. */
    juce::Image sample (int w, int h, juce::Colour a, juce::Colour b)
    {
        // Starts transparent, then the gradient from corner to corner covers it.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, (float) w, (float) h, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        // The frame is a sixtieth of the width, at least 2 pixels: 8 for a width of 480, 26 for
        // 1600. Cropping shows as a missing side.
        g.drawRect (image.getBounds(), std::max (2, w / 60));
        // The diameter is 0.6 of the shorter side, 162 for 480 x 270. The ring is a true circle,
        // so uneven stretching shows as an oval.
        const auto d = (float) std::min (w, h) * 0.6f;
        g.drawEllipse ((float) w / 2 - d / 2, (float) h / 2 - d / 2, d, d, (float) std::max (2, w / 80));
        g.setFont ((float) h / 10);
        g.drawText (juce::String (w) + " x " + juce::String (h), image.getBounds(), juce::Justification::centred);
        return image;
    }

    /** Pictures side by side in rows, with a caption under each. */
    juce::Image sheet (const std::vector<std::pair<juce::String, juce::Image>>& cells, int columns)
    {
        // The first cell sets the size for the whole grid, so `cells` must not be empty and its
        // pictures should share one size; a larger one would run into its neighbours.
        const int cw = cells.front().second.getWidth(), ch = cells.front().second.getHeight();
        // Rounds up so that a part-filled last row gets its space: 17 cells in 4 columns make 20 /
        // 4 = 5 rows.
        const int rows = ((int) cells.size() + columns - 1) / columns;
        // Each cell takes 8 pixels of gap beside it and 30 below, where the caption goes; the last
        // 8 close the right and bottom edges. Four columns of 480 are 4 * 488 + 8 = 1960 wide.
        juce::Image image (juce::Image::RGB, columns * (cw + 8) + 8, rows * (ch + 30) + 8, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff303034));

        for (size_t i = 0; i < cells.size(); ++i)
        {
            // Cells fill row by row. In 4 columns of 480 x 270, cell 5 is in column 1, row 1, at x
            // = 8 + 488 = 496 and y = 8 + 300 = 308.
            const int x = 8 + (int) (i % (size_t) columns) * (cw + 8), y = 8 + (int) (i / (size_t) columns) * (ch + 30);
            g.drawImageAt (cells[i].second, x, y);
            g.setColour (juce::Colours::white);
            g.setFont (GM::f (15, GM::Medium));
            g.drawText (cells[i].first, x, y + ch + 2, cw, 22, juce::Justification::centredLeft);
        }

        return image;
    }

    // Draws one slide of the show into a new picture. `t` matters only with `withTitle`, as it
    // goes to drawTitle alone; its default of 10 s is far beyond the last moment, 1.2 s, on the
    // animation sheet.
    juce::Image slideImage (GM::Show& show, int index, int w, int h, bool withTitle = false, double t = 10)
    {
        // Starts transparent, so whatever the drawing leaves unpainted shows the sheet's grey in a
        // sheet and stays transparent in a PNG of its own.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        GM::drawSlide (g, show, index, { 0, 0, (float) w, (float) h }, false, false, 0);

        // Drawn after the slide, so that the title lies over the picture.
        if (withTitle)
            GM::drawTitle (g, show, index, { 0, 0, (float) w, (float) h }, t, false);

        return image;
    }

    // Builds one show with a slide for each case, then draws every case at four sizes: three for
    // the sheets and a full 1920 x 1080 picture of its own.
    void layouts()
    {
        GM::Show show;
        const auto land = sample (1600, 1200, juce::Colour (0xff1d4e89), juce::Colour (0xfff2a541));
        const auto port = sample (900, 1200, juce::Colour (0xff5b1d89), juce::Colour (0xff41f2a5));
        const auto wide = sample (1920, 1080, juce::Colour (0xff893a1d), juce::Colour (0xff41a5f2));

        // Appends a slide with the landscape picture and returns its index. The slide is then
        // show.slides.back(), which the lines after some of the calls use to set further fields;
        // such a line must come before the next add().
        auto add = [&] (juce::String layout, juce::String title, juce::String subtitle)
        {
            GM::Slide s;
            s.layout = layout;
            s.picture = land;
            s.title = title;
            s.subtitle = subtitle;
            show.slides.push_back (s);
            return (int) show.slides.size() - 1;
        };

        // Pairs a caption with a slide index, in the order the cells appear. The caption also
        // becomes part of a file name.
        std::vector<std::pair<juce::String, int>> order;
        order.push_back ({ "photo, fit", add ("photo", {}, {}) });
        order.push_back ({ "photo, fill", add ("photo", {}, {}) });
        show.slides.back().fill = true;
        order.push_back ({ "photoTitle", add ("photoTitle", "Summer Tour 2026", "Live at the Riverside") });
        order.push_back ({ "photoCaption", add ("photoCaption", "The crowd at the gates, a long caption that needs two lines to fit in its band", {}) });
        order.push_back ({ "title", add ("title", "Welcome to the Show", "An evening of music") });
        order.push_back ({ "section", add ("section", "Part Two", "after the break") });
        order.push_back ({ "two", add ("two", {}, {}) });
        // The slide's own picture is `land`; this adds the second. The next case leaves the list
        // empty to show the layout one picture short.
        show.slides.back().morePictures = { port };
        order.push_back ({ "two, no extra", add ("two", {}, {}) });
        order.push_back ({ "three", add ("three", {}, {}) });
        show.slides.back().morePictures = { port, wide };
        order.push_back ({ "three, one extra", add ("three", {}, {}) });
        show.slides.back().morePictures = { port };
        order.push_back ({ "bullets", add ("bullets", "Tonight", {}) });
        // Seven entries, with an empty one in the middle, show how the list treats a blank point
        // and a long run of points.
        show.slides.back().points = { "Doors at seven", "Opening act", "", "Main set", "Encore", "Seventh point", "Eighth" };
        order.push_back ({ "quote", add ("quote", "Music gives a soul to the universe, wings to the mind and flight to the imagination.", "Plato") });
        order.push_back ({ "quote, no attribution", add ("quote", "Short quote.", {}) });
        order.push_back ({ "end", add ("end", "Thank You", "See you next year") });
        order.push_back ({ "video on quote layout", add ("quote", "Not shown", "Not shown") });
        // The texts say "Not shown" so that any of them appearing in the picture is noticed at
        // once.
        show.slides.back().video = true;
        order.push_back ({ "unknown layout", add ("nonsense", "Not shown", {}) });
        // No slide has index -1, so this cell shows what drawSlide does without one.
        order.push_back ({ "index out of range", -1 });

        std::vector<std::pair<juce::String, juce::Image>> cells, thumbs, square;

        for (auto& [name, index] : order)
        {
            // 480 x 270 and 256 x 144 are both 16:9, while 360 x 270 is 4:3 and shows how a layout
            // adapts to a narrower area. Each list keeps one size, as sheet() needs.
            cells.push_back ({ name, slideImage (show, index, 480, 270) });
            thumbs.push_back ({ name, slideImage (show, index, 256, 144) });
            square.push_back ({ name, slideImage (show, index, 360, 270) });
            // Spaces go first, then commas become hyphens: "two, no extra" is saved as
            // layout-two-noextra.png. Captions must still differ after this, or one picture would
            // replace another.
            save (slideImage (show, index, 1920, 1080), "layout-" + juce::String (name).replace (" ", "").replace (",", "-"));
        }

        save (sheet (cells, 4), "layouts");
        save (sheet (thumbs, 6), "layouts-thumbnails");
        save (sheet (square, 5), "layouts-4by3");
    }

    // Sets only the style, animation and font; the other fields keep the defaults of TextLook, and
    // callers change them on the returned copy.
    GM::TextLook lookOf (juce::String style, juce::String anim, juce::String font = "sys")
    {
        GM::TextLook look;
        look.style = style;
        look.anim = anim;
        look.font = font;
        return look;
    }

    // Draws a title at time `t` over a background and returns the result. The defaults for the two
    // lines serve the cases where the wording does not matter.
    juce::Image titleOver (const juce::Image& background, const GM::TextLook& look, double t,
                           juce::String l1 = "Summer Tour 2026", juce::String l2 = "Live at the Riverside")
    {
        // A juce::Image shares its pixels when copied, so without createCopy each title would be
        // drawn onto the one background and pile up in the later cells.
        auto image = background.createCopy();
        juce::Graphics g (image);
        GM::drawTextLook (g, look, l1, l2, t, image.getBounds().toFloat(), 5);
        return image;
    }

    // Makes four sheets over the same background: styles, animations over time, fonts, and edge
    // cases.
    void titles()
    {
        const auto bg = sample (480, 270, juce::Colour (0xff2a6f97), juce::Colour (0xffe9c46a));
        std::vector<std::pair<juce::String, juce::Image>> styles, anims, fonts, odd;

        // "unknown" is there to show what an unrecognised style draws. With the animation "none"
        // and t = 10, the cells differ by style alone.
        for (auto style : { "line", "box", "cinema", "lower", "title", "end", "caption", "unknown" })
            styles.push_back ({ style, titleOver (bg, lookOf (style, "none"), 10) });

        save (sheet (styles, 4), "title-styles");

        // Five animations at six moments make 30 cells; with six columns each animation gets a row
        // that reads left to right in time. Changing the number of moments means changing the
        // column count too.
        for (auto anim : { "fade", "slide", "pop", "type", "other" })
            for (double t : { 0.0, 0.15, 0.3, 0.45, 0.6, 1.2 })
                anims.push_back ({ juce::String (anim) + " " + juce::String (t, 2), titleOver (bg, lookOf (juce::String (anim) == "pop" ? "box" : "line", anim), t) });

        save (sheet (anims, 6), "title-animations");

        // Takes its rows from the font table, so a font added there appears here by itself. A row
        // with no family is captioned "Inter".
        for (const auto& row : GM::titleFonts())
            fonts.push_back ({ row.id + " (" + (row.family.isEmpty() ? juce::String ("Inter") : row.family) + ")",
                               titleOver (bg, lookOf ("title", "none", row.id), 10, "Summer Tour 26", "Live at the Riverside") });

        save (sheet (fonts, 4), "title-fonts");

        auto big = lookOf ("title", "none");
        odd.push_back ({ "title, very long l1", titleOver (bg, big, 10, "An Extraordinarily Long Title That Must Shrink To Fit", "second line") });
        auto cin = lookOf ("cinema", "none");
        odd.push_back ({ "cinema, very long l1", titleOver (bg, cin, 10, "An Extraordinarily Long Cinema Title", "second line") });
        auto sized = lookOf ("box", "none");
        sized.size = 1.5f;
        sized.offX = 0.25f;
        odd.push_back ({ "box, size 1.5, offX 0.25", titleOver (bg, sized, 10) });
        auto lowerPop = lookOf ("lower", "pop");
        odd.push_back ({ "lower pop 0.35 s", titleOver (bg, lowerPop, 0.35) });
        auto coloured = lookOf ("line", "none");
        coloured.colour = juce::Colour (0xffff5a5f);
        coloured.accent = juce::Colour (0xff00e0c0);
        odd.push_back ({ "line, colours", titleOver (bg, coloured, 10) });
        odd.push_back ({ "only l2", titleOver (bg, lookOf ("title", "none"), 10, {}, "only the second line") });
        // Drawn in a 4:3 area, then stretched to the cell size of the sheet: 360 becomes 480, so
        // everything looks a third wider than it was drawn.
        auto squeezed = titleOver (sample (360, 270, juce::Colour (0xff2a6f97), juce::Colour (0xffe9c46a)), lookOf ("title", "none"), 10);
        odd.push_back ({ "4:3 area (squeezed)", squeezed.rescaled (480, 270) });
        odd.push_back ({ "type at 0.8 s", titleOver (bg, lookOf ("cinema", "type"), 0.8) });

        save (sheet (odd, 4), "title-edge-cases");
    }

    // Shows the two sources of a slide's title: its chapter, and the slide itself.
    void chapterTitles()
    {
        GM::Show show;
        // The look carries no words, so the cell shows what a chapter called "Finale" displays
        // when nothing was typed. The 7 is what the first slide's `chapter` refers to.
        show.chapters.push_back ({ 7, "Finale", true, false, lookOf ("cinema", "none") });
        GM::Slide s;
        s.picture = sample (1600, 1200, juce::Colour (0xff1d4e89), juce::Colour (0xfff2a541));
        s.chapter = 7;
        show.slides.push_back (s);
        // push_back stored a copy, so `s` can be reused: the second slide keeps the picture but
        // leaves the chapter and gets a title of its own.
        s.chapter = -1;
        s.titleMode = 1;
        s.titleVis = 1;
        s.ownTitle = lookOf ("lower", "none");
        s.ownTitle.words.set ("l1", "Own title");
        s.ownTitle.words.set ("l2", "by picture");
        show.slides.push_back (s);

        save (sheet ({ { "chapter title, no typed words", slideImage (show, 0, 480, 270, true) },
                       { "own title", slideImage (show, 1, 480, 270, true) } }, 2), "title-of-slides");
    }

    // Draws one logo over the same background at different positions, sizes and opacities.
    void logos()
    {
        const auto bg = sample (480, 270, juce::Colour (0xff264653), juce::Colour (0xff2a9d8f));
        // Starts transparent, so the background stays visible around the rounded corners.
        juce::Image mark (juce::Image::ARGB, 400, 200, true);
        {
            // The inner scope destroys the Graphics before `mark` is used, so its drawing is
            // finished by then.
            juce::Graphics g (mark);
            g.setColour (juce::Colours::white);
            g.fillRoundedRectangle (0, 0, 400, 200, 40);
            g.setColour (juce::Colours::black);
            g.setFont (GM::f (120, GM::Black));
            g.drawText ("LOGO", mark.getBounds(), juce::Justification::centred);
        }

        GM::Logo logo;
        logo.anim = GM::stillAnim (mark);
        std::vector<std::pair<juce::String, juce::Image>> cells;

        struct Case { const char* name; const char* pos; float size, x, y, opacity; };
        // A number in brackets in a caption is the value to look for in place of the one given:
        // 0.9 should look like 0.6, size 0.01 like 0.02 and opacity 0 like 0.05.
        for (auto c : { Case { "tr 0.12", "tr", 0.12f, 0, 0, 1 }, Case { "tl", "tl", 0.12f, 0, 0, 1 },
                        Case { "bl", "bl", 0.12f, 0, 0, 1 }, Case { "br", "br", 0.12f, 0, 0, 1 },
                        Case { "c, size 0.9 (0.6)", "c", 0.9f, 0, 0, 1 }, Case { "free 0.3, 0.6", "free", 0.2f, 0.3f, 0.6f, 1 },
                        Case { "free 0, 0 (clipped)", "free", 0.3f, 0, 0, 1 }, Case { "opacity 0 (0.05)", "c", 0.4f, 0, 0, 0 },
                        Case { "opacity 0.5", "c", 0.4f, 0, 0, 0.5f }, Case { "size 0.01 (0.02)", "tr", 0.01f, 0, 0, 1 } })
        {
            // The one Logo serves all cases, so each must set all five fields, or a value from the
            // case before would carry over.
            logo.pos = c.pos;
            logo.size = c.size;
            logo.x = c.x;
            logo.y = c.y;
            logo.opacity = c.opacity;
            auto image = bg.createCopy();
            juce::Graphics g (image);
            GM::drawLogoWith (g, logo, image.getBounds().toFloat(), 0);
            cells.push_back ({ c.name, image });
        }

        save (sheet (cells, 5), "logo");
    }

    // Draws seven ids at five moments, one row for each id in the five columns. The times -0.5 and
    // 1.2 lie outside 0 to 1 and show what happens before the start and after the end; "unknown"
    // shows an unrecognised id.
    void transitions()
    {
        auto from = sample (480, 270, juce::Colour (0xffe63946), juce::Colour (0xfff1faee));
        auto to = sample (480, 270, juce::Colour (0xff1d3557), juce::Colour (0xffa8dadc));
        std::vector<std::pair<juce::String, juce::Image>> cells;

        for (auto id : { "cut", "dissolve", "flash", "black", "whip", "zoom", "unknown" })
            for (float t : { -0.5f, 0.25f, 0.5f, 0.75f, 1.2f })
            {
                juce::Image image (juce::Image::ARGB, 480, 270, true);
                juce::Graphics g (image);
                GM::drawTransition (g, from, to, id, t, image.getBounds().toFloat());
                cells.push_back ({ juce::String (id) + " " + juce::String (t, 2), image });
            }

        save (sheet (cells, 5), "transitions");
    }
}

int main (int argc, char** argv)
{
    // Declared first, so that it is destroyed last and JUCE stays initialised for all the drawing.
    juce::ScopedJuceInitialiser_GUI juce;
    // The fonts are loaded before any drawing because the sheet captions and the logo use GM::f.
    GM::Fonts::get().load();

    // Must come before the first sheet, since save() reads outFolder.
    outFolder = GM::Bench::galleryFolder (argc, argv, {});

    layouts();
    titles();
    chapterTitles();
    logos();
    transitions();

    // Released once the last sheet is saved, while JUCE is still initialised; `juce` goes away
    // only when main returns.
    GM::Fonts::get().release();
    return 0;
}
