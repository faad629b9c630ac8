#pragma once
// The sound manager's records: the player's two switches (music, sound)
// with the master volume of each kind, and the name of the file that keeps
// the switches. No instances are made of the holder itself.

#include <string>

class clSoundManagerDefs {
public:
    clSoundManagerDefs() = delete;

    static inline const std::string cSOUND_DATA_FILENAME = "sound.dat";

    // One kind of audio: may it play, and how loud (0 to 1).
    struct stDataInfo {
        bool pCanPlay = false;
        float pVolume = 1.0f;

        stDataInfo() = default;
        stDataInfo(bool aCanPlay, float aVolume) : pCanPlay(aCanPlay), pVolume(aVolume) {}
    };

    struct stCapabilities {
        stDataInfo pMusic;
        stDataInfo pSound;

        stCapabilities() = default;
        // Both kinds start alike.
        stCapabilities(bool aCanPlay, float aVolume) : pMusic(aCanPlay, aVolume), pSound(aCanPlay, aVolume) {}
    };
};
