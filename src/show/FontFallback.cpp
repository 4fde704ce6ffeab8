/*
 * Wraps a typeface so that text is split between its own font and system fonts. forEachRun cuts
 * the text into own runs and single borrowed characters, and both the width and the glyph
 * positions are built from that one split, so measuring and drawing agree. A borrowed character
 * travels through JUCE as a glyph number holding its slot and code point, which the outline and
 * edge table methods take apart again to fetch the shape from SystemFonts.
 */
#include "show/FontFallback.h"

#include "show/SystemFonts.h"

namespace GM
{
    namespace
    {
        // Glyph numbers at or above this stand for a character of a system
        // font: the font's slot above these bits, the character below them.
        // Below it they are the own font's numbers (JUCE's are the characters).
        constexpr int slotShift = 21;
        // Code points end at 0x10ffff, below 1 << 21, so a character never reaches into the slot
        // bits.
        constexpr int firstFallbackGlyph = 1 << slotShift;

        class FallbackTypeface : public juce::Typeface
        {
        public:
            // The base class is initialised before the members, so the name is read while `face`
            // still holds the typeface, ahead of the move into `own`. The new object takes over
            // `chars`.
            FallbackTypeface (juce::Typeface::Ptr face, const juce::String& styleName, FcCharSet* chars,
                              float emsPerHeight, int weight)
                : juce::Typeface (face->getName(), styleName),
                  own (std::move (face)), ownChars (chars), ems (emsPerHeight), weight (weight)
            {
            }

            ~FallbackTypeface() override
            {
                FcCharSetDestroy (ownChars);
            }

            float getAscent() const override                { return own->getAscent(); }
            float getDescent() const override               { return own->getDescent(); }
            float getHeightToPointsFactor() const override  { return own->getHeightToPointsFactor(); }
            bool isHinted() const override                  { return own->isHinted(); }

            float getStringWidth (const juce::String& text) override
            {
                float width = 0;
                // Own runs are measured whole, not per character, so the spacing the own font
                // applies between neighbours inside a run is kept.
                forEachRun (text,
                            [&] (const juce::String& run) { width += own->getStringWidth (run); },
                            [&] (int slot, juce::juce_wchar c) { width += advance (slot, c); });
                return width;
            }

            void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                    juce::Array<float>& offsets) override
            {
                float x = 0;
                // JUCE expects one offset more than there are glyphs: the start of each glyph and
                // then the end of the last.
                offsets.add (0);
                forEachRun (text,
                            [&] (const juce::String& run)
                            {
                                juce::Array<int> runGlyphs;
                                juce::Array<float> runOffsets;
                                own->getGlyphPositions (run, runGlyphs, runOffsets);
                                glyphs.addArray (runGlyphs);
                                // Starts at 1 because a run's first offset is its own zero,
                                // already present as the end of what came before. A run with
                                // offsets 0, 0.5, 1.1 and then a borrowed advance of 1 give 0,
                                // 0.5, 1.1, 2.1 for three glyphs.
                                for (int i = 1; i < runOffsets.size(); ++i)
                                    offsets.add (x + runOffsets[i]);
                                x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
                            },
                            [&] (int slot, juce::juce_wchar c)
                            {
                                // The slot is stored plus one, so that slot 0 also lands at or
                                // above firstFallbackGlyph. Slot 0 with U+4E2D gives 2097152 +
                                // 20013 = 2117165; slotOf and charOf turn that back into 0 and
                                // U+4E2D.
                                glyphs.add ((slot + 1) << slotShift | (int) c);
                                x += advance (slot, c);
                                offsets.add (x);
                            });
            }

            bool getOutlineForGlyph (int glyph, juce::Path& path) override
            {
                if (glyph < firstFallbackGlyph)
                    return own->getOutlineForGlyph (glyph, path);

                path = SystemFonts::get().glyph (slotOf (glyph), charOf (glyph)).outline;
                // The same factor scales the advance, so shape and spacing stay in proportion and
                // match the own font's height units.
                path.applyTransform (juce::AffineTransform::scale (ems));
                return true;
            }

            juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform,
                                                   float height) override
            {
                if (glyph < firstFallbackGlyph)
                    return own->getEdgeTableForGlyph (glyph, transform, height);

                juce::Path path;
                // A borrowed character without an outline, such as a space, has nothing to fill
                // and gets no edge table; its advance still counts in the positions.
                if (! getOutlineForGlyph (glyph, path) || path.isEmpty())
                    return nullptr;
                return new juce::EdgeTable (path.getBoundsTransformed (transform)
                                                .getSmallestIntegerContainer().expanded (1, 0),
                                            path, transform);
            }

        private:
            static int slotOf (int glyph)                { return (glyph >> slotShift) - 1; }
            static juce::juce_wchar charOf (int glyph)   { return glyph & (firstFallbackGlyph - 1); }

            float advance (int slot, juce::juce_wchar c)
            {
                return SystemFonts::get().glyph (slot, c).advance * ems;
            }

            // A character the own font has, or that no system font has either,
            // stays with the own font, as do control characters.
            int fallbackSlot (juce::juce_wchar c)
            {
                // Without a character set nothing can be called lacking, so everything stays with
                // the own font. The upper bound also keeps the glyph number's slot bits intact.
                if (ownChars == nullptr || c < 0x20 || c >= 0x110000 || FcCharSetHasChar (ownChars, (FcChar32) c))
                    return -1;
                return SystemFonts::get().slotFor (c, weight);
            }

            // Splits text into runs of the own font's characters and single
            // characters drawn from system fonts.
            template <typename OwnRun, typename Borrowed>
            void forEachRun (const juce::String& text, OwnRun&& ownRun, Borrowed&& borrowed)
            {
                auto start = text.getCharPointer();
                // For two own characters, a borrowed one and a last own one, the calls are ownRun
                // with the first two, borrowed, then ownRun with the last. `start` marks where the
                // pending own run begins.
                for (auto p = start; ! p.isEmpty();)
                {
                    const auto here = p;
                    const auto c = p.getAndAdvance();
                    const auto slot = fallbackSlot (c);
                    if (slot < 0)
                        continue;
                    // Two borrowed characters in a row, or one at the very start, leave no own run
                    // between them to report.
                    if (here != start)
                        ownRun (juce::String (start, here));
                    borrowed (slot, c);
                    start = p;
                }
                // An unmoved start means nothing was borrowed, so the text is passed on without a
                // copy; this covers an empty text too. After a borrowed last character, start is
                // at the end and no run is left.
                if (start == text.getCharPointer())
                    ownRun (text);
                else if (! start.isEmpty())
                    ownRun (juce::String (start));
            }

            juce::Typeface::Ptr own;
            FcCharSet* ownChars;
            float ems;
            int weight;
        };

        juce::Typeface::Ptr wrapped (juce::Typeface::Ptr face, const juce::String& style,
                                     SystemFonts::Coverage coverage, int weight)
        {
            // With no known coverage the face is returned unwrapped and draws as JUCE would draw
            // it. Otherwise the character set passes to the new typeface, whose destructor frees
            // it.
            if (coverage.chars == nullptr)
                return face;
            return new FallbackTypeface (std::move (face), style, coverage.chars, coverage.emsPerHeight, weight);
        }
    }

    juce::Typeface::Ptr withFallback (juce::Typeface::Ptr face, const void* data, size_t size, int weight)
    {
        if (face == nullptr)
            return face;
        const auto style = face->getStyle();
        return wrapped (face, style, SystemFonts::get().coverage (data, size), weight);
    }

    juce::Typeface::Ptr withFallback (juce::Typeface::Ptr face, const juce::String& style, int weight)
    {
        if (face == nullptr)
            return face;
        // Coverage is looked up under the name the face reports, together with the style asked
        // for, which also becomes the result's style.
        return wrapped (face, style, SystemFonts::get().coverage (face->getName(), style), weight);
    }
}
