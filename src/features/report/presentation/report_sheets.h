#pragma once

#include "shared/widgets/route/lazy_component.h"

// The report sheet, compiled when a report is first begun.

namespace orvane::report {

// The report sheet (targetType, targetId, preview).
class ReportSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ReportSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Report/ReportSheet.qml"), parent)
    {}
};

} // namespace orvane::report
