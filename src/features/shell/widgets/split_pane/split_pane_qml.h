/*
 * Offers the split pane's width functions to QML as a singleton without state of its own. Both
 * methods pass no limits, so the defaults of Limits apply: a master of 320 to 520 and a detail
 * minimum of 420.
 */
#pragma once

#include "features/shell/widgets/split_pane/split_pane_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::shell {

// The split tab's width rules for QML: SplitRules.clampMaster(400, width).
class SplitRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SplitRules(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE double clampMaster(double requested, double available) const
    {
        return splitpane::clampMaster(requested, available);
    }
    Q_INVOKABLE double dragMaster(double shown, double dx, double available) const
    {
        return splitpane::dragMaster(shown, dx, available);
    }
};

} // namespace orvane::shell
