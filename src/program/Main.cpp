#include "program/FileSizeSignal.h"
#include "program/GlimmerlyApp.h"

// Before anything writes: a file-size limit fails a write rather than ending
// the program in the middle of a save.
[[maybe_unused]] static const bool fileSizeSignalIgnored = (GM::ignoreFileSizeSignal(), true);

// The program's entry point: JUCE's standard start of the application object.
START_JUCE_APPLICATION (GM::GlimmerlyApp)
