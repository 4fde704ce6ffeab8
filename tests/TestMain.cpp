#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every test runs with JUCE initialised as the program has it: a message
// manager on this thread, no window on the desktop unless a test makes one.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
