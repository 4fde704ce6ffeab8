#include "app/MusicPlayer.h"

#include "platform/SongFormats.h"

namespace GM
{
    MusicPlayer::MusicPlayer (bool openOutput)
    {
        Platform::addSongFormats (formats);

        // With no sound card the error text is ignored: the program runs without sound.
        if (openOutput)
            deviceManager.initialiseWithDefaultDevices (0, 2);

        sourcePlayer.setSource (&engine);
        deviceManager.addAudioCallback (&sourcePlayer);
    }

    MusicPlayer::~MusicPlayer()
    {
        deviceManager.removeAudioCallback (&sourcePlayer);
        sourcePlayer.setSource (nullptr);
        decodePool.removeAllJobs (true, 10000);
    }

    bool MusicPlayer::hasOutput() const
    {
        return deviceManager.getCurrentAudioDevice() != nullptr;
    }
}
