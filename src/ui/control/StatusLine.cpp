/*
 * Shows one message at a time and takes it away after a delay. say() numbers the message and
 * starts a timer that hands the number to due(), which clears the text only if no newer message
 * has come.
 */
#include "ui/control/StatusLine.h"

#include "show/Fonts.h"
#include "show/Palette.h"

namespace GM
{
    StatusLine::StatusLine()
    {
        setInterceptsMouseClicks (false, false);
        setAlwaysOnTop (true);   // a view brought to the front stays beneath it
    }

    void StatusLine::say (const juce::String& text)
    {
        message = text;
        // With the default 3500 ms, a message said at 0 and another at 2000: the first timer finds
        // a newer serial and does nothing, and the second message stays until 5500.
        const int serial = ++messageSerial;
        repaint();

        juce::Component::SafePointer<StatusLine> line (this);
        juce::Timer::callAfterDelay (ms, [line, serial]
        {
            if (line != nullptr)
                line->due (serial);
        });
    }

    void StatusLine::due (int serial)
    {
        if (messageSerial == serial)
        {
            message.clear();
            repaint();
        }
    }

    juce::Font StatusLine::font()
    {
        return f (15, ExtraBold, 0.4f);
    }

    juce::Rectangle<float> StatusLine::box() const
    {
        // Leaves 24 pixels on each side of the text. A text 200 wide in a window 1000 wide gives a
        // box 248 wide at x 376.
        const float w = font().getStringWidthFloat (message) + 48;
        return { ((float) getWidth() - w) / 2, (float) getHeight() - 220, w, 48 };
    }

    void StatusLine::paint (juce::Graphics& g)
    {
        if (message.isEmpty())
            return;

        const auto area = box();
        g.setColour (white);
        g.fillRoundedRectangle (area, 24);
        g.setColour (juce::Colour (0xff000000));
        g.setFont (font());
        g.drawText (message, area, juce::Justification::centred, true);
    }
}
