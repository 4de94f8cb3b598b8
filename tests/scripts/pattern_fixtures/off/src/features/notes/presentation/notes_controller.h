/*
 * Declares a QML element on an int notifier whose read-only count and writable title both name the
 * same signal, changed, for their updates.
 */
#pragma once

#include "core/providers/notifier.h"

namespace fixture {

class NotesController : public ORVANE_NOTIFIER(int) { // expect: off
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed FINAL) // expect: off
    Q_PROPERTY(QString title READ title WRITE setTitle    // expect: off
                   NOTIFY changed)

public:
    int count() const;
    QString title() const;
    void setTitle(const QString &title);
};

} // namespace fixture
