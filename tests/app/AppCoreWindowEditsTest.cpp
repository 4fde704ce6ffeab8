#include "LiveSupport.h"

// What the control window asks of the show through the controller besides its
// edits: hearing the change message, and a refresh once the screen picker closes.

namespace
{
    using GM::Test::deliverPosted;
    using GM::Test::LiveFixture;

    using AppCoreWindowEdits = LiveFixture;

    struct Heard : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    TEST_F (AppCoreWindowEdits, AListenerHearsTheShowUntilItStops)
    {
        slides (2);
        core.history().forget();
        Heard heard;

        core.listenToShow (&heard);
        core.show.sendChangeMessage();
        deliverPosted();
        EXPECT_EQ (heard.count, 1);

        const auto before = core.show.slides.size();
        core.screenPickerClosed();
        deliverPosted();
        EXPECT_EQ (heard.count, 2) << "the closed picker refreshes the views";
        EXPECT_EQ (core.show.slides.size(), before);
        EXPECT_EQ (core.history().undoCount(), 0u) << "a refresh is no edit";

        core.stopListeningToShow (&heard);
        core.show.sendChangeMessage();
        deliverPosted();
        EXPECT_EQ (heard.count, 2) << "no message once it stopped listening";
    }
}
