#pragma once

#include <juce_graphics/juce_graphics.h>

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The installed fonts that draw what a typeface lacks: chosen through
// fontconfig for a character and a weight, opened with FreeType once, and
// read glyph by glyph as outlines. One for the process; any thread.

namespace GM
{
    class SystemFonts
    {
    public:
        struct Glyph
        {
            juce::Path outline;     // in ems, y down, origin on the baseline
            float advance = 0;      // in ems
        };

        /** The characters a font has (the caller destroys the set; null when
            the font cannot be read) and its ems per unit of height, the
            height being its ascent plus descent as JUCE measures it. */
        struct Coverage
        {
            FcCharSet* chars = nullptr;
            float emsPerHeight = 1.0f;
        };

        static SystemFonts& get();
        ~SystemFonts();

        /** The coverage of font data in memory (its first face). */
        Coverage coverage (const void* data, size_t size);

        /** The coverage of the installed font fontconfig gives for a family and
            style; none when fontconfig knows no such family. */
        Coverage coverage (const juce::String& family, const juce::String& style);

        /** The slot of an installed font that has the character, for a CSS
            weight; -1 when none has it. Fonts already chosen for the weight come
            first, so that a name in one script keeps to one font. */
        int slotFor (juce::juce_wchar c, int weight);

        /** A copy of a glyph of a slot's font, read on first use. */
        Glyph glyph (int slot, juce::juce_wchar c);

    private:
        SystemFonts();
        int choose (juce::juce_wchar c, int weight);
        int open (FcPattern* candidate, juce::juce_wchar c);

        struct Font
        {
            FT_FaceRec_* face = nullptr;
            FcCharSet* chars = nullptr;
            std::map<juce::juce_wchar, Glyph> glyphs;
        };

        std::mutex lock;
        FT_LibraryRec_* library = nullptr;
        std::vector<Font> fonts;                                    // by slot
        std::map<std::pair<std::string, int>, int> slots;           // file and face index
        std::map<int, std::vector<int>> byWeight;                   // slots in the order found
        std::map<std::pair<int, juce::juce_wchar>, int> chosen;     // weight and character
    };
}
