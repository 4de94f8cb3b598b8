#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSoundEffect;

namespace orvane {

// Short interface sounds (uncompressed WAV), loaded once per path and kept
// for the life of the application so that playing them starts at once.
class NativeSoundEffects : public QObject {
    Q_OBJECT

public:
    explicit NativeSoundEffects(QObject *parent = nullptr);

    void load(const QStringList &paths);
    // Loads the sound first when needed; volume is clamped to 0..1.
    void play(const QString &path, double volume);

    // The effect of a path, when loaded (tests).
    QSoundEffect *effect(const QString &path) const { return m_effects.value(path); }

private:
    QSoundEffect *ensure(const QString &path);

    QHash<QString, QSoundEffect *> m_effects; // children of this object
};

} // namespace orvane
