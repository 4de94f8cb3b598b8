#pragma once

// The attachments resource of the fake service and its loopback storage
// endpoint: upload tickets, completion, signed links and transcripts under
// /orvanes/{id}/attachments and /conversations/{id}/attachments, and the
// signed storage URLs (PUT and GET) under /attachment-storage/{key} on the same server.

#include "support/fake_service/fake_http.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

struct FakeAttachment {
    QString id;
    QString scope; // a space id, or "conversation:<id>"
    QString fileName;
    QString mimeType;
    QString mediaKind = QStringLiteral("FILE");
    qint64 byteSize = 0;
    QString sha256;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> thumbByteSize;
    std::optional<QString> thumbSha256;
    bool completed = false;
    bool originalExpired = false;
    QString uploadedBy;
    std::chrono::system_clock::time_point createdAt;
    std::optional<QByteArray> original; // the stored bytes (none until uploaded)
    std::optional<QByteArray> thumbnail;
};

class FakeAttachments {
public:
    explicit FakeAttachments(FakeService &service) : m_service(service) {}

    // A finished attachment holding these bytes, as if uploaded by `uploadedBy`.
    FakeAttachment &add(const QString &scope, const QString &fileName, const QString &mimeType, const QByteArray &bytes,
                        const QString &uploadedBy, const std::optional<QByteArray> &thumbnail = std::nullopt);
    FakeAttachment *find(const QString &id);
    boost::json::object json(const FakeAttachment &a) const;
    // The metadata of these ids, in order (unknown ids skipped).
    boost::json::array jsonList(const QStringList &ids) const;

    // Knobs.
    // Served in place of the stored original (a tampered or truncated body).
    QHash<QString, QByteArray> servedBodies;
    // When set, signed URLs point below this base instead of the fake's own
    // storage endpoint (a real storage server), and completion trusts the upload.
    std::optional<QString> externalStorage;
    // Signed links given as paths without scheme and host.
    bool relativeLinks = false;
    // Storage GETs and PUTs answer 403 (an expired signature).
    bool linksExpired = false;

    QList<FakeAttachment> &all() { return m_items; }
    QString newId();
    // A storage URL for the attachment's original ("o") or thumbnail ("t").
    QString signedUrl(const FakeAttachment &a, const char *part);
    // The signature of a storage key ("<id>.o", "<id>.t"), empty when none was given out.
    QString signatureOf(const QString &key) const { return m_signatures.value(key); }

private:
    FakeService &m_service;
    QList<FakeAttachment> m_items;
    QHash<QString, QString> m_signatures; // storage key -> signature
    quint64 m_next = 1;
};

// The attachment state of a service (made with it, gone with it).
FakeAttachments &fakeAttachments(FakeService &service);

// Evidence for the demo tasks (after FakeStore::seedDemo): photos and files
// made now, not read from disk, attached to confirmations and items.
void seedDemoAttachments(FakeService &service);

// Small sample files made in memory: a PNG gradient and a one-page PDF with a line of text.
QByteArray demoPng(int width, int height, int hue);
// One PNG chunk: its length, type, data and CRC.
QByteArray pngChunk(const char *type, const QByteArray &data);
QByteArray demoPdf(const QByteArray &line);

} // namespace orvane::test
