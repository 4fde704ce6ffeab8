#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

#include <cmath>
#include <memory>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

// Every page of a PDF through poppler: the crop box, turned by the page's
// rotation, scaled so the page covers 3840 x 2160 at its own aspect ratio.
// All pages are sized first: when together they would pass the kept budget
// every page comes smaller by the same factor, and no single page may pass
// the work limit (poppler holds a page twice while rendering it).

namespace GM::Platform::Formats
{
    namespace
    {
        constexpr double coverWidth = 3840, coverHeight = 2160;

        struct Plan
        {
            int index = 0;
            double width = 0, height = 0;   // points, as the page is seen upright
            int pixelWidth = 0, pixelHeight = 0;
        };

        bool usable (const poppler::rectf& box)
        {
            return std::isfinite (box.width()) && std::isfinite (box.height()) && box.width() >= 1 && box.height() >= 1
                   && box.width() <= 1.0e6 && box.height() <= 1.0e6;
        }

        /** The page's size by the cover rule; false for a page with no usable box. */
        bool planPage (const poppler::page& page, Plan& plan)
        {
            auto box = page.page_rect (poppler::crop_box);
            if (! usable (box))
                box = page.page_rect (poppler::media_box);   // a degenerate crop box shows the whole sheet
            if (! usable (box))
                return false;
            const auto turn = page.orientation();
            const bool sideways = turn == poppler::page::landscape || turn == poppler::page::seascape;
            plan.width = sideways ? box.height() : box.width();
            plan.height = sideways ? box.width() : box.height();
            const double s = std::max (coverWidth / plan.width, coverHeight / plan.height);
            plan.pixelWidth = (int) std::max (1.0, std::round (plan.width * s));
            plan.pixelHeight = (int) std::max (1.0, std::round (plan.height * s));
            return true;
        }

        /** Shrinks the planned pages to the kept budget and the work limit. */
        void fitBudget (std::vector<Plan>& plans, int bytesPerPixel)
        {
            double total = 0;
            for (const auto& p : plans)
                total += (double) p.pixelWidth * p.pixelHeight * bytesPerPixel;
            const double shared = total > (double) Pixels::keptBytes ? std::sqrt ((double) Pixels::keptBytes / total) : 1.0;
            for (auto& p : plans)
            {
                const auto w = std::max (1.0, std::floor (p.pixelWidth * shared));
                const auto h = std::max (1.0, std::floor (p.pixelHeight * shared));
                const auto size = Pixels::fitWithin ((std::int64_t) w, (std::int64_t) h, Pixels::maxWorkPixels);
                p.pixelWidth = size.x;
                p.pixelHeight = size.y;
            }
        }

        /** poppler's ARGB32 rows (premultiplied, native order) into a juce::Image. */
        juce::Image toImage (const poppler::image& rendered, int w, int h, bool alpha)
        {
            if (! rendered.is_valid() || rendered.format() != poppler::image::format_argb32
                || rendered.width() < w || rendered.height() < h)
                return {};
            auto image = Pixels::blank (alpha, w, h);
            if (! image.isValid())
                return {};
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < h; ++y)
            {
                const auto* row = reinterpret_cast<const std::uint8_t*> (rendered.const_data() + (std::ptrdiff_t) y * rendered.bytes_per_row());
                for (int x = 0; x < w; ++x)
                {
                    const std::uint32_t word = (std::uint32_t) row[x * 4] | ((std::uint32_t) row[x * 4 + 1] << 8)
                                               | ((std::uint32_t) row[x * 4 + 2] << 16) | ((std::uint32_t) row[x * 4 + 3] << 24);
                    juce::PixelARGB p;
                    p.setARGB ((juce::uint8) (word >> 24), (juce::uint8) (word >> 16), (juce::uint8) (word >> 8), (juce::uint8) word);
                    if (alpha)
                        *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)) = p;
                    else
                    {
                        const auto under = (juce::uint8) (255 - p.getAlpha());
                        reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y))
                            ->setARGB (255, (juce::uint8) (p.getRed() + under), (juce::uint8) (p.getGreen() + under),
                                       (juce::uint8) (p.getBlue() + under));
                    }
                }
            }
            return image;
        }
    }

    std::vector<Loaded> pdfPages (const juce::File& file, bool keepTransparency)
    {
        std::unique_ptr<poppler::document> document (poppler::document::load_from_file (file.getFullPathName().toStdString()));
        if (document == nullptr || document->is_locked())
            return {};

        std::vector<Plan> plans;
        const int count = document->pages();
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<poppler::page> page (document->create_page (i));
            Plan plan;
            plan.index = i;
            if (page != nullptr && planPage (*page, plan))
                plans.push_back (plan);
        }
        fitBudget (plans, keepTransparency ? 4 : 3);

        poppler::page_renderer renderer;
        renderer.set_render_hint (poppler::page_renderer::antialiasing, true);
        renderer.set_render_hint (poppler::page_renderer::text_antialiasing, true);
        renderer.set_image_format (poppler::image::format_argb32);
        renderer.set_paper_color (keepTransparency ? 0x00ffffffu : 0xffffffffu);

        const auto name = file.getFileNameWithoutExtension();
        std::vector<Loaded> pages;
        for (const auto& plan : plans)
        {
            std::unique_ptr<poppler::page> page (document->create_page (plan.index));
            if (page == nullptr)
                continue;
            const double xres = 72.0 * plan.pixelWidth / plan.width, yres = 72.0 * plan.pixelHeight / plan.height;
            auto image = toImage (renderer.render_page (page.get(), xres, yres, 0, 0, plan.pixelWidth, plan.pixelHeight),
                                  plan.pixelWidth, plan.pixelHeight, keepTransparency);
            if (! image.isValid())   // a page poppler could not draw still takes its place, blank
            {
                image = Pixels::blank (keepTransparency, plan.pixelWidth, plan.pixelHeight);
                if (! keepTransparency && image.isValid())
                    image.clear (image.getBounds(), juce::Colours::white);
            }
            const int number = plan.index + 1;
            pages.push_back ({ name + " - page " + juce::String (number), image, number });
        }
        return pages;
    }
}
