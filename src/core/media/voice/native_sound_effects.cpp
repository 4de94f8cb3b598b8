/*
 * Keeps one QSoundEffect per path, created on first use, so that loading ahead and playing share
 * the same object.
 */
#include "core/media/voice/native_sound_effects.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace orvane {

NativeSoundEffects::NativeSoundEffects(QObject *parent) : QObject(parent) {}

QSoundEffect *NativeSoundEffects::ensure(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    if (auto *existing = m_effects.value(path))
        return existing;
    // Nothing is stored for a missing file, so one that appears later is found by the next call.
    if (!QFileInfo(path).isFile())
        return nullptr; // a missing sound is simply not played
    auto *effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));
    m_effects.insert(path, effect);
    return effect;
}

void NativeSoundEffects::load(const QStringList &paths)
{
    for (const QString &path : paths)
        ensure(path);
}

void NativeSoundEffects::play(const QString &path, double volume)
{
    QSoundEffect *effect = ensure(path);
    if (!effect)
        return;
    // clamp would let NaN through, hence the finite test: NaN plays at 1.0, and 1.7 is cut to 1.0.
    effect->setVolume(float(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0));
    // A sound still loading plays as soon as it is ready.
    effect->play();
}

} // namespace orvane
