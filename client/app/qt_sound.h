#pragma once

#include "ports/sound.h"

#include <QString>
#include <map>
#include <memory>

class QSoundEffect;

namespace kobanza {

// Plays wave files from a folder of the data directory. A sound the folder
// lacks is written there first from the program's own tones, so a member
// may replace any of them with a recording of his own; a name without a
// tone, a file that cannot be loaded, and a machine without an audio
// output give the system beep.
class QtSound final : public Sound {
public:
    explicit QtSound(QString folder);
    ~QtSound() override;

    void play(const QString &name) override;
    void beep() override;

    // The file of a name, written from its tone when missing; empty when
    // there is neither.
    QString fileFor(const QString &name) const;

private:
    QString m_folder;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace kobanza
