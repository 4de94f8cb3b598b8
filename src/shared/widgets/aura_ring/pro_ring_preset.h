#pragma once

#include <QString>
#include <array>
#include <optional>

namespace orvane {

// One of the six aura-ring looks a user can pick. The sweep's first and last
// colours are equal so that the ring closes without a seam.
struct ProRingPresetSpec {
    QString id;
    QString label;
    std::array<quint32, 5> colors{};
    quint32 sparkle = 0;

    static const std::array<ProRingPresetSpec, 6> &all();
};

// The preset with exactly this id; nothing, an empty or an unknown id gives prism.
const ProRingPresetSpec &proRingPresetSpecFor(const std::optional<QString> &id);

// Ring width, avatar size inside the ring and glow for an avatar size.
struct ProAuraMetrics {
    qreal ringWidth = 0;
    qreal innerSize = 0;
    qreal glow = 0;

    static ProAuraMetrics forSize(qreal size);
};

} // namespace orvane
