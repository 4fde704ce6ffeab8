// The grader's row loop, written once over a lanes type and compiled once per
// instruction set: Grading.cpp includes this file twice, each time inside its
// own namespace after defining
//   L               the lanes (Sse2Lanes or Avx2Lanes),
//   GM_LANE_FN      the attributes of the helpers below (always inlined, and
//                   compiled for L's instructions),
//   GM_ROWS_FN      the attributes of gradeRows itself,
// with Job, Rows, Sampling and readPixel already declared. No include guard on
// purpose.

using F = L::F;
using I = L::I;

/** n pixels, channel by channel, each 0..1. */
struct Px
{
    F r, g, b;
};

/** The pixels at columns x0 .. x0 + n - 1 (each clamped to the picture) of row y,
    unpremultiplied and packed as in memory. */
GM_LANE_FN I loadPixels (const Job& job, int x0, int y)
{
    const juce::uint8* row = job.src + (size_t) y * (size_t) job.srcLine;
    if (job.srcPixel == 4 && x0 >= 0 && x0 + L::n - 1 < job.w)
    {
        const I v = L::loadi (row + (size_t) x0 * 4);
        if (L::allSet (v, L::seti ((int) 0xff000000u)))
            return v;   // opaque: nothing to unpremultiply
    }
    else if (job.srcPixel == 3 && x0 >= 0 && x0 + L::n < job.w)
    {
        return L::loadRgb (row + (size_t) x0 * 3);   // a pixel follows, so the extra byte is in the row
    }
    alignas (32) juce::uint32 pixels[L::n];
    for (int j = 0; j < L::n; ++j)
        pixels[j] = readPixel (job, std::clamp (x0 + j, 0, job.w - 1), y);
    return L::loadi (pixels);
}

GM_LANE_FN Px unpack (I v)
{
    // A multiplication rather than a division by 255: several times the
    // throughput, within a unit in the last place of the quotient.
    const I byte = L::seti (0xff);
    const F scale = L::set (1.0f / 255.0f);
    return { L::toFloat (L::andi (L::shiftRight<16> (v), byte)) * scale,
             L::toFloat (L::andi (L::shiftRight<8> (v), byte)) * scale,
             L::toFloat (L::andi (v, byte)) * scale };
}

/** The centre counted twice and its four neighbours once, over six. */
GM_LANE_FN F soften (F centre, F left, F right, F up, F down)
{
    return (centre + centre + left + right + up + down) / L::set (6.0f);
}

template <Sampling sampling>
GM_LANE_FN Px sample (const Job& job, int x, int y)
{
    if constexpr (sampling == Sampling::split)
    {
        // Red from k columns right, blue from k columns left.
        const I centre = loadPixels (job, x, y);
        const I red = loadPixels (job, x + job.shift, y);
        const I blue = loadPixels (job, x - job.shift, y);
        return unpack (L::ori (L::ori (L::andi (red, L::seti (0x00ff0000)), L::andi (centre, L::seti (0x0000ff00))),
                               L::andi (blue, L::seti (0x000000ff))));
    }
    else if constexpr (sampling == Sampling::soften)
    {
        const int s = job.radius;
        const Px c = unpack (loadPixels (job, x, y));
        const Px l = unpack (loadPixels (job, x - s, y));
        const Px r = unpack (loadPixels (job, x + s, y));
        const Px u = unpack (loadPixels (job, x, std::max (y - s, 0)));
        const Px d = unpack (loadPixels (job, x, std::min (y + s, job.h - 1)));
        return { soften (c.r, l.r, r.r, u.r, d.r), soften (c.g, l.g, r.g, u.g, d.g), soften (c.b, l.b, r.b, u.b, d.b) };
    }
    else
    {
        return unpack (loadPixels (job, x, y));
    }
}

GM_LANE_FN F lerp (F a, F b, F t)
{
    return a + (b - a) * t;
}

GM_LANE_FN F clamp01 (F v)
{
    // max first: a NaN becomes 0
    return L::min (L::max (v, L::set (0.0f)), L::set (1.0f));
}

/** Each pixel's colour through the LUT's grid of 33 points a side. */
GM_LANE_FN Px lookUp (const LutPair* pairs, const Px& c)
{
    const F top = L::set (32.0f);
    const F fr = clamp01 (c.r) * top, fg = clamp01 (c.g) * top, fb = clamp01 (c.b) * top;
    const I ir = L::truncate (fr), ig = L::truncate (fg), ib = L::truncate (fb);
    // (ib x 33 + ig) x 34 + ir, in shifts and adds
    const I plane = L::addi (L::addi (L::shiftLeft<5> (ib), ib), ig);
    const I entry = L::addi (L::addi (L::shiftLeft<5> (plane), L::shiftLeft<1> (plane)), ir);
    Px out;
    L::lookUp (pairs, entry, fr - L::toFloat (ir), fg - L::toFloat (ig), fb - L::toFloat (ib), out.r, out.g, out.b);
    return out;
}

/** Luma: red, green and blue weighted 0.299, 0.587 and 0.114, added in that order. */
GM_LANE_FN F luma (const Px& c)
{
    return L::set (0.299f) * c.r + L::set (0.587f) * c.g + L::set (0.114f) * c.b;
}

/** The colour steps after the LUT: gain and brightness, saturation and contrast,
    split tone, sepia and fade. */
struct Colour
{
    F gain[3], sat, con, keep, fade, shadow[3], highlight[3], sepia;
    bool split, sepiaOn;
};

GM_LANE_FN Colour makeColour (const Job& job)
{
    Colour k;
    for (int i = 0; i < 3; ++i)
    {
        k.gain[i] = L::set (job.gain[i]);
        k.shadow[i] = L::set (job.shadow[i]);
        k.highlight[i] = L::set (job.highlight[i]);
    }
    k.sat = L::set (job.sat);
    k.con = L::set (job.con);
    k.keep = L::set (1.0f - job.fade);
    k.fade = L::set (job.fade);
    k.sepia = L::set (job.sepia);
    k.split = job.split;
    k.sepiaOn = job.sepia > 0;
    return k;
}

GM_LANE_FN F saturateAndContrast (const Colour& k, F y, F v)
{
    const F half = L::set (0.5f);
    return (lerp (y, v, k.sat) - half) * k.con + half;
}

GM_LANE_FN void applyColour (const Colour& k, Px& c)
{
    c.r = c.r * k.gain[0];
    c.g = c.g * k.gain[1];
    c.b = c.b * k.gain[2];

    const F y = luma (c);
    c.r = saturateAndContrast (k, y, c.r);
    c.g = saturateAndContrast (k, y, c.g);
    c.b = saturateAndContrast (k, y, c.b);

    if (k.split)
    {
        const F t = clamp01 (luma (c));
        const F s = L::set (1.0f) - t;
        c.r = c.r + (s * k.shadow[0] + t * k.highlight[0]);
        c.g = c.g + (s * k.shadow[1] + t * k.highlight[1]);
        c.b = c.b + (s * k.shadow[2] + t * k.highlight[2]);
    }
    if (k.sepiaOn)
    {
        const F l = luma (c);
        c.r = lerp (c.r, L::set (1.07f) * l, k.sepia);
        c.g = lerp (c.g, L::set (0.86f) * l, k.sepia);
        c.b = lerp (c.b, L::set (0.62f) * l, k.sepia);
    }
    c.r = c.r * k.keep + k.fade;
    c.g = c.g * k.keep + k.fade;
    c.b = c.b * k.keep + k.fade;
}

GM_LANE_FN void scale (Px& c, F f)
{
    c.r = c.r * f;
    c.g = c.g * f;
    c.b = c.b * f;
}

GM_LANE_FN void offset (Px& c, F f)
{
    c.r = c.r + f;
    c.g = c.g + f;
    c.b = c.b + f;
}

/** Clamped, scaled to 0..255, rounded to nearest (ties to even) and packed as
    opaque ARGB pixels. */
GM_LANE_FN I pack (const Px& c)
{
    const F full = L::set (255.0f);
    const I r = L::round (clamp01 (c.r) * full);
    const I g = L::round (clamp01 (c.g) * full);
    const I b = L::round (clamp01 (c.b) * full);
    return L::ori (L::ori (L::shiftLeft<16> (r), L::shiftLeft<8> (g)), L::ori (b, L::seti ((int) 0xff000000u)));
}

template <Sampling sampling, bool useLut>
GM_ROWS_FN void gradeRows (const Job& job, int y0, int y1)
{
    Rows rows (job);
    const Colour colour = makeColour (job);
    const F amount = L::set (job.amount);
    constexpr int stretch = 64;     // a multiple of every lane count

    for (int y = y0; y < y1; ++y)
    {
        rows.prepare (job, y);
        const F scan = L::set (rows.scan);
        auto* out = reinterpret_cast<juce::uint32*> (job.dst + (size_t) y * (size_t) job.dstLine);

        // A stretch of the row at a time, in two passes: the LUT for the whole
        // stretch, then the colour steps. Each pass is a short chain of steps,
        // so the processor overlaps many more pixels than one long chain allows.
        for (int x0 = 0; x0 < job.w; x0 += stretch)
        {
            const int x1 = std::min (job.w, x0 + stretch);
            alignas (32) float red[stretch], green[stretch], blue[stretch];

            for (int x = x0; x < x1; x += L::n)
            {
                Px c = sample<sampling> (job, x, y);
                if constexpr (useLut)
                {
                    const Px l = lookUp (job.lut, c);
                    c = { lerp (c.r, l.r, amount), lerp (c.g, l.g, amount), lerp (c.b, l.b, amount) };
                }
                L::storef (red + (x - x0), c.r);
                L::storef (green + (x - x0), c.g);
                L::storef (blue + (x - x0), c.b);
            }

            for (int x = x0; x < x1; x += L::n)
            {
                Px c { L::load (red + (x - x0)), L::load (green + (x - x0)), L::load (blue + (x - x0)) };
                applyColour (colour, c);

                if (job.scanlines)
                    scale (c, scan);
                if (! rows.dustMul.empty())
                {
                    scale (c, L::load (&rows.dustMul[(size_t) x]));
                    offset (c, L::load (&rows.dustAdd[(size_t) x]));
                }
                if (! rows.vignette.empty())
                    scale (c, L::load (&rows.vignette[(size_t) x]));
                if (! rows.corners.empty())
                    scale (c, L::load (&rows.corners[(size_t) x]));
                if (! rows.grain.empty())
                    offset (c, L::load (&rows.grain[(size_t) x]));

                const I pixels = pack (c);
                if (x + L::n <= job.w)
                {
                    L::storei (out + x, pixels);
                }
                else
                {
                    alignas (32) juce::uint32 last[L::n];
                    L::storei (last, pixels);
                    std::memcpy (out + x, last, (size_t) (job.w - x) * 4);
                }
            }
        }
    }
}

template <Sampling sampling>
RowGrader pickGrader (bool useLut)
{
    return useLut ? &gradeRows<sampling, true> : &gradeRows<sampling, false>;
}
