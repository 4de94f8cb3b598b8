#pragma once

// The shared-file area of a space in the fake service: GET, POST and DELETE
// under /orvanes/{id}/files, newest first, paged with a `before` cursor.

#include <QList>
#include <QString>
#include <chrono>

namespace orvane::test {

class FakeService;

struct FakeSharedFile {
    QString id;
    QString orvaneId;
    QString attachmentId;
    QString source = QStringLiteral("MANUAL"); // MANUAL, CHAT, BOT_DIRECT, BOT_SANDBOX
    QString description;
    QString uploaderId;
    std::chrono::system_clock::time_point createdAt;
};

class FakeSharedFiles {
public:
    // A row for an attachment of the fake's attachment store, newest first.
    FakeSharedFile &add(const QString &orvaneId, const QString &attachmentId, const QString &source,
                        const QString &uploaderId, const QString &description = {});
    QList<FakeSharedFile> &all() { return m_items; }
    QString newId() { return QStringLiteral("sf-%1").arg(m_next++); }

private:
    QList<FakeSharedFile> m_items;
    quint64 m_next = 1;
};

FakeSharedFiles &fakeSharedFiles(FakeService &service);

void installSharedFileRoutes(FakeService &service);

// Shared files for every demo space, made now: member uploads, hall shares and bot output.
void seedDemoSharedFiles(FakeService &service);

} // namespace orvane::test
