#pragma once

#include <QString>

namespace kobanza {

// Announcements and signals by sound. The program plays the wave files it
// writes itself; tests record what was played.
class Sound {
public:
    virtual ~Sound() = default;
    // Plays the sound of this file name ("10秒.wav", "時間.wav"); the
    // system beep sounds instead when it cannot be played.
    virtual void play(const QString &name) = 0;
    virtual void beep() = 0;
};

} // namespace kobanza
