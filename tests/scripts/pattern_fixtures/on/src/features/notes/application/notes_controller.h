#pragma once

#include "core/providers/notifier.h"

namespace fixture {

// A property that would NOTIFY changed is named in this comment only.
class NotesController : public ORVANE_ASYNC_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through NotesHandle")
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool changedLately READ changedLately NOTIFY changedLatelyChanged FINAL)

public:
    int count() const;
    bool changedLately() const;
    QString text() const { return QStringLiteral("Q_PROPERTY(int x READ x NOTIFY changed)"); }

signals:
    void contentChanged();
    void changedLatelyChanged();
};

} // namespace fixture
