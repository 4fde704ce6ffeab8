#include "program/GlimmerlyApp.h"

// The program's entry point: JUCE's standard start of the application object.
START_JUCE_APPLICATION (GM::GlimmerlyApp)
