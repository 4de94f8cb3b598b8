#pragma once

#include "shared/widgets/route/lazy_component.h"

// The transfer sheet, compiled when it is first opened.

namespace orvane::transfer {

// The transfer sheet (orvaneId).
class TransferSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TransferSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Transfer/TransferSheet.qml"), parent)
    {}
};

} // namespace orvane::transfer
