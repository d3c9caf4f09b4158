/*
 * Plays named sounds through one cached QSoundEffect per name, writing the wave file from a
 * built-in tone the first time a name has no file. play falls back to the system beep when no file
 * can be had, no audio output exists or the effect fails; an effect still loading is marked
 * pending and played by its status handler once ready.
 */
#include "app/qt_sound.h"

#include "app/sound_tones.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSaveFile>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSound, "kobanza.sound")

namespace kobanza {

QtSound::QtSound(QString folder)
    : m_folder(std::move(folder))
{
}

QtSound::~QtSound() = default;

QString QtSound::fileFor(const QString &name) const
{
    // Names with a path separator or a leading dot are refused, so every file stays directly
    // inside the folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return {};
    const QString path = QDir(m_folder).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    const QByteArray wave = ToneWave(name);
    if (wave.isEmpty())
        return {};
    QDir().mkpath(m_folder);
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial wave file
    // behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size() || !file.commit()) {
        qCDebug(lcSound) << "sound not written:" << path;
        return {};
    }
    return path;
}

void QtSound::play(const QString &name)
{
    const QString path = fileFor(name);
    if (path.isEmpty() || QMediaDevices::audioOutputs().isEmpty()) {
        beep();
        return;
    }
    // operator[] inserts an empty pointer on a name's first use, which the check below fills.
    auto &effect = m_effects[name];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        QSoundEffect *e = effect.get();
        QObject::connect(e, &QSoundEffect::statusChanged, e, [this, e] {
            if (e->status() == QSoundEffect::Error) {
                qCDebug(lcSound) << "sound cannot be played:" << e->source();
                // A pending play whose sound fails to load gives one beep instead.
                if (e->property("pending").toBool())
                    beep();
                e->setProperty("pending", false);
            } else if (e->status() == QSoundEffect::Ready && e->property("pending").toBool()) {
                e->setProperty("pending", false);
                e->play();
            }
        });
        e->setSource(QUrl::fromLocalFile(path));
    }
    switch (effect->status()) {
    case QSoundEffect::Ready:
        effect->play();
        break;
    case QSoundEffect::Error:
        beep();
        break;
    default:
        effect->setProperty("pending", true); // plays once loaded
        break;
    }
}

void QtSound::beep()
{
    QApplication::beep();
}

} // namespace kobanza
