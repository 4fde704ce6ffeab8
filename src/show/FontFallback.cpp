#include "show/FontFallback.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <mutex>

namespace GM
{
    namespace
    {
        // Glyph numbers at or above this stand for a character of a system
        // font: the font's slot above these bits, the character below them.
        // Below it they are the own font's numbers (JUCE's are the characters).
        constexpr int slotShift = 21;
        constexpr int firstFallbackGlyph = 1 << slotShift;

        struct Glyph
        {
            juce::Path outline;     // in ems, y down, origin on the baseline
            float advance = 0;      // in ems
        };

        // One face of an installed font file, with the glyphs drawn from it so far.
        struct SystemFont
        {
            FT_Face face = nullptr;
            FcCharSet* chars = nullptr;
            std::map<juce::juce_wchar, Glyph> glyphs;
        };

        struct OutlineWriter
        {
            juce::Path& path;
            float scale;

            juce::Point<float> at (const FT_Vector* v) const
            {
                return { scale * (float) v->x, -scale * (float) v->y };
            }

            static int moveTo (const FT_Vector* to, void* self)
            {
                auto& w = *static_cast<OutlineWriter*> (self);
                if (! w.path.isEmpty())
                    w.path.closeSubPath();
                w.path.startNewSubPath (w.at (to));
                return 0;
            }

            static int lineTo (const FT_Vector* to, void* self)
            {
                auto& w = *static_cast<OutlineWriter*> (self);
                w.path.lineTo (w.at (to));
                return 0;
            }

            static int conicTo (const FT_Vector* control, const FT_Vector* to, void* self)
            {
                auto& w = *static_cast<OutlineWriter*> (self);
                w.path.quadraticTo (w.at (control), w.at (to));
                return 0;
            }

            static int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self)
            {
                auto& w = *static_cast<OutlineWriter*> (self);
                w.path.cubicTo (w.at (c1), w.at (c2), w.at (to));
                return 0;
            }
        };

        // Every system font a fallback has drawn from, found through fontconfig
        // and opened with FreeType once; one lock guards them all.
        class SystemFonts
        {
        public:
            static SystemFonts& get()
            {
                static SystemFonts fonts;
                return fonts;
            }

            ~SystemFonts()
            {
                for (auto& font : fonts)
                {
                    FT_Done_Face (font.face);
                    FcCharSetDestroy (font.chars);
                }
                if (library != nullptr)
                    FT_Done_FreeType (library);
            }

            /** The characters and the ems per unit of height of font data. */
            std::pair<FcCharSet*, float> coverage (const void* data, size_t size)
            {
                std::lock_guard<std::mutex> hold (lock);
                FT_Face face = nullptr;
                if (library == nullptr
                    || FT_New_Memory_Face (library, (const FT_Byte*) data, (FT_Long) size, 0, &face) != 0)
                    return { nullptr, 1.0f };
                return coverageOf (face);
            }

            /** The same for the installed font of a family and style. */
            std::pair<FcCharSet*, float> coverage (const juce::String& family, const juce::String& style)
            {
                std::lock_guard<std::mutex> hold (lock);
                auto* pattern = FcPatternCreate();
                FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) family.toRawUTF8());
                FcPatternAddString (pattern, FC_STYLE, (const FcChar8*) style.toRawUTF8());
                FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
                FcDefaultSubstitute (pattern);
                FcResult result;
                auto* match = FcFontMatch (nullptr, pattern, &result);
                FcPatternDestroy (pattern);

                FcChar8* file = nullptr;
                FcChar8* found = nullptr;
                int index = 0;
                FT_Face face = nullptr;
                const bool same = match != nullptr
                               && FcPatternGetString (match, FC_FAMILY, 0, &found) == FcResultMatch
                               && family == juce::String::fromUTF8 ((const char*) found)
                               && FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch;
                if (same)
                    FcPatternGetInteger (match, FC_INDEX, 0, &index);
                const bool opened = same && library != nullptr
                                 && FT_New_Face (library, (const char*) file, index, &face) == 0;
                if (match != nullptr)
                    FcPatternDestroy (match);
                return opened ? coverageOf (face) : std::pair<FcCharSet*, float> { nullptr, 1.0f };
            }

            /** The slot of a system font that has the character, for a CSS
                weight; -1 when no installed font has it. */
            int slotFor (juce::juce_wchar c, int weight)
            {
                std::lock_guard<std::mutex> hold (lock);
                const auto key = std::make_pair (weight, c);
                auto known = chosen.find (key);
                if (known == chosen.end())
                    known = chosen.emplace (key, choose (c, weight)).first;
                return known->second;
            }

            /** A copy of a glyph of a slot's font, loaded on first use. */
            Glyph glyph (int slot, juce::juce_wchar c)
            {
                std::lock_guard<std::mutex> hold (lock);
                if (slot < 0 || (size_t) slot >= fonts.size())
                    return {};

                auto& font = fonts[(size_t) slot];
                auto found = font.glyphs.find (c);
                if (found == font.glyphs.end())
                    found = font.glyphs.emplace (c, load (font.face, c)).first;
                return found->second;
            }

        private:
            SystemFonts()
            {
                if (FT_Init_FreeType (&library) != 0)
                    library = nullptr;
            }

            // Fonts already chosen for this weight come first, so that a name
            // in one script keeps to one font; then fontconfig's order for a
            // sans-serif of the weight.
            int choose (juce::juce_wchar c, int weight)
            {
                for (auto slot : byWeight[weight])
                    if (FcCharSetHasChar (fonts[(size_t) slot].chars, (FcChar32) c))
                        return slot;

                auto* pattern = FcPatternCreate();
                auto* wanted = FcCharSetCreate();
                FcCharSetAddChar (wanted, (FcChar32) c);
                FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) "sans-serif");
                FcPatternAddInteger (pattern, FC_WEIGHT, FcWeightFromOpenType (weight));
                FcPatternAddCharSet (pattern, FC_CHARSET, wanted);
                FcCharSetDestroy (wanted);
                FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
                FcDefaultSubstitute (pattern);

                FcResult result;
                auto* sorted = FcFontSort (nullptr, pattern, FcFalse, nullptr, &result);
                int slot = -1;
                for (int i = 0; sorted != nullptr && i < sorted->nfont && slot < 0; ++i)
                    slot = open (sorted->fonts[i], c);

                if (sorted != nullptr)
                    FcFontSetDestroy (sorted);
                FcPatternDestroy (pattern);

                if (slot >= 0)
                    byWeight[weight].push_back (slot);
                return slot;
            }

            // The slot of a candidate font if it has the character in outlines.
            int open (FcPattern* candidate, juce::juce_wchar c)
            {
                FcCharSet* chars = nullptr;
                FcBool outline = FcFalse;
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetCharSet (candidate, FC_CHARSET, 0, &chars) != FcResultMatch
                    || ! FcCharSetHasChar (chars, (FcChar32) c)
                    || FcPatternGetBool (candidate, FC_OUTLINE, 0, &outline) != FcResultMatch || ! outline
                    || FcPatternGetString (candidate, FC_FILE, 0, &file) != FcResultMatch)
                    return -1;
                FcPatternGetInteger (candidate, FC_INDEX, 0, &index);

                const auto key = std::make_pair (std::string ((const char*) file), index);
                if (auto known = slots.find (key); known != slots.end())
                    return known->second;

                FT_Face face = nullptr;
                if (library == nullptr || FT_New_Face (library, (const char*) file, index, &face) != 0)
                    return -1;
                if (face->units_per_EM == 0 || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0)
                {
                    FT_Done_Face (face);
                    return -1;
                }

                fonts.push_back ({ face, FcCharSetCopy (chars), {} });
                const auto slot = (int) fonts.size() - 1;
                slots.emplace (key, slot);
                return slot;
            }

            // Takes the face and closes it.
            static std::pair<FcCharSet*, float> coverageOf (FT_Face face)
            {
                auto* chars = FcFreeTypeCharSet (face, nullptr);
                const auto height = (float) (face->ascender - face->descender);
                const auto emsPerHeight = height > 0 ? (float) face->units_per_EM / height : 1.0f;
                FT_Done_Face (face);
                return { chars, emsPerHeight };
            }

            static Glyph load (FT_Face face, juce::juce_wchar c)
            {
                Glyph glyph;
                const auto index = FT_Get_Char_Index (face, (FT_ULong) c);
                if (index == 0
                    || FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP
                                                      | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0)
                    return glyph;

                const auto scale = 1.0f / (float) face->units_per_EM;
                glyph.advance = (float) face->glyph->metrics.horiAdvance * scale;
                if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                    return glyph;

                OutlineWriter writer { glyph.outline, scale };
                FT_Outline_Funcs funcs {};
                funcs.move_to = &OutlineWriter::moveTo;
                funcs.line_to = &OutlineWriter::lineTo;
                funcs.conic_to = &OutlineWriter::conicTo;
                funcs.cubic_to = &OutlineWriter::cubicTo;
                if (FT_Outline_Decompose (&face->glyph->outline, &funcs, &writer) != 0)
                    glyph.outline.clear();
                else if (! glyph.outline.isEmpty())
                    glyph.outline.closeSubPath();
                return glyph;
            }

            std::mutex lock;
            FT_Library library = nullptr;
            std::vector<SystemFont> fonts;                              // by slot
            std::map<std::pair<std::string, int>, int> slots;           // file and face index
            std::map<int, std::vector<int>> byWeight;                   // slots in the order found
            std::map<std::pair<int, juce::juce_wchar>, int> chosen;     // weight and character
        };

        class FallbackTypeface : public juce::Typeface
        {
        public:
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
                forEachRun (text,
                            [&] (const juce::String& run) { width += own->getStringWidth (run); },
                            [&] (int slot, juce::juce_wchar c) { width += advance (slot, c); });
                return width;
            }

            void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                    juce::Array<float>& offsets) override
            {
                float x = 0;
                offsets.add (0);
                forEachRun (text,
                            [&] (const juce::String& run)
                            {
                                juce::Array<int> runGlyphs;
                                juce::Array<float> runOffsets;
                                own->getGlyphPositions (run, runGlyphs, runOffsets);
                                glyphs.addArray (runGlyphs);
                                for (int i = 1; i < runOffsets.size(); ++i)
                                    offsets.add (x + runOffsets[i]);
                                x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
                            },
                            [&] (int slot, juce::juce_wchar c)
                            {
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
                path.applyTransform (juce::AffineTransform::scale (ems));
                return true;
            }

            juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform,
                                                   float height) override
            {
                if (glyph < firstFallbackGlyph)
                    return own->getEdgeTableForGlyph (glyph, transform, height);

                juce::Path path;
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
                for (auto p = start; ! p.isEmpty();)
                {
                    const auto here = p;
                    const auto c = p.getAndAdvance();
                    const auto slot = fallbackSlot (c);
                    if (slot < 0)
                        continue;
                    if (here != start)
                        ownRun (juce::String (start, here));
                    borrowed (slot, c);
                    start = p;
                }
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
    }

    namespace
    {
        juce::Typeface::Ptr wrapped (juce::Typeface::Ptr face, const juce::String& style,
                                     std::pair<FcCharSet*, float> coverage, int weight)
        {
            if (coverage.first == nullptr)
                return face;
            return new FallbackTypeface (std::move (face), style, coverage.first, coverage.second, weight);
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
        return wrapped (face, style, SystemFonts::get().coverage (face->getName(), style), weight);
    }
}
