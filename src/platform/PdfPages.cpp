#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <poppler/GlobalParams.h>
#include <poppler/PDFDoc.h>
#include <poppler/Page.h>
#include <poppler/SplashOutputDev.h>
#include <poppler/goo/GooString.h>
#include <poppler/splash/SplashBitmap.h>

// Every page of a PDF through poppler: the crop box, turned by the page's
// rotation, scaled so the page covers 3840 x 2160 at its own aspect ratio.
// All pages are sized first: when together they would pass the kept budget
// every page comes smaller by the same factor, and no single page may pass
// the work limit (poppler holds a page twice while rendering it).
// poppler's own renderer draws the pages, as its command-line tools do: one
// renderer per document keeps its fonts, glyphs and page buffer from page to
// page, and without paper it keeps each pixel's coverage, which is what a
// page with transparent paper needs.
// Pages are independent: a few helper threads render them side by side, each
// with a document of its own (a poppler document is not shared between
// threads), and the pages are handed out in their order. The calling thread
// asks its stop check once per page, in order, so a stopped load gives nothing;
// the renderers ask it as they draw, so a long page is given up within it.

namespace GM::Platform::Formats
{
    namespace
    {
        constexpr juce::Point<int> coverPixels { 3840, 2160 };

        struct Plan
        {
            int index = 0;
            double width = 0, height = 0;   // points, as the page is seen upright
            int pixelWidth = 0, pixelHeight = 0;
        };

        bool usable (const PDFRectangle* box)
        {
            if (box == nullptr)
                return false;
            const double w = box->x2 - box->x1, h = box->y2 - box->y1;
            return std::isfinite (w) && std::isfinite (h) && w >= 1 && h >= 1 && w <= 1.0e6 && h <= 1.0e6;
        }

        /** The page's size by the cover rule; false for a page with no usable box. */
        bool planPage (Page& page, Plan& plan, juce::Point<int> cover)
        {
            auto* box = page.getCropBox();
            if (! usable (box))
                box = page.getMediaBox();   // a degenerate crop box shows the whole sheet
            if (! usable (box))
                return false;
            const int turn = ((page.getRotate() % 360) + 360) % 360;
            const bool sideways = turn == 90 || turn == 270;
            const double w = box->x2 - box->x1, h = box->y2 - box->y1;
            plan.width = sideways ? h : w;
            plan.height = sideways ? w : h;
            const double s = std::max (cover.x / plan.width, cover.y / plan.height);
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

        void quiet (ErrorCategory, Goffset, const char*) {}

        /** poppler's settings are shared by every document and made once. */
        void startPoppler()
        {
            static std::once_flag once;
            std::call_once (once, []
            {
                if (globalParams == nullptr)
                    globalParams = std::make_unique<GlobalParams>();
                setErrorCallback (quiet);
            });
        }

        std::unique_ptr<PDFDoc> open (const juce::File& file)
        {
            startPoppler();
            auto document = std::make_unique<PDFDoc> (std::make_unique<GooString> (file.getFullPathName().toRawUTF8()));
            if (! document->isOk())   // unreadable, or locked by a password
                return {};
            return document;
        }

        /** Renders planned pages of one document; one per thread. */
        struct PageRenderer
        {
            PageRenderer (std::unique_ptr<PDFDoc> doc, bool keep) : document (std::move (doc)), keepTransparency (keep)
            {
                SplashColor white { 255, 255, 255 };
                // Without paper the renderer keeps each pixel's coverage beside its colour.
                output = std::make_unique<SplashOutputDev> (splashModeRGB8, 4, false, keep ? nullptr : white, true);
                output->setFontAntialias (true);
                output->setVectorAntialias (true);
                output->startDoc (document.get());
            }

            /** The page at its planned size; a page poppler could not draw still takes its place, blank. */
            juce::Image render (const Plan& plan)
            {
                juce::Image image;
                if (document->getPage (plan.index + 1) != nullptr)
                {
                    const double xres = 72.0 * plan.pixelWidth / plan.width, yres = 72.0 * plan.pixelHeight / plan.height;
                    // poppler asks every few drawing operations whether to give up.
                    document->displayPageSlice (output.get(), plan.index + 1, xres, yres, 0, false, true, false,
                                                0, 0, plan.pixelWidth, plan.pixelHeight,
                                                [] (void*) { return stopping(); }, nullptr);
                    image = copy (plan.pixelWidth, plan.pixelHeight);
                }
                if (! image.isValid())
                {
                    image = Pixels::blank (keepTransparency, plan.pixelWidth, plan.pixelHeight);
                    if (! keepTransparency && image.isValid())
                        image.clear (image.getBounds(), juce::Colours::white);
                }
                return image;
            }

            /** The rendered page as a JUCE image: opaque on white paper, or premultiplied from
                the straight colours and their coverage. A page that rounding made a pixel
                smaller repeats its last row or column. */
            juce::Image copy (int w, int h)
            {
                auto* bitmap = output->getBitmap();
                if (bitmap == nullptr || bitmap->getMode() != splashModeRGB8 || bitmap->getWidth() < 1
                    || bitmap->getHeight() < 1 || bitmap->getDataPtr() == nullptr
                    || (keepTransparency && bitmap->getAlphaPtr() == nullptr))
                    return {};
                auto image = Pixels::uncleared (keepTransparency, w, h);
                if (! image.isValid())
                    return {};
                const int bw = bitmap->getWidth(), bh = bitmap->getHeight(), n = std::min (w, bw);
                const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
                for (int y = 0; y < h; ++y)
                {
                    const int row = std::min (y, bh - 1);
                    const auto* in = bitmap->getDataPtr() + (std::ptrdiff_t) row * bitmap->getRowSize();   // R G B
                    auto* out = data.getLinePointer (y);
                    if (keepTransparency)
                    {
                        const auto* coverage = bitmap->getAlphaPtr() + (std::ptrdiff_t) row * bw;
                        for (int x = 0; x < n; ++x, in += 3, out += 4)
                        {
                            const unsigned a = coverage[x];
                            out[0] = (std::uint8_t) ((in[2] * a + 127) / 255);
                            out[1] = (std::uint8_t) ((in[1] * a + 127) / 255);
                            out[2] = (std::uint8_t) ((in[0] * a + 127) / 255);
                            out[3] = (std::uint8_t) a;
                        }
                    }
                    else
                        for (int x = 0; x < n; ++x, in += 3, out += 3)
                        {
                            out[0] = in[2];
                            out[1] = in[1];
                            out[2] = in[0];
                        }
                    for (int x = n; x < w; ++x, out += data.pixelStride)
                        std::memcpy (out, out - data.pixelStride, (size_t) data.pixelStride);
                }
                return image;
            }

            std::unique_ptr<PDFDoc> document;
            const bool keepTransparency;
            std::unique_ptr<SplashOutputDev> output;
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
            SideBySide (const juce::File& file, std::unique_ptr<PDFDoc> first,
                        const std::vector<Plan>& plansIn, bool keep, int helpers)
                : plans (plansIn), keepTransparency (keep), stop (currentStopCheck()), done (plansIn.size())
            {
                try
                {
                    for (int i = 0; i < helpers; ++i)
                    {
                        auto document = i == 0 ? std::move (first) : open (file);
                        if (document == nullptr)
                            break;
                        // The helpers give up with the load that started them.
                        threads.emplace_back ([this, r = std::make_shared<PageRenderer> (std::move (document), keepTransparency)]
                                             {
                                                 const StopScope scope (stop);
                                                 work (*r);
                                             });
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

            /** True once a helper's page threw instead of rendering. */
            bool broken()
            {
                const std::lock_guard<std::mutex> hold (lock);
                return failed;
            }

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
                    juce::Image image;
                    bool rendered = true;
                    try
                    {
                        image = renderer.render (plans[at]);
                    }
                    catch (...)
                    {
                        rendered = false;   // the whole load fails, as it would on the calling thread
                    }
                    {
                        const std::lock_guard<std::mutex> hold (lock);
                        done[at] = std::move (image);
                        failed = failed || ! rendered;
                    }
                    finished.notify_all();
                }
            }

            const std::vector<Plan>& plans;
            const bool keepTransparency;
            const StopCheck stop;           // the caller's
            std::mutex lock;
            std::condition_variable finished;
            std::vector<std::optional<juce::Image>> done;
            bool failed = false;                        // guarded by lock
            std::atomic<size_t> next { 0 };
            std::atomic<bool> quit { false };
            std::vector<std::thread> threads;
        };
    }

    std::vector<Loaded> pdfPages (const juce::File& file, bool keepTransparency, int mostPages)
    {
        return pdfPagesCovering (file, keepTransparency, 1, mostPages, coverPixels);
    }

    std::vector<Loaded> pdfPagesCovering (const juce::File& file, bool keepTransparency, int firstPage, int mostPages,
                                          juce::Point<int> cover)
    {
        if (! endsWell (file))
            return {};
        auto document = open (file);
        if (document == nullptr)
            return {};

        std::vector<Plan> plans;
        const int count = document->getNumPages();
        // Only the pages to be read share the budget.
        for (int i = std::max (0, firstPage - 1); i < count && (mostPages <= 0 || (int) plans.size() < mostPages); ++i)
        {
            if (stopping())
                return {};
            auto* page = document->getPage (i + 1);
            Plan plan;
            plan.index = i;
            if (page != nullptr && planPage (*page, plan, cover))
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
                return side.broken() || stopping() ? std::vector<Loaded>() : pages;   // the last page may have been given up half drawn
            }
            document = open (file);
            if (document == nullptr)
                return {};
        }

        PageRenderer renderer (std::move (document), keepTransparency);
        for (const auto& plan : plans)
        {
            if (stopping())
                return {};
            deliver (plan, renderer.render (plan));
        }
        return stopping() ? std::vector<Loaded>() : pages;
    }
}
