#include "app/AppCore.h"
#include "app/EditMessages.h"
#include "showfile/Thumbnail.h"

#include <algorithm>
#include <optional>

// The logo and a slide's pictures, picked from files. The pictures load on
// the pool, so that a large picture or a long PDF never holds the message
// thread (and the TV) while it decodes; the show changes in the hand-back.

namespace GM
{
    namespace
    {
        constexpr int pickFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

        /** The logo's frames: a moving picture when the file has two frames or
            more, else its (first) picture held still; null when neither loads. */
        std::shared_ptr<const Anim> logoFrames (const juce::File& file)
        {
            if (auto moving = makeAnim (Platform::loadFrames (file)))
                return moving;

            const auto pictures = Platform::loadPictures (file, true, 1);
            return pictures.empty() ? nullptr : stillAnim (pictures.front().image);
        }
    }

    void AppCore::pickLogo()
    {
        const FileRequest request { "Pick a logo (a picture or a moving GIF)", {},
                                    "*.png;*.gif;*.jpg;*.jpeg;*.heic;*.webp;*.tif;*.tiff;*.pdf", pickFlags };

        askForFile (request, [this, token = work.token()] (const juce::File& chosen)
        {
            if (token.expired() || ! chosen.existsAsFile())
                return;

            pool().addJob ([this, chosen]
            {
                auto frames = logoFrames (chosen);

                if (jobShouldStop())
                    return;

                later ([this, chosen, frames = std::move (frames)] { logoLoaded (chosen, frames); });
            });
        });
    }

    void AppCore::logoLoaded (const juce::File& chosen, std::shared_ptr<const Anim> frames)
    {
        if (frames == nullptr)
        {
            say (logoNotOpenedMessage());
            return;
        }

        show.logo.file = chosen;
        show.logo.anim = frames;
        show.logo.on = true;

        const auto moves = frames->frames.size() >= 2 && frames->total > 0;
        say (logoOnMessage (moves));
        edited (true);
    }

    void AppCore::removeLogo()
    {
        show.logo = Logo();
        edited (true);
    }

    void AppCore::pickSlot (int slot)
    {
        if (slot < 0)
            return;

        const FileRequest request { "Pick a picture for this slide", {},
                                    "*.png;*.jpg;*.jpeg;*.heic;*.heif;*.tif;*.tiff;*.webp;*.gif;*.bmp;*.pdf", pickFlags };

        askForFile (request, [this, slot, token = work.token()] (const juce::File& chosen)
        {
            if (token.expired() || ! chosen.existsAsFile())
                return;

            if (show.selected < 0 || show.selected >= (int) show.slides.size())
                return;

            // The picture goes to the slide selected now, wherever it has
            // moved by the time the picture is loaded (the load may wait
            // behind an import or a save), and nowhere once it has gone.
            const auto target = slotTargets.insert (slotTargets.end(), show.slides[(size_t) show.selected].id);

            pool().addJob ([this, slot, chosen, target]
            {
                const auto pictures = Platform::loadPictures (chosen, false, 1);

                if (jobShouldStop())
                    return;

                std::optional<Platform::Loaded> loaded;
                juce::Image thumb;

                if (! pictures.empty())
                {
                    loaded = pictures.front();
                    thumb = thumbnailOf (loaded->image);
                }

                later ([this, slot, chosen, loaded, thumb, target]
                {
                    const auto id = *target;
                    slotTargets.erase (target);
                    const auto slide = std::find_if (show.slides.begin(), show.slides.end(),
                                                     [id] (const Slide& s) { return s.id == id; });
                    slotLoaded (slide != show.slides.end() ? (int) (slide - show.slides.begin()) : -1,
                                slot, chosen, loaded, thumb);
                });
            });
        });
    }

    void AppCore::slotLoaded (int target, int slot, const juce::File& chosen, const std::optional<Platform::Loaded>& loaded,
                              const juce::Image& thumb)
    {
        // The slide went while its picture loaded.
        if (target < 0 || target >= (int) show.slides.size())
            return;

        if (! loaded.has_value())
        {
            say (pictureNotOpenedMessage());
            return;
        }

        remember();

        auto& slide = show.slides[(size_t) target];
        const auto wasVideo = slide.video;

        if (slot >= 1)
        {
            // New entries in between are empty: a null picture and an empty file.
            if ((int) slide.morePictures.size() < slot)
                slide.morePictures.resize ((size_t) slot);
            if ((int) slide.moreFiles.size() < slot)
                slide.moreFiles.resize ((size_t) slot);
            slide.moreSources.resize (slide.morePictures.size());
            slide.moreThumbs.resize (slide.morePictures.size());

            // Like the first picture, it is read again from its file when shown.
            const auto at = (size_t) slot - 1;
            slide.morePictures[at] = {};
            slide.moreFiles[at] = chosen;
            slide.moreSources[at] = PictureCache::standard()->sourceFor (chosen, loaded->page >= 1 ? loaded->page : -1);
            slide.moreThumbs[at] = thumb;
        }
        else
        {
            // Like an imported picture, it is read again from its file when shown.
            slide.picture = {};
            slide.source = PictureCache::standard()->sourceFor (chosen, loaded->page >= 1 ? loaded->page : -1);
            slide.thumb = thumb;
            slide.file = chosen;
            slide.page = loaded->page >= 1 ? loaded->page : -1;
            slide.anim.reset();
            slide.video = false;

            // A video on the TV would go on playing over the new picture.
            if (wasVideo && tvWindow() != nullptr && target == show.onAir)
                videoFor (target);
        }

        edited (true);
    }
}
