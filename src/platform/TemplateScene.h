#pragma once

#include <juce_core/juce_core.h>

// What a template layer shows, kept as the calls that made it, so that a page
// started anew (its web process ended, or it never loaded) can be given the
// same picture: TV mode, the title with how long it has played, where it was
// moved, or the gallery. Fades and clears leave nothing to give back.

namespace GM::Platform
{
    class TemplateScene
    {
    public:
        void tv() { tvMode = true; }
        void play (const juce::String& script, double now);
        void still (const juce::String& script);
        void move (const juce::String& script);
        void gallery (const juce::String& script);
        void clear();

        /** The calls that bring a fresh page to this picture at the time now. */
        juce::StringArray replay (double now) const;

    private:
        bool tvMode = false;
        juce::String shown, moved;      // the call that shows the title or gallery, the last move after it
        bool playing = false;
        double startedAt = 0;           // seconds, when the playing title began
    };
}
