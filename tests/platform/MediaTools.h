#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Test media made at test time with Debian's tools (ImageMagick, libheif's and
// libwebp's tools, exiftool, FFmpeg) and a small PDF writer of our own; and
// the colour probes the loader tests read pictures with.

namespace GM::Test
{
    /** Runs a shell command inside the folder; true when it exits with 0. */
    inline bool runIn (const juce::File& folder, const juce::String& command)
    {
        const auto line = "cd '" + folder.getFullPathName() + "' && " + command + " > tool.log 2>&1";
        const bool ok = std::system (line.toRawUTF8()) == 0;
        if (! ok)
            ADD_FAILURE() << "tool failed: " << command << "\n" << folder.getChildFile ("tool.log").loadFileAsString();
        return ok;
    }

    /** The name of a pixel's colour, coarse enough for lossy formats: "red", "green", "blue",
        "white", "black", "yellow", "clear" (alpha below 40) or "other". */
    inline juce::String colourAt (const juce::Image& image, int x, int y)
    {
        if (! image.isValid() || x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
            return "outside";
        const auto c = image.getPixelAt (x, y);
        if (c.getAlpha() < 40)
            return "clear";
        const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
        auto hi = [] (int v) { return v > 170; };
        auto lo = [] (int v) { return v < 90; };
        if (hi (r) && hi (g) && hi (b)) return "white";
        if (lo (r) && lo (g) && lo (b)) return "black";
        if (hi (r) && lo (g) && lo (b)) return "red";
        if (lo (r) && hi (g) && lo (b)) return "green";
        if (lo (r) && lo (g) && hi (b)) return "blue";
        if (hi (r) && hi (g) && lo (b)) return "yellow";
        return "other";
    }

    /** A page of a hand-made PDF. Boxes are "x0 y0 x1 y1" in points; content is a page content stream. */
    struct PdfPage
    {
        juce::String mediaBox = "0 0 612 792";
        juce::String cropBox;   // empty for none
        int rotate = 0;
        juce::String content;
        juce::String resources;   // a resource dictionary's body, e.g. "/ExtGState << /Half << /ca 0.5 >> >>"
    };

    /** Writes a PDF with a correct cross-reference table. */
    inline bool writePdf (const juce::File& file, const std::vector<PdfPage>& pages)
    {
        juce::MemoryOutputStream out;
        std::vector<size_t> offsets;
        auto object = [&] (const juce::String& body)
        {
            offsets.push_back (out.getDataSize());
            out << (int) offsets.size() << " 0 obj\n" << body << "\nendobj\n";
        };
        out << "%PDF-1.4\n";
        const int count = (int) pages.size();
        juce::String kids;
        for (int i = 0; i < count; ++i)
            kids << (3 + 2 * i) << " 0 R ";
        object ("<< /Type /Catalog /Pages 2 0 R >>");
        object ("<< /Type /Pages /Kids [" + kids + "] /Count " + juce::String (count) + " >>");
        for (int i = 0; i < count; ++i)
        {
            const auto& p = pages[(size_t) i];
            juce::String page = "<< /Type /Page /Parent 2 0 R /MediaBox [" + p.mediaBox + "]";
            if (p.cropBox.isNotEmpty())
                page << " /CropBox [" << p.cropBox << "]";
            if (p.rotate != 0)
                page << " /Rotate " << p.rotate;
            if (p.resources.isNotEmpty())
                page << " /Resources << " << p.resources << " >>";
            page << " /Contents " << (4 + 2 * i) << " 0 R >>";
            object (page);
            object ("<< /Length " + juce::String ((int) p.content.getNumBytesAsUTF8()) + " >>\nstream\n" + p.content + "\nendstream");
        }
        const auto xref = out.getDataSize();
        out << "xref\n0 " << (int) offsets.size() + 1 << "\n0000000000 65535 f \n";
        for (auto o : offsets)
            out << juce::String (juce::String ((juce::int64) o).paddedLeft ('0', 10)) << " 00000 n \n";
        out << "trailer\n<< /Size " << (int) offsets.size() + 1 << " /Root 1 0 R >>\nstartxref\n"
            << (juce::int64) xref << "\n%%EOF\n";
        return file.replaceWithData (out.getData(), out.getDataSize());
    }

    /** Fills a rectangle of the page in an RGB colour given as "r g b" (0 to 1). */
    inline juce::String pdfFill (const juce::String& rgb, double x, double y, double w, double h)
    {
        return rgb + " rg " + juce::String (x) + " " + juce::String (y) + " " + juce::String (w) + " "
               + juce::String (h) + " re f\n";
    }
}
