#pragma once

#include "show/PictureCache.h"
#include "platform/Stopping.h"
#include "TestSupport.h"

#include <atomic>
#include <memory>

namespace GM::Test
{
    /** A picture cache whose decodes stand in for a long one (a large PDF
        page): each waits until the test lets it go, whatever stop it is asked
        for, and notes whether its thread was asked to stop meanwhile. The end
        of the scope lets a decode still waiting go and waits for it to return,
        so that no thread is left holding the test's pictures. */
    class HeldDecode
    {
    public:
        explicit HeldDecode (juce::Image picture)
        {
            cache = std::make_shared<PictureCache> (std::int64_t (64) << 20,
                [s = state, picture] (const PictureSource&, juce::Point<int>)
                {
                    ++s->entered;
                    // Bounded, so that a thread nobody lets go still ends.
                    for (int waited = 0; waited < 20000 && ! s->release.wait (5); waited += 5)
                        if (Platform::stopping())
                            s->stopSeen = true;
                    ++s->returned;
                    return picture;
                });
        }

        ~HeldDecode()
        {
            release();
            pumpUntil ([this] { return state->returned.load() == state->entered.load(); }, 20000);
        }

        HeldDecode (const HeldDecode&) = delete;
        HeldDecode& operator= (const HeldDecode&) = delete;

        /** True once a decode has started (the message loop is pumped meanwhile). */
        bool started() { return pumpUntil ([this] { return state->entered.load() > 0; }); }

        /** Lets every decode, waiting or to come, return. */
        void release() { state->release.signal(); }

        int decodesStarted() const { return state->entered.load(); }
        int decodesReturned() const { return state->returned.load(); }

        /** True once a waiting decode has seen its thread asked to stop. */
        bool stopSeen() const { return state->stopSeen.load(); }

        std::shared_ptr<PictureCache> cache;

    private:
        struct State
        {
            juce::WaitableEvent release { true };   // stays signalled once released
            std::atomic<int> entered { 0 }, returned { 0 };
            std::atomic<bool> stopSeen { false };
        };
        std::shared_ptr<State> state = std::make_shared<State>();
    };
}
