#include "shared/widgets/aura_ring/pro_ring_preset.h"

#include <algorithm>

namespace orvane {

const std::array<ProRingPresetSpec, 6> &ProRingPresetSpec::all()
{
    static const std::array<ProRingPresetSpec, 6> presets = {{
        {QStringLiteral("prism"),
         QStringLiteral("棱镜流光"),
         {0xFF00E5FF, 0xFF5B5CE6, 0xFFFF3B9A, 0xFFFFB800, 0xFF00E5FF},
         0xFFFFFFFF},
        {QStringLiteral("tide"),
         QStringLiteral("潮汐极光"),
         {0xFF00F0D4, 0xFF0099FF, 0xFF5E5CE6, 0xFF38EF7D, 0xFF00F0D4},
         0xFFE6FFFA},
        {QStringLiteral("solar"),
         QStringLiteral("熔金日冕"),
         {0xFFFFE14D, 0xFFFF8A00, 0xFFFF2E63, 0xFFFFB800, 0xFFFFE14D},
         0xFFFFF8DC},
        {QStringLiteral("berry"),
         QStringLiteral("霓虹莓果"),
         {0xFFFF3B9A, 0xFFA855F7, 0xFFFF6B6B, 0xFFEC4899, 0xFFFF3B9A},
         0xFFFFF0F7},
        {QStringLiteral("emerald"),
         QStringLiteral("翡翠流萤"),
         {0xFF5CE65C, 0xFF00D68F, 0xFF00D4FF, 0xFF10B981, 0xFF5CE65C},
         0xFFEBFFF6},
        {QStringLiteral("amethyst"),
         QStringLiteral("星云紫晶"),
         {0xFF8B5CF6, 0xFFE879F9, 0xFF38BDF8, 0xFF6366F1, 0xFF8B5CF6},
         0xFFF5F0FF},
    }};
    return presets;
}

const ProRingPresetSpec &proRingPresetSpecFor(const std::optional<QString> &id)
{
    const auto &presets = ProRingPresetSpec::all();
    if (id && !id->isEmpty()) {
        for (const auto &p : presets) {
            if (p.id == *id)
                return p;
        }
    }
    return presets.front();
}

ProAuraMetrics ProAuraMetrics::forSize(qreal x)
{
    qreal ring = 4;
    qreal gap = 2.8;
    qreal glow = 1.45;
    if (x <= 28) {
        ring = 2;
        gap = 1.4;
        glow = 0.45;
    } else if (x <= 44) {
        ring = 2.6;
        gap = 1.8;
        glow = 0.72;
    } else if (x <= 68) {
        ring = 3.2;
        gap = 2.2;
        glow = 1.05;
    }
    return {ring, std::max(16.0, x - 2 * (ring + gap) - 1.4 * glow), glow};
}

} // namespace orvane
