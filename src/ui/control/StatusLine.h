#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** The control window's one status line: a white rounded box with the
        message, centred 220 pixels above the window's bottom. It covers the
        whole window, above every view, but takes no mouse: presses and
        dropped files go to what lies beneath. Message thread only. */
    class StatusLine : public juce::Component
    {
    public:
        StatusLine();

        /** Shows the text; it clears after showsFor() unless a newer message
            came. An empty text clears the line at once. */
        void say (const juce::String& text);

        /** The time is up for the message with this serial: it clears, unless
            a newer message has replaced it. */
        void due (int serial);

        /** The box the message is drawn in, in the line's (the window's) coordinates. */
        juce::Rectangle<float> box() const;

        const juce::String& text() const { return message; }

        /** The serial of the last message said; each say counts one up. */
        int serial() const { return messageSerial; }

        /** How long a message stays, in milliseconds; tests shorten it. */
        int showsFor() const { return ms; }
        void setShowsFor (int milliseconds) { ms = milliseconds; }

        void paint (juce::Graphics&) override;

    private:
        static juce::Font font();

        juce::String message;
        int messageSerial = 0;
        int ms = 3500;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusLine)
    };
}
