/*
 * Turns decoded frames into Anim records, which pair pictures with running end times in seconds.
 * makeAnim does the timing for both opaqueAnim and movingPictureOf; the latter keeps the times
 * alone, with a source in place of the frames.
 */
#include "show/Records.h"
#include "platform/Platform.h"

namespace GM
{
    std::shared_ptr<const Anim> makeAnim (const Platform::Frames& decoded)
    {
        // One frame is a still picture, not an animation.
        if (decoded.frames.size() < 2)
            return {};

        auto anim = std::make_shared<Anim>();
        anim->frames = decoded.frames;   // shares the pixels
        anim->ends.reserve (decoded.frames.size());

        double sum = 0;
        for (size_t i = 0; i < decoded.frames.size(); ++i)
        {
            // Each end is the sum of the delays so far: three frames with delays 0.2 and 0.3 end
            // at 0.2, 0.5 and 0.6.
            sum += i < decoded.delays.size() ? decoded.delays[i] : 0.1; // a missing delay counts as the usual 0.1 s
            anim->ends.push_back (sum);
        }

        anim->total = sum;
        return anim;
    }

    std::shared_ptr<const Anim> opaqueAnim (const Platform::Frames& decoded)
    {
        auto anim = makeAnim (decoded);
        if (anim == nullptr)
            return nullptr;
        // The copy is needed because makeAnim hands out a const record; frames already in RGB go
        // on sharing their pixels.
        auto opaque = std::make_shared<Anim> (*anim);
        for (auto& frame : opaque->frames)
            if (frame.getFormat() != juce::Image::RGB)
                frame = frame.convertedToFormat (juce::Image::RGB);
        return opaque;
    }

    std::shared_ptr<const Anim> timesOf (const Anim& anim, PictureSourcePtr source)
    {
        auto times = std::make_shared<Anim>();
        times->ends = anim.ends;
        times->total = anim.total;
        times->source = std::move (source);
        return times;
    }

    std::shared_ptr<const Anim> movingPictureOf (const juce::File& file, PictureCache& cache)
    {
        // The frames are read only for their count and times: the smallest size will do.
        const auto anim = makeAnim (Platform::loadFrames (file, { 1, 1 }, 0));
        return anim != nullptr ? timesOf (*anim, cache.framesSourceFor (file)) : nullptr;
    }

    // Builds the single-frame record that makeAnim refuses; its total of 0 sets it apart from a
    // timed one.
    std::shared_ptr<const Anim> stillAnim (const juce::Image& picture)
    {
        auto anim = std::make_shared<Anim>();
        anim->frames.push_back (picture);
        anim->ends.push_back (1.0);
        anim->total = 0;
        return anim;
    }
}
