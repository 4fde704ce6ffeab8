#include "platform/Platform.h"
#include "platform/VideoFeed.h"

// The video surface. With no compositing window manager one window cannot
// show another through itself, so the video is not a window below the TV but
// a component inside the TV window, behind everything else in it: the output
// view leaves its area clear while a video plays, and the title and logo are
// painted over the frames.

namespace GM::Platform
{
    namespace
    {
        class VideoSurface final : public VideoScreen,
                                   public juce::Component,
                                   private juce::Timer
        {
        public:
            explicit VideoSurface (juce::Component& tv)
            {
                setOpaque (false);
                setInterceptsMouseClicks (false, false);
                setWantsKeyboardFocus (false);
                tv.addAndMakeVisible (this, 0);
                follow();
            }

            ~VideoSurface() override { stopTimer(); }

            void show (VideoPlayer* player, bool fillScreen) override
            {
                stopTimer();
                feed.reset();
                still = {};
                shown = 0;
                showing = player != nullptr;
                fill = fillScreen;

                if (auto* feeding = dynamic_cast<FeedsVideo*> (player))
                    feed = feeding->feed();

                if (feed != nullptr)
                    startTimerHz (60);
                else if (player != nullptr)
                    still = player->frame (0);

                repaint();
            }

            void follow() override
            {
                if (auto* tv = getParentComponent())
                {
                    setBounds (tv->getLocalBounds());
                    toBack();
                }
            }

            bool ready() const override
            {
                if (! showing)
                    return true;

                if (feed == nullptr)
                    return still.isValid();

                auto latest = feed->latest();
                return latest.closed || latest.frame.isValid();
            }

            void paint (juce::Graphics& g) override
            {
                if (! showing)
                    return;   // clear: whatever the TV paints above is all there is

                g.fillAll (juce::Colours::black);
                auto frame = feed != nullptr ? feed->latest().frame : still;

                if (frame.isValid())
                    g.drawImageWithin (frame, 0, 0, getWidth(), getHeight(),
                                       fill ? juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination
                                            : juce::RectanglePlacement::centred);
            }

        private:
            void timerCallback() override
            {
                auto latest = feed->latest();

                if (latest.serial != shown || latest.closed)
                {
                    shown = latest.serial;
                    repaint();
                }

                if (latest.closed)
                    stopTimer();   // the player has gone: black, and nothing to wait for, until the next show
            }

            std::shared_ptr<VideoFeed> feed;   // the shown player's frames
            juce::Image still;                 // the frame of a player that does not feed
            std::uint64_t shown = 0;           // the feed's serial last painted
            bool showing = false;
            bool fill = false;
        };
    }

    std::unique_ptr<VideoScreen> makeVideoScreen (juce::Component& tv)
    {
        return std::make_unique<VideoSurface> (tv);
    }
}
