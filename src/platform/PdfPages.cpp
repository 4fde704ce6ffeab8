#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

// Every page of a PDF through poppler: the crop box, turned by the page's
// rotation, scaled so the page covers 3840 x 2160 at its own aspect ratio.
// All pages are sized first: when together they would pass the kept budget
// every page comes smaller by the same factor, and no single page may pass
// the work limit (poppler holds a page twice while rendering it). poppler
// draws on opaque paper only, so a page with transparent paper is drawn twice,
// on white and on black, and the difference gives its transparency.
// Pages are independent: a few helper threads render them side by side, each
// with a document of its own (a poppler document is not shared between
// threads), and the pages are handed out in their order. The calling thread
// asks its stop check once per page, in order, so a stopped load gives nothing.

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

        /** A whole PDF ends with its end-of-file marker; one cut short has none near its end. poppler
            would patch it up and show whatever pages it still finds, silently losing the rest. */
        bool endsWell (const juce::File& file)
        {
            juce::FileInputStream in (file);
            if (! in.openedOk())
                return false;
            const auto tail = std::min<juce::int64> (in.getTotalLength(), 2048);
            if (! in.setPosition (in.getTotalLength() - tail))
                return false;
            juce::MemoryBlock block;
            in.readIntoMemoryBlock (block, (ssize_t) tail);
            const auto* begin = static_cast<const char*> (block.getData());
            const char marker[] = "%%EOF";
            return std::search (begin, begin + block.getSize(), marker, marker + 5) != begin + block.getSize();
        }

        const std::uint8_t* rowOf (const poppler::image& image, int y)
        {
            return reinterpret_cast<const std::uint8_t*> (image.const_data()) + (std::ptrdiff_t) y * image.bytes_per_row();
        }

        bool covers (const poppler::image& image, int w, int h)
        {
            return image.is_valid() && image.format() == poppler::image::format_argb32
                   && image.width() >= w && image.height() >= h;
        }

        /** A page rendered on white paper, as an RGB image. */
        juce::Image onWhite (const poppler::image& white, int w, int h)
        {
            auto image = Pixels::uncleared (false, w, h);
            if (! covers (white, w, h) || ! image.isValid())
                return {};
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < h; ++y)
            {
                const auto* in = rowOf (white, y);   // B G R X
                auto* out = data.getLinePointer (y);
                for (int x = 0; x < w; ++x, in += 4, out += data.pixelStride)
                    reinterpret_cast<juce::PixelRGB*> (out)->setARGB (255, in[2], in[1], in[0]);
            }
            return image;
        }

        /** A page with transparent paper, from the same page rendered on white and on black: over
            black each pixel is its premultiplied colour, and the difference between the two is
            what the paper shows through. */
        juce::Image onNothing (const poppler::image& white, const poppler::image& black, int w, int h)
        {
            auto image = Pixels::uncleared (true, w, h);
            if (! covers (white, w, h) || ! covers (black, w, h) || ! image.isValid())
                return {};
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < h; ++y)
            {
                const auto* w8 = rowOf (white, y);
                const auto* b8 = rowOf (black, y);
                auto* out = data.getLinePointer (y);
                for (int x = 0; x < w; ++x, w8 += 4, b8 += 4, out += data.pixelStride)
                {
                    int showing = 0;
                    for (int c = 0; c < 3; ++c)
                        showing = std::max (showing, (int) w8[c] - (int) b8[c]);
                    const auto alpha = (juce::uint8) std::clamp (255 - showing, 0, 255);
                    reinterpret_cast<juce::PixelARGB*> (out)->setARGB (alpha, std::min (b8[2], alpha),
                                                                       std::min (b8[1], alpha), std::min (b8[0], alpha));
                }
            }
            return image;
        }

        std::unique_ptr<poppler::document> open (const juce::File& file)
        {
            std::unique_ptr<poppler::document> document (poppler::document::load_from_file (file.getFullPathName().toStdString()));
            if (document == nullptr || document->is_locked())
                return {};
            return document;
        }

        /** Renders planned pages of one document; one per thread. */
        struct PageRenderer
        {
            explicit PageRenderer (std::unique_ptr<poppler::document> doc) : document (std::move (doc))
            {
                renderer.set_render_hint (poppler::page_renderer::antialiasing, true);
                renderer.set_render_hint (poppler::page_renderer::text_antialiasing, true);
                renderer.set_image_format (poppler::image::format_argb32);
            }

            /** The page at its planned size; a page poppler could not draw still takes its place, blank. */
            juce::Image render (const Plan& plan, bool keepTransparency)
            {
                juce::Image image;
                if (std::unique_ptr<poppler::page> page { document->create_page (plan.index) })
                {
                    const double xres = 72.0 * plan.pixelWidth / plan.width, yres = 72.0 * plan.pixelHeight / plan.height;
                    auto on = [&] (poppler::argb paper)
                    {
                        renderer.set_paper_color (paper);
                        return renderer.render_page (page.get(), xres, yres, 0, 0, plan.pixelWidth, plan.pixelHeight);
                    };
                    const auto white = on (0xffffffffu);
                    image = keepTransparency ? onNothing (white, on (0xff000000u), plan.pixelWidth, plan.pixelHeight)
                                             : onWhite (white, plan.pixelWidth, plan.pixelHeight);
                }
                if (! image.isValid())
                {
                    image = Pixels::blank (keepTransparency, plan.pixelWidth, plan.pixelHeight);
                    if (! keepTransparency && image.isValid())
                        image.clear (image.getBounds(), juce::Colours::white);
                }
                return image;
            }

            std::unique_ptr<poppler::document> document;
            poppler::page_renderer renderer;
        };

        /** How many threads render at once: up to four, fewer for large pages so that the pages
            being drawn at one time stay within the work limit together. */
        int helpersFor (const std::vector<Plan>& plans)
        {
            std::int64_t largest = 1;
            for (const auto& p : plans)
                largest = std::max (largest, (std::int64_t) p.pixelWidth * p.pixelHeight);
            const auto byMemory = (int) std::max<std::int64_t> (1, Pixels::maxWorkPixelsInFlight / largest);
            const int machine = std::max (1, (int) std::thread::hardware_concurrency());
            return std::min ({ 4, machine, byMemory, (int) plans.size() });
        }

        /** Pages rendered by helper threads, taken out in page order. */
        class SideBySide
        {
        public:
            SideBySide (const juce::File& file, std::unique_ptr<poppler::document> first,
                        const std::vector<Plan>& plansIn, bool keep, int helpers)
                : plans (plansIn), keepTransparency (keep), done (plansIn.size())
            {
                try
                {
                    for (int i = 0; i < helpers; ++i)
                    {
                        auto document = i == 0 ? std::move (first) : open (file);
                        if (document == nullptr)
                            break;
                        threads.emplace_back ([this, r = std::make_shared<PageRenderer> (std::move (document))] { work (*r); });
                    }
                }
                catch (const std::system_error&) {}   // no more threads to be had: the ones running do it all
            }

            ~SideBySide()
            {
                quit = true;
                for (auto& t : threads)
                    t.join();
            }

            bool running() const { return ! threads.empty(); }

            /** Waits for the page at this place in the plan. */
            juce::Image take (size_t at)
            {
                std::unique_lock<std::mutex> hold (lock);
                finished.wait (hold, [&] { return done[at].has_value(); });
                auto image = std::move (*done[at]);
                done[at].reset();
                return image;
            }

        private:
            void work (PageRenderer& renderer)
            {
                for (;;)
                {
                    const auto at = next++;
                    if (quit || at >= plans.size())
                        return;
                    auto image = renderer.render (plans[at], keepTransparency);
                    {
                        const std::lock_guard<std::mutex> hold (lock);
                        done[at] = std::move (image);
                    }
                    finished.notify_all();
                }
            }

            const std::vector<Plan>& plans;
            const bool keepTransparency;
            std::mutex lock;
            std::condition_variable finished;
            std::vector<std::optional<juce::Image>> done;
            std::atomic<size_t> next { 0 };
            std::atomic<bool> quit { false };
            std::vector<std::thread> threads;
        };
    }

    std::vector<Loaded> pdfPages (const juce::File& file, bool keepTransparency, int mostPages)
    {
        if (! endsWell (file))
            return {};
        auto document = open (file);
        if (document == nullptr)
            return {};

        std::vector<Plan> plans;
        const int count = document->pages();
        // Only the pages to be read share the budget.
        for (int i = 0; i < count && (mostPages <= 0 || (int) plans.size() < mostPages); ++i)
        {
            if (stopping())
                return {};
            std::unique_ptr<poppler::page> page (document->create_page (i));
            Plan plan;
            plan.index = i;
            if (page != nullptr && planPage (*page, plan))
                plans.push_back (plan);
        }
        fitBudget (plans, keepTransparency ? 4 : 3);

        const auto name = file.getFileNameWithoutExtension();
        std::vector<Loaded> pages;
        auto deliver = [&] (const Plan& plan, juce::Image image)
        {
            const int number = plan.index + 1;
            pages.push_back ({ name + " - page " + juce::String (number), std::move (image), number, count });
        };

        const int helpers = helpersFor (plans);
        if (helpers > 1)
        {
            SideBySide side (file, std::move (document), plans, keepTransparency, helpers);
            if (side.running())
            {
                for (size_t i = 0; i < plans.size(); ++i)
                {
                    if (stopping())
                        return {};
                    deliver (plans[i], side.take (i));
                }
                return pages;
            }
            document = open (file);
            if (document == nullptr)
                return {};
        }

        PageRenderer renderer (std::move (document));
        for (const auto& plan : plans)
        {
            if (stopping())
                return {};
            deliver (plan, renderer.render (plan, keepTransparency));
        }
        return pages;
    }
}
