#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

// The state of a CopyIconButton: copies a text to the clipboard as plain
// text and shows the check mark for 1600 ms after the latest copy.
class CopyFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr qint64 holdMs = 1600;

    explicit CopyFeedback(QObject *parent = nullptr) : QObject(parent) {}
    ~CopyFeedback() override;

    bool copied() const { return m_copied; }
    int copyCount() const { return m_counter; }

    Q_INVOKABLE void copy(const QString &text);

signals:
    void copiedChanged();

private:
    bool m_copied = false;
    int m_counter = 0;
    std::vector<std::unique_ptr<ClockTimer>> m_waits;
};

} // namespace orvane
