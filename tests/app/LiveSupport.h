#pragma once

#include "AppCoreProbe.h"
#include "ui/control/ControlWindow.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// A controller driven without sound or screens: an injected clock stepped by
// hand, a TV window that never reaches the desktop, and stand-ins for the
// video player, the video screen and the template layer that write down
// what they were asked.

namespace GM::Test
{
    /** A video player that writes its calls down and reports what a test sets. */
    class ScriptedPlayer : public GM::Platform::VideoPlayer
    {
    public:
        void play() override { calls.add ("play"); playing = true; hasEnded = false; }
        void pause() override { calls.add ("pause"); playing = false; }
        void restart() override { calls.add ("restart"); hasEnded = false; }
        void seek (double s) override { calls.add ("seek " + juce::String (s)); }
        double position() const override { return pos; }
        bool ended() const override { return hasEnded || hasFailed; }
        bool failed() const override { return hasFailed; }
        void setLoop (bool loop) override { calls.add (juce::String ("loop ") + (loop ? "on" : "off")); }
        void setVolume (float v) override { calls.add ("volume " + juce::String (v)); }
        void setGrade (const GM::Platform::VideoGrade&) override { calls.add ("grade"); }

        juce::Image frame (int maxWidth) override
        {
            calls.add ("frame " + juce::String (maxWidth));
            return current;
        }

        juce::StringArray calls;
        bool playing = false;
        bool hasEnded = false;
        bool hasFailed = false;
        double pos = 0;
        juce::Image current;
    };

    /** Hands every call on to a player that the test keeps. */
    class ForwardingPlayer : public GM::Platform::VideoPlayer
    {
    public:
        explicit ForwardingPlayer (GM::Platform::VideoPlayer& p) : target (p) {}

        void play() override { target.play(); }
        void pause() override { target.pause(); }
        void restart() override { target.restart(); }
        void seek (double s) override { target.seek (s); }
        double position() const override { return target.position(); }
        bool ended() const override { return target.ended(); }
        bool failed() const override { return target.failed(); }
        void setLoop (bool loop) override { target.setLoop (loop); }
        void setVolume (float v) override { target.setVolume (v); }
        void setGrade (const GM::Platform::VideoGrade& g) override { target.setGrade (g); }
        juce::Image frame (int maxWidth) override { return target.frame (maxWidth); }

        GM::Platform::VideoPlayer& target;
    };

    /** A video screen whose readiness a test decides. */
    class ScriptedScreen : public GM::Platform::VideoScreen
    {
    public:
        void show (GM::Platform::VideoPlayer* p, bool f) override { player = p; fill = f; ++shows; }
        void follow() override {}
        bool ready() const override { return isReady; }

        GM::Platform::VideoPlayer* player = nullptr;
        bool fill = false;
        bool isReady = false;
        int shows = 0;
    };

    /** A template layer that writes down what it was asked to show. */
    class RecordingLayer : public GM::Platform::TemplateLayer
    {
    public:
        void play (int id, const juce::String& words, float hold, float, float, float,
                   const juce::String& motion, float total) override
        {
            calls.add ("play " + juce::String (id) + " " + words + " " + juce::String (hold)
                       + " " + motion + " " + juce::String (total));
        }
        void move (float, float, float) override { calls.add ("move"); }
        void still (int id, const juce::String&, float, float, float, float) override { calls.add ("still " + juce::String (id)); }
        void measure (std::function<void (juce::Rectangle<float>)>) override {}
        void fade() override { calls.add ("fade"); }
        void tvMode() override { calls.add ("tvMode"); }
        void clear() override { calls.add ("clear"); }
        void gallery (const juce::String&) override { calls.add ("gallery"); }

        juce::StringArray calls;
    };

    /** The controller with a clock of the test's own, a control window that is
        never shown, and the show's slides built by the test. */
    class LiveFixture : public ::testing::Test
    {
    protected:
        LiveFixture()
        {
            core.setClock ([this] { return time; });
            core.onSay = [this] (const juce::String& text) { said.add (text); };
            core.timerRanAt (time);   // as if the timer had been running
        }

        ~LiveFixture() override { core.controlWindow = nullptr; }

        /** Pictures of their own, 5 s each, no chapters. */
        void slides (int count)
        {
            core.show.slides.clear();

            for (int i = 0; i < count; ++i)
            {
                GM::Slide slide;
                slide.name = juce::String (i);
                slide.picture = solidImage (16, 9, juce::Colour::fromHSV ((float) i / (float) std::max (count, 1), 0.8f, 0.8f, 1.0f));
                core.show.slides.push_back (slide);
            }
        }

        /** A video slide of that length and seconds. */
        GM::Slide& makeVideo (int i, double length, double seconds)
        {
            auto& slide = core.show.slides[(size_t) i];
            slide.video = true;
            slide.videoLength = length;
            slide.seconds = seconds;
            return slide;
        }

        /** Live as goLive makes it, but with a TV window that stays off the
            desktop (no display here) and a template layer that records. */
        void goLiveHere()
        {
            core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
            core.tvWindow()->layer = std::make_unique<RecordingLayer>();
            core.tvWindow()->setSize (192, 108);
            core.show.live = true;
            core.show.slideElapsed = 0;
            core.tvWindow()->output.goTo (core.show.onAir, time);
        }

        RecordingLayer& layer() { return static_cast<RecordingLayer&> (*core.tvWindow()->layer); }

        /** Gives the TV a player for the slide on air, as the video commands do.
            The controller gets a stand-in that forwards to it, so the player and
            its record of calls outlive the controller's dropping it. */
        ScriptedPlayer& playerOnAir (bool waiting)
        {
            auto& p = *players.emplace_back (std::make_unique<ScriptedPlayer>());
            core.putTvVideo (std::make_unique<ForwardingPlayer> (p), core.show.onAir, waiting);
            return p;
        }

        /** The test's player behind the controller's TV video, or null. */
        GM::Platform::VideoPlayer* tvPlayer() const
        {
            auto* forwarding = dynamic_cast<ForwardingPlayer*> (core.tvVideo());
            return forwarding != nullptr ? &forwarding->target : core.tvVideo();
        }

        std::vector<std::unique_ptr<ScriptedPlayer>> players;

        void withControlWindow()
        {
            window = std::make_unique<GM::ControlWindow> (core.show, core);
            core.controlWindow = window.get();
        }

        /** One timer step after the clock moved on by dt. */
        void step (double dt = 0.033)
        {
            time += dt;
            core.timerCallback();
        }

        /** Steps until the slide on air changes or the time runs out; the seconds stepped. */
        double stepUntilOnAirLeaves (int slide, double limit)
        {
            const auto start = time;

            while (core.show.onAir == slide && time - start < limit)
                step();

            return time - start;
        }

        double time = 1000;
        GM::Test::AppCoreProbe core { false };
        std::unique_ptr<GM::ControlWindow> window;
        juce::StringArray said;
    };
}
