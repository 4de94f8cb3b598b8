#pragma once

// The earlier confirm painters, kept as the picture the current ones must match.
#include "shared/design/painters/task_confirm_painters.h"

namespace orvane::reference {

double taskWaveEnergy(double progress, bool reduceMotion);
TaskWaveFillParts paintTaskWaveFill(QPainter &painter, QSizeF size, const TaskWaveFillInput &in);
TaskRadiantRingParts paintTaskRadiantRing(QPainter &painter, QSizeF size, const TaskRadiantRingInput &in);
TaskSealBurstParts paintTaskSealBurst(QPainter &painter, QSizeF size, const TaskSealBurstInput &in);
void paintTaskLaurelSeal(QPainter &painter, QPointF centre, const QColor &color, double radius);

} // namespace orvane::reference
