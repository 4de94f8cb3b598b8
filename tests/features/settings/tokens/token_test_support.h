#pragma once

#include "support/fake_service/fake_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace orvane::test {

// Runs jq with `arguments` over `input`: its standard output, or nothing
// (with the reason in `error`) when it does not exit with 0.
inline std::optional<QByteArray> runJq(const QStringList &arguments, const QByteArray &input, QString *error = nullptr)
{
    QProcess jq;
    jq.start(QStringLiteral("jq"), arguments);
    if (!jq.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("jq did not start: ") + jq.errorString();
        return std::nullopt;
    }
    jq.write(input);
    jq.closeWriteChannel();
    if (!jq.waitForFinished(10000) || jq.exitStatus() != QProcess::NormalExit || jq.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(jq.readAllStandardError());
        return std::nullopt;
    }
    return jq.readAllStandardOutput();
}

// The first text input at or below `item` (a labelled field's line).
inline QQuickItem *textInputIn(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->inherits("QQuickTextInput"))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = textInputIn(child))
            return found;
    return nullptr;
}

// A token's local expiry date, written as its row writes it.
inline QString localExpiryDate(const FakeToken &token)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(token.expiresAt.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace orvane::test
