#pragma once

// The models a model picker sheet offers, as a value the page hands to the
// sheet: the list fetched by either page (hosted or on-device) and the
// filter over it. The sheet closes with the picked model's id.

#include "features/bots/api/bot_models.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qobjectdefs.h>

namespace orvane::botconfig {

class ModelPickerOptions {
    Q_GADGET
    QML_VALUE_TYPE(modelPickerOptions)
public:
    QList<bots::ByokModelOption> models;

    // Indexes of the models whose id or display name contains the trimmed
    // filter, ignoring case, in the list's order.
    Q_INVOKABLE QList<int> filtered(const QString &filter) const;
    Q_INVOKABLE int count() const { return int(models.size()); }
    Q_INVOKABLE QString id(int index) const;
    Q_INVOKABLE QString displayName(int index) const;
    bool operator==(const ModelPickerOptions &) const = default;
};

} // namespace orvane::botconfig
