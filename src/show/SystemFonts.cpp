/*
 * Finds an installed font for a character and weight and turns its glyphs into paths measured in
 * ems. A caller asks slotFor for a slot number, then passes that slot with the character to glyph;
 * behind the first, choose walks fontconfig's candidates and open turns one into a FreeType face.
 * The maps for choices, slots and glyphs hold earlier results, so repeat requests skip the search
 * and the font file. One mutex guards these maps and the FreeType library; the public calls take
 * it, and the private helpers rely on it being held.
 */
#include "show/SystemFonts.h"

#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace GM
{
    namespace
    {
        // Receives FreeType's outline callbacks through the untyped user pointer and appends them
        // to a juce::Path. The path is held by reference, so the writer must not outlive the glyph
        // being filled.
        struct OutlineWriter
        {
            juce::Path& path;
            float scale;

            juce::Point<float> at (const FT_Vector* v) const
            {
                // FreeType's y axis points up and the path's points down, hence the minus. With
                // 1000 units per em, the point (500, 700) becomes (0.5, -0.7).
                return { scale * (float) v->x, -scale * (float) v->y };
            }

            static int moveTo (const FT_Vector* to, void* self)
            {
                auto& w = *static_cast<OutlineWriter*> (self);
                // FreeType announces the start of a contour but not its end, so the previous
                // contour is closed here. The last one has no successor and is closed by load.
                if (! w.path.isEmpty())
                    w.path.closeSubPath();
                w.path.startNewSubPath (w.at (to));
                // Zero tells FreeType to go on; any other value would stop the decomposition and
                // make it report an error.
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

        // Takes the face and closes it.
        SystemFonts::Coverage coverageOf (FT_Face face)
        {
            auto* chars = FcFreeTypeCharSet (face, nullptr);
            // The descender is normally negative, so subtracting it adds the depth below the
            // baseline. With 2048 units per em, an ascender of 1900 and a descender of -500, the
            // height is 2400 and the ratio about 0.853. A height of zero or less falls back to 1.
            const auto height = (float) (face->ascender - face->descender);
            const auto emsPerHeight = height > 0 ? (float) face->units_per_EM / height : 1.0f;
            // The face fields have been read by now, and the character set doesn't depend on the
            // face, so it remains usable after this.
            FT_Done_Face (face);
            return { chars, emsPerHeight };
        }

        // Reads one glyph in font units and scales it to ems. Needs a face with a Unicode charmap
        // and a nonzero units_per_EM, which open checks before it stores a face.
        SystemFonts::Glyph load (FT_Face face, juce::juce_wchar c)
        {
            SystemFonts::Glyph glyph;
            const auto index = FT_Get_Char_Index (face, (FT_ULong) c);
            // Index 0 is the font's missing-glyph shape, so it counts as a failure: the result is
            // an empty outline with zero advance. Loading without scaling gives raw font units, so
            // no pixel size has to be set on the face first.
            if (index == 0
                || FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP
                                                  | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0)
                return glyph;

            const auto scale = 1.0f / (float) face->units_per_EM;
            // Set before the format check, so a glyph without an outline still moves the pen. An
            // advance of 1024 at 2048 units per em gives 0.5.
            glyph.advance = (float) face->glyph->metrics.horiAdvance * scale;
            if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                return glyph;

            OutlineWriter writer { glyph.outline, scale };
            // Zeroed so that shift and delta stay 0 and the callbacks get the coordinates
            // unchanged.
            FT_Outline_Funcs funcs {};
            funcs.move_to = &OutlineWriter::moveTo;
            funcs.line_to = &OutlineWriter::lineTo;
            funcs.conic_to = &OutlineWriter::conicTo;
            funcs.cubic_to = &OutlineWriter::cubicTo;
            // A failed decomposition drops the partial path but keeps the advance. A space has no
            // contours and stays empty.
            if (FT_Outline_Decompose (&face->glyph->outline, &funcs, &writer) != 0)
                glyph.outline.clear();
            else if (! glyph.outline.isEmpty())
                glyph.outline.closeSubPath();
            return glyph;
        }
    }

    SystemFonts& SystemFonts::get()
    {
        static SystemFonts fonts;
        return fonts;
    }

    SystemFonts::SystemFonts()
    {
        if (FT_Init_FreeType (&library) != 0)
            library = nullptr;
    }

    SystemFonts::~SystemFonts()
    {
        // Faces belong to the library and must be closed before it. The character sets are the
        // references taken in open.
        for (auto& font : fonts)
        {
            FT_Done_Face (font.face);
            FcCharSetDestroy (font.chars);
        }
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    SystemFonts::Coverage SystemFonts::coverage (const void* data, size_t size)
    {
        const std::lock_guard<std::mutex> hold (lock);
        FT_Face face = nullptr;
        // FreeType reads the caller's bytes in place. The face is closed before this method
        // returns, so the buffer has to last just for the call.
        if (library == nullptr || FT_New_Memory_Face (library, (const FT_Byte*) data, (FT_Long) size, 0, &face) != 0)
            return {};
        return coverageOf (face);
    }

    SystemFonts::Coverage SystemFonts::coverage (const juce::String& family, const juce::String& style)
    {
        const std::lock_guard<std::mutex> hold (lock);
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
        // FcFontMatch gives the nearest font even for an unknown family, so the match counts only
        // if its first family name equals the requested one, case included.
        const bool same = match != nullptr
                       && FcPatternGetString (match, FC_FAMILY, 0, &found) == FcResultMatch
                       && family == juce::String::fromUTF8 ((const char*) found)
                       && FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch;
        if (same)
            FcPatternGetInteger (match, FC_INDEX, 0, &index);
        const bool opened = same && library != nullptr && FT_New_Face (library, (const char*) file, index, &face) == 0;
        // The file string belongs to the match, which therefore has to live until the face has
        // been opened.
        if (match != nullptr)
            FcPatternDestroy (match);
        return opened ? coverageOf (face) : Coverage {};
    }

    int SystemFonts::slotFor (juce::juce_wchar c, int weight)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto key = std::make_pair (weight, c);
        auto known = chosen.find (key);
        // A result of -1 is stored too, so a character that no font could supply is not searched
        // for again at that weight.
        if (known == chosen.end())
            known = chosen.emplace (key, choose (c, weight)).first;
        return known->second;
    }

    SystemFonts::Glyph SystemFonts::glyph (int slot, juce::juce_wchar c)
    {
        const std::lock_guard<std::mutex> hold (lock);
        // Takes in the -1 of slotFor, so callers may pass its result on unchecked and get an empty
        // glyph with no advance.
        if (slot < 0 || (size_t) slot >= fonts.size())
            return {};

        auto& font = fonts[(size_t) slot];
        auto found = font.glyphs.find (c);
        if (found == font.glyphs.end())
            found = font.glyphs.emplace (c, load (font.face, c)).first;
        return found->second;
    }

    // Fonts already chosen for this weight, then fontconfig's order for a
    // sans-serif of the weight that has the character.
    int SystemFonts::choose (juce::juce_wchar c, int weight)
    {
        // Lock held by the caller; std::mutex is not recursive, so neither this method nor open
        // may take it again.
        for (auto slot : byWeight[weight])
            if (FcCharSetHasChar (fonts[(size_t) slot].chars, (FcChar32) c))
                return slot;

        auto* pattern = FcPatternCreate();
        auto* wanted = FcCharSetCreate();
        FcCharSetAddChar (wanted, (FcChar32) c);
        FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) "sans-serif");
        // CSS weights and fontconfig weights use different scales: 400 becomes 80 and 700 becomes
        // 200.
        FcPatternAddInteger (pattern, FC_WEIGHT, FcWeightFromOpenType (weight));
        FcPatternAddCharSet (pattern, FC_CHARSET, wanted);
        // The pattern keeps its own reference to the set, so ours can go.
        FcCharSetDestroy (wanted);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        FcResult result;
        // FcFalse keeps the list untrimmed. Trimming drops fonts that add no characters to earlier
        // ones, which could lose a usable font standing behind one that open rejects.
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
    int SystemFonts::open (FcPattern* candidate, juce::juce_wchar c)
    {
        FcCharSet* chars = nullptr;
        FcBool outline = FcFalse;
        FcChar8* file = nullptr;
        int index = 0;
        // These checks need no file access, so unsuitable candidates are dropped before FreeType
        // is involved. The set and the file name still belong to the candidate and are not freed
        // here.
        if (FcPatternGetCharSet (candidate, FC_CHARSET, 0, &chars) != FcResultMatch
            || ! FcCharSetHasChar (chars, (FcChar32) c)
            || FcPatternGetBool (candidate, FC_OUTLINE, 0, &outline) != FcResultMatch || ! outline
            || FcPatternGetString (candidate, FC_FILE, 0, &file) != FcResultMatch)
            return -1;
        FcPatternGetInteger (candidate, FC_INDEX, 0, &index);

        const auto key = std::make_pair (std::string ((const char*) file), index);
        // A font chosen for several weights shares one slot, and with it one face and one glyph
        // map.
        if (auto known = slots.find (key); known != slots.end())
            return known->second;

        FT_Face face = nullptr;
        if (library == nullptr || FT_New_Face (library, (const char*) file, index, &face) != 0)
            return -1;
        // load divides by units_per_EM and looks characters up by Unicode value, so a face that
        // can't support both is closed and refused.
        if (face->units_per_EM == 0 || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0)
        {
            FT_Done_Face (face);
            return -1;
        }

        // The copied set outlives the candidate list that choose destroys. Slots are indexes, so
        // they stay valid when the vector grows, provided no entry is removed or reordered.
        fonts.push_back ({ face, FcCharSetCopy (chars), {} });
        const auto slot = (int) fonts.size() - 1;
        slots.emplace (key, slot);
        return slot;
    }
}
