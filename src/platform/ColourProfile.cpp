#include "platform/ColourProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace GM::Platform::Colour
{
    /** One description's way into sRGB: lcms2 transforms for JUCE's two pixel
        layouts, or for a grey picture a table per channel. */
    struct ToSrgb::Conversion
    {
        Conversion() = default;
        ~Conversion()
        {
            for (auto* t : { rgb, opaque, argb })
                if (t != nullptr)
                    cmsDeleteTransform (t);
        }
        Conversion (const Conversion&) = delete;
        Conversion& operator= (const Conversion&) = delete;

        cmsHTRANSFORM rgb = nullptr;        // B G R bytes, in place
        cmsHTRANSFORM opaque = nullptr;     // B G R A bytes whose alpha is full, in place
        cmsHTRANSFORM argb = nullptr;       // B G R A bytes with premultiplied alpha, in place: three times slower
        bool grey = false;
        std::array<std::array<std::uint8_t, 256>, 3> greyToRgb {};   // red, green and blue of each grey
    };

    namespace
    {
        void quiet (cmsContext, cmsUInt32Number, const char*) {}

        /** lcms2's own state for us, with its complaints about broken profiles kept quiet. */
        cmsContext context()
        {
            static const cmsContext made = []
            {
                const auto c = cmsCreateContext (nullptr, nullptr);
                cmsSetLogErrorHandlerTHR (c, quiet);
                return c;
            }();
            return made;
        }

        struct Profile
        {
            explicit Profile (cmsHPROFILE p) : handle (p) {}
            ~Profile()
            {
                if (handle != nullptr)
                    cmsCloseProfile (handle);
            }
            Profile (const Profile&) = delete;
            Profile& operator= (const Profile&) = delete;

            cmsHPROFILE handle;
        };

        // Without lcms2's one-pixel cache a transform holds no state while it
        // runs, so several decoders may share one. The intent falls back to
        // the colorimetric one for the common matrix profiles, as other
        // readers convert them.
        constexpr cmsUInt32Number transformFlags = cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA;
        constexpr cmsUInt32Number intent = INTENT_PERCEPTUAL;

        /** True when some colour of a grid through the cube comes out more than a level away:
            an sRGB profile (most phones and editors embed one) then costs nothing. */
        bool movesColours (cmsHTRANSFORM rgb)
        {
            std::vector<std::uint8_t> in;
            for (int r = 0; r <= 255; r += 15)
                for (int g = 0; g <= 255; g += 15)
                    for (int b = 0; b <= 255; b += 15)
                        in.insert (in.end(), { (std::uint8_t) b, (std::uint8_t) g, (std::uint8_t) r });
            std::vector<std::uint8_t> out (in.size());
            cmsDoTransform (rgb, in.data(), out.data(), (cmsUInt32Number) (in.size() / 3));
            for (size_t i = 0; i < in.size(); ++i)
                if (std::abs ((int) in[i] - (int) out[i]) > 1)
                    return true;
            return false;
        }

        using ConversionPtr = std::shared_ptr<const ToSrgb::Conversion>;

        ConversionPtr rgbConversion (cmsHPROFILE source)
        {
            const Profile srgb (cmsCreate_sRGBProfileTHR (context()));
            if (srgb.handle == nullptr)
                return nullptr;
            auto c = std::make_shared<ToSrgb::Conversion>();
            c->rgb = cmsCreateTransformTHR (context(), source, TYPE_BGR_8, srgb.handle, TYPE_BGR_8, intent, transformFlags);
            if (c->rgb == nullptr || ! movesColours (c->rgb))
                return nullptr;
            c->opaque = cmsCreateTransformTHR (context(), source, TYPE_BGRA_8, srgb.handle, TYPE_BGRA_8, intent, transformFlags);
            c->argb = cmsCreateTransformTHR (context(), source, TYPE_BGRA_8_PREMUL, srgb.handle, TYPE_BGRA_8_PREMUL,
                                             intent, transformFlags);
            return c->opaque != nullptr && c->argb != nullptr ? c : nullptr;
        }

        ConversionPtr greyConversion (cmsHPROFILE source)
        {
            const Profile srgb (cmsCreate_sRGBProfileTHR (context()));
            if (srgb.handle == nullptr)
                return nullptr;
            const auto transform = cmsCreateTransformTHR (context(), source, TYPE_GRAY_8, srgb.handle, TYPE_RGB_8,
                                                          intent, transformFlags);
            if (transform == nullptr)
                return nullptr;
            std::array<std::uint8_t, 256> greys {};
            std::array<std::uint8_t, 256 * 3> rgb {};
            for (int v = 0; v < 256; ++v)
                greys[(size_t) v] = (std::uint8_t) v;
            cmsDoTransform (transform, greys.data(), rgb.data(), 256);
            cmsDeleteTransform (transform);

            auto c = std::make_shared<ToSrgb::Conversion>();
            c->grey = true;
            bool moves = false;
            for (size_t v = 0; v < 256; ++v)
                for (size_t k = 0; k < 3; ++k)
                {
                    c->greyToRgb[k][v] = rgb[v * 3 + k];
                    moves = moves || std::abs ((int) rgb[v * 3 + k] - (int) v) > 1;
                }
            return moves ? c : nullptr;
        }

        ConversionPtr conversionFor (cmsHPROFILE source, Model model)
        {
            if (source == nullptr)
                return nullptr;
            // Device links, abstract and named-colour profiles describe no picture's colours.
            const auto kind = cmsGetDeviceClass (source);
            if (kind != cmsSigInputClass && kind != cmsSigDisplayClass && kind != cmsSigOutputClass
                && kind != cmsSigColorSpaceClass)
                return nullptr;
            const auto space = cmsGetColorSpace (source);
            if (model == Model::rgb && space == cmsSigRgbData)
                return rgbConversion (source);
            if (model == Model::grey && space == cmsSigGrayData)
                return greyConversion (source);
            return nullptr;   // a profile for other samples than the picture has
        }

        /** Conversions made so far by description; null for one that changes nothing. */
        struct Made
        {
            std::mutex lock;
            std::map<std::string, ConversionPtr> conversions;
        };

        Made& made()
        {
            static Made m;
            return m;
        }

        template <typename Make>
        ConversionPtr cached (const std::string& key, Make&& make)
        {
            auto& m = made();
            {
                const std::lock_guard<std::mutex> hold (m.lock);
                if (const auto found = m.conversions.find (key); found != m.conversions.end())
                    return found->second;
            }
            // Made outside the lock: a table-based profile takes a while. Two threads
            // making the same one at once both do; either result serves.
            auto conversion = make();
            const std::lock_guard<std::mutex> hold (m.lock);
            constexpr size_t mostKept = 32;
            if (m.conversions.size() >= mostKept)
                m.conversions.clear();
            m.conversions.emplace (key, conversion);
            return conversion;
        }

        std::string keyOf (const char* kind, const void* bytes, std::size_t size)
        {
            std::string key (kind);
            key.append (static_cast<const char*> (bytes), size);
            return key;
        }

        /** True when every pixel of an ARGB row has full alpha. */
        bool opaqueRow (const std::uint8_t* line, int width)
        {
            for (int x = 0; x < width; ++x)
                if (line[x * 4 + 3] != 255)
                    return false;
            return true;
        }

        void transformRows (const ToSrgb::Conversion& c, const juce::Image::BitmapData& data, int first, int last)
        {
            const bool alpha = data.pixelFormat == juce::Image::ARGB;
            for (int y = first; y < last; ++y)
            {
                auto* line = data.getLinePointer (y);
                const auto transform = ! alpha ? c.rgb : opaqueRow (line, data.width) ? c.opaque : c.argb;
                cmsDoTransform (transform, line, line, (cmsUInt32Number) data.width);
            }
        }

        /** Large pictures are shared out in bands between a few threads: lcms2 turns
            some 100 million pixels a second on one core, which would double what a
            phone photo takes to decode. */
        void transformInBands (const ToSrgb::Conversion& c, const juce::Image::BitmapData& data)
        {
            constexpr std::int64_t pixelsPerThread = std::int64_t (1) << 20;
            const auto machine = (std::int64_t) std::max (1u, std::thread::hardware_concurrency());
            const auto bands = (int) std::clamp<std::int64_t> ((std::int64_t) data.width * data.height / pixelsPerThread,
                                                               1, std::min<std::int64_t> (4, machine));
            const auto rowOf = [&] (int band) { return (int) ((std::int64_t) data.height * band / bands); };
            std::vector<std::thread> helpers;
            int started = 1;
            for (; started < bands; ++started)
            {
                try
                {
                    helpers.emplace_back ([&c, &data, first = rowOf (started), last = rowOf (started + 1)]
                                          { transformRows (c, data, first, last); });
                }
                catch (const std::system_error&)
                {
                    break;   // no more threads to be had: this one does the rest
                }
            }
            transformRows (c, data, 0, rowOf (1));
            transformRows (c, data, rowOf (started), data.height);
            for (auto& helper : helpers)
                helper.join();
        }

        void applyTables (const ToSrgb::Conversion& c, juce::Image::BitmapData& data)
        {
            const auto& r = c.greyToRgb[0];
            const auto& g = c.greyToRgb[1];
            const auto& b = c.greyToRgb[2];
            const bool alpha = data.pixelFormat == juce::Image::ARGB;
            for (int y = 0; y < data.height; ++y)
            {
                auto* p = data.getLinePointer (y);
                for (int x = 0; x < data.width; ++x, p += data.pixelStride)
                {
                    // B G R (A), premultiplied: a partly see-through pixel is converted straight.
                    const unsigned a = alpha ? p[3] : 255u;
                    if (a == 255)
                    {
                        p[0] = b[p[0]];
                        p[1] = g[p[1]];
                        p[2] = r[p[2]];
                        continue;
                    }
                    if (a == 0)
                        continue;
                    const auto straight = [a] (unsigned v) { return std::min (255u, (v * 255 + a / 2) / a); };
                    const auto back = [a] (unsigned v) { return (std::uint8_t) ((v * a + 127) / 255); };
                    p[0] = back (b[straight (p[0])]);
                    p[1] = back (g[straight (p[1])]);
                    p[2] = back (r[straight (p[2])]);
                }
            }
        }
    }

    ToSrgb ToSrgb::fromIcc (const void* bytes, std::size_t size, Model model)
    {
        ToSrgb result;
        // An ICC profile has a 128-byte header and a tag table at the least.
        if (bytes == nullptr || size < 132 || size > (std::size_t (64) << 20))
            return result;
        result.conversion = cached (keyOf (model == Model::rgb ? "rgb icc:" : "grey icc:", bytes, size), [&]
        {
            const Profile source (cmsOpenProfileFromMemTHR (context(), bytes, (cmsUInt32Number) size));
            return conversionFor (source.handle, model);
        });
        return result;
    }

    ToSrgb ToSrgb::fromPrimaries (const Primaries& p, const Curve& curve)
    {
        ToSrgb result;
        const double numbers[] = { p.red[0], p.red[1], p.green[0], p.green[1], p.blue[0], p.blue[1], p.white[0], p.white[1],
                                   curve.gamma, curve.a, curve.b, curve.c, curve.d };
        for (const auto n : numbers)
            if (! std::isfinite (n) || n < 0 || n > 100)
                return result;
        if (p.red[1] <= 0 || p.green[1] <= 0 || p.blue[1] <= 0 || p.white[1] <= 0 || curve.gamma <= 0)
            return result;

        result.conversion = cached (keyOf ("primaries:", numbers, sizeof (numbers)), [&]() -> ConversionPtr
        {
            const cmsCIExyY white { p.white[0], p.white[1], 1.0 };
            const cmsCIExyYTRIPLE primaries { { p.red[0], p.red[1], 1.0 },
                                              { p.green[0], p.green[1], 1.0 },
                                              { p.blue[0], p.blue[1], 1.0 } };
            const double parameters[] = { curve.gamma, curve.a, curve.b, curve.c, curve.d };
            cmsToneCurve* tone = cmsBuildParametricToneCurve (context(), 4, parameters);
            if (tone == nullptr)
                return nullptr;
            cmsToneCurve* curves[3] = { tone, tone, tone };
            const Profile source (cmsCreateRGBProfileTHR (context(), &white, &primaries, curves));
            cmsFreeToneCurve (tone);
            return conversionFor (source.handle, Model::rgb);
        });
        return result;
    }

    void ToSrgb::apply (juce::Image& image) const
    {
        if (conversion == nullptr || ! image.isValid()
            || (image.getFormat() != juce::Image::RGB && image.getFormat() != juce::Image::ARGB))
            return;
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        if (conversion->grey)
        {
            applyTables (*conversion, data);
            return;
        }
        static_assert (juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexR == 2);
        static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexA == 3);
        transformInBands (*conversion, data);
    }
}
