#include "app/AppIcon.h"

#include "app/Constants.h"

#include "show/Fonts.h"
#include "show/Palette.h"

namespace GM
{
    namespace
    {
        /** The letter's outline, its cap height scaled to `height` and its
            ink centred on `centre`. */
        juce::Path letterPath (const juce::String& letter, float height, juce::Point<float> centre)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (f (100, Black), letter, 0, 0);

            juce::Path path;
            glyphs.createPath (path);

            const auto ink = path.getBounds();
            if (ink.isEmpty())
                return path;

            const auto scale = height / ink.getHeight();
            path.applyTransform (juce::AffineTransform::translation (-ink.getCentreX(), -ink.getCentreY())
                                     .scaled (scale)
                                     .translated (centre));
            return path;
        }

        juce::String svgNumber (float v)
        {
            return juce::String (v, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        }

        /** An outline as SVG path data. */
        juce::String svgPathData (const juce::Path& path)
        {
            juce::String d;
            auto point = [&d] (float x, float y) { d << svgNumber (x) << ' ' << svgNumber (y) << ' '; };

            for (juce::Path::Iterator i (path); i.next();)
            {
                switch (i.elementType)
                {
                    case juce::Path::Iterator::startNewSubPath: d << "M "; point (i.x1, i.y1); break;
                    case juce::Path::Iterator::lineTo:          d << "L "; point (i.x1, i.y1); break;
                    case juce::Path::Iterator::quadraticTo:     d << "Q "; point (i.x1, i.y1); point (i.x2, i.y2); break;
                    case juce::Path::Iterator::cubicTo:         d << "C "; point (i.x1, i.y1); point (i.x2, i.y2); point (i.x3, i.y3); break;
                    case juce::Path::Iterator::closePath:       d << "Z "; break;
                    default: break;
                }
            }

            return d.trimEnd();
        }

        juce::String svgColour (juce::Colour c)
        {
            return "#" + c.toDisplayString (false).toLowerCase();
        }
    }

    AppIconShape appIconShape (float side)
    {
        AppIconShape shape;

        // The tile leaves a small margin, as desktop icons of square programs do.
        const auto tile = juce::Rectangle<float> (side, side).reduced (side * 0.06f);
        shape.tile.addRoundedRectangle (tile, tile.getWidth() * 0.22f);
        shape.tileColour = black;

        shape.letter = letterPath (appName.substring (0, 1), tile.getHeight() * 0.56f,
                                   tile.getCentre().translated (-side * 0.04f, side * 0.02f));
        shape.letterColour = yellow;

        // The live dot of the top bar, in the tile's upper right corner.
        const auto d = tile.getWidth() * 0.17f;
        shape.dot.addEllipse (tile.getRight() - tile.getWidth() * 0.1f - d, tile.getY() + tile.getHeight() * 0.1f, d, d);
        shape.dotColour = red;
        return shape;
    }

    juce::Image appIconImage (int side)
    {
        juce::Image image (juce::Image::ARGB, side, side, true);
        juce::Graphics g (image);
        const auto shape = appIconShape ((float) side);

        g.setColour (shape.tileColour);
        g.fillPath (shape.tile);
        g.setColour (shape.letterColour);
        g.fillPath (shape.letter);
        g.setColour (shape.dotColour);
        g.fillPath (shape.dot);
        return image;
    }

    juce::String appIconSvg (int side)
    {
        const auto shape = appIconShape ((float) side);
        const auto n = juce::String (side);

        juce::String svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n << "\" height=\"" << n
            << "\" viewBox=\"0 0 " << n << ' ' << n << "\">\n";

        for (const auto& [path, colour] : { std::pair { &shape.tile, shape.tileColour },
                                            std::pair { &shape.letter, shape.letterColour },
                                            std::pair { &shape.dot, shape.dotColour } })
            svg << "  <path fill=\"" << svgColour (colour) << "\" d=\"" << svgPathData (*path) << "\"/>\n";

        svg << "</svg>\n";
        return svg;
    }
}
