#include "app/MusicPlayer.h"
#include "MusicTestSupport.h"

// The player on a machine that may have no sound card at all: opening the
// default output must neither hang nor fail, and the engine must stay usable.

using namespace GM;
using namespace GM::Test;

TEST (MusicPlayer, OpensTheDefaultOutputOrGoesOnSilently)
{
    MusicPlayer player;
    EXPECT_EQ (player.sourcePlayer.getCurrentSource(), &player.engine);
    EXPECT_NE (player.formats.findFormatForFileExtension (".wav"), nullptr);
    EXPECT_NE (player.formats.findFormatForFileExtension (".flac"), nullptr);
    EXPECT_EQ (player.decodePool.getNumThreads(), 1);

    if (auto* device = player.deviceManager.getCurrentAudioDevice())
    {
        EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 0);
        EXPECT_LE (device->getActiveOutputChannels().countNumberOfSetBits(), 2);
    }
    else
    {
        EXPECT_FALSE (player.hasOutput());
        EXPECT_EQ (player.engine.sampleRate.load(), 48000.0);
    }

    // The deck operations work with or without a device.
    player.engine.startNow (MusicEngine::deckFor (wholeSong (1, 1), makeClip (1000, { 0.5f, 0.5f })));
    EXPECT_EQ (player.engine.playingId.load(), 1);
    player.engine.stop();
    EXPECT_EQ (player.engine.playingId.load(), -1);
}

TEST (MusicPlayer, TheSourcePlayerPullsTheEngine)
{
    MusicPlayer player (false);
    EXPECT_FALSE (player.hasOutput());

    // Play the part of the device by hand.
    player.sourcePlayer.prepareToPlay (1000.0, 64);
    EXPECT_EQ (player.engine.sampleRate.load(), 1000.0);

    player.engine.volume = 1.0f;
    player.engine.startNow (MusicEngine::deckFor (wholeSong (1, 1), makeClip (1000, { 0.5f, -0.25f })));
    juce::AudioBuffer<float> out (2, 64);
    player.sourcePlayer.audioDeviceIOCallbackWithContext (nullptr, 0, out.getArrayOfWritePointers(), 2, 64, {});
    EXPECT_FLOAT_EQ (out.getSample (0, 63), 0.5f);
    EXPECT_FLOAT_EQ (out.getSample (1, 63), -0.25f);
    EXPECT_EQ (player.engine.deckAPos(), 64);
}
