/*
 * Holds the embedded faces and the installed family faces, each wrapped with system fallback, and
 * builds fonts from the embedded ones. load has to run before f can give the built-in family;
 * until then, and after release, f yields JUCE's default font. Family faces are made on demand
 * under a lock instead.
 */
#include "show/Fonts.h"

#include "show/FontFallback.h"

#include "BinaryData.h"

namespace GM
{
    Fonts& Fonts::get()
    {
        static Fonts fonts;
        return fonts;
    }

    void Fonts::load()
    {
        struct Data { const char* bytes; int size; };
        const Data data[] {
            { BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize },
            { BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize },
            { BinaryData::InterSemiBold_otf, BinaryData::InterSemiBold_otfSize },
            { BinaryData::InterBold_otf, BinaryData::InterBold_otfSize },
            { BinaryData::InterExtraBold_otf, BinaryData::InterExtraBold_otfSize },
            { BinaryData::InterBlack_otf, BinaryData::InterBlack_otfSize },
        };

        for (size_t i = 0; i < faces.size(); ++i)
        {
            // Weights already made are kept, so a repeated load only fills the gaps. Index 3
            // becomes CSS weight 400 + 300 = 700.
            if (faces[i] != nullptr)
                continue;

            auto face = juce::Typeface::createSystemTypefaceFor (data[i].bytes, (size_t) data[i].size);

            // A face FreeType could not read has no name: keep the weight null
            // so that it falls back to JUCE's default font rather than drawing nothing.
            if (face != nullptr && face->getName().isNotEmpty())
                faces[i] = withFallback (face, data[i].bytes, (size_t) data[i].size, 400 + 100 * (int) i);
        }
    }

    void Fonts::release()
    {
        {
            const std::lock_guard<std::mutex> hold (familiesLock);
            families.clear();
        }
        // The test comes before the decrement, so the unsigned index runs from 5 to 0 without
        // wrapping.
        for (size_t i = faces.size(); i-- > 0;)
            faces[i] = nullptr;
    }

    juce::Typeface::Ptr Fonts::familyFace (const juce::String& family, bool bold)
    {
        const juce::String style (bold ? "Bold" : "Regular");
        const std::lock_guard<std::mutex> hold (familiesLock);
        // A new key starts as a null face and is filled below; the lock is held throughout, so two
        // threads cannot make the same face twice. The line break keeps family and style apart in
        // the key.
        auto& face = families[family + "\n" + style];
        if (face == nullptr)
            face = withFallback (juce::Font (family, style, 14.0f).getTypefacePtr(), style, bold ? 700 : 400);
        return face;
    }

    juce::Typeface::Ptr Fonts::face (int weight) const
    {
        // Index 0 serves both Regular and anything out of range: 7 or -1 gives Regular.
        return faces[weight >= 1 && weight <= 5 ? (size_t) weight : 0];
    }

    Fonts::~Fonts()
    {
        release();
    }

    // The one place that turns a typeface, a height and a tracking into a font.
    juce::Font f (float height, W weight, float tracking)
    {
        auto face = Fonts::get().face (weight);
        auto font = face != nullptr ? juce::Font (face).withHeight (height) : juce::Font (height);

        // JUCE takes extra kerning as a fraction of the height: tracking 1 at height 20 becomes
        // 0.05. The height test also avoids dividing by zero.
        if (tracking != 0 && height > 0)
            font.setExtraKerningFactor (tracking / height);

        return font;
    }
}
