#pragma once

// The attachment repository of the owner account against the fake service,
// with the real media bridge (HTTP transfers, no native host) and its cache
// in the temporary HOME.

#include "core/media/file_digest.h"
#include "core/media/media_bridge.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/data/attachment_cache.h"
#include "features/feature_fixture.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QCryptographicHash>
#include <QDir>

namespace orvane::test {

class AttachmentTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        space = service.store().createSpace(QStringLiteral("测试岚驿"), *owner, false).id;
        bridge = std::make_shared<MediaBridge>();
        repo = makeRepository(owner->id);
        QDir().mkpath(home.path() + QStringLiteral("/picked"));
    }

    std::shared_ptr<AttachmentRepository> makeRepository(std::optional<QString> userId)
    {
        return std::make_shared<AttachmentRepository>(api, bridge, AppConfig::parse(service.baseUrl()),
                                                      std::move(userId));
    }

    FakeAttachments &attachments() { return fakeAttachments(service); }

    // A picked file in HOME made ready for upload as it is.
    PreparedUpload prepared(const QString &name, const QByteArray &bytes, const QString &mime)
    {
        const QString path = home.path() + QStringLiteral("/picked/") + name;
        writeFile(path, bytes);
        const FileDigest d = digestFile(path);
        PreparedUpload p;
        p.path = path;
        p.fileName = name;
        p.mimeType = mime;
        p.byteSize = d.byteSize;
        p.sha256 = d.sha256;
        return p;
    }

    // The metadata the service gives for an attachment it holds.
    AttachmentMeta metaOf(const FakeAttachment &a)
    {
        const std::string text = boost::json::serialize(attachments().json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }

    static QString sha256Hex(const QByteArray &bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    int requestsUnder(const QString &prefix, const QByteArray &method) const
    {
        int n = 0;
        for (const FakeRequest &r : service.requests())
            n += r.method == method && r.path.startsWith(prefix);
        return n;
    }
    QString linksPath() const { return QStringLiteral("/orvanes/") + space + QStringLiteral("/attachments/links"); }

    QString space;
    std::shared_ptr<MediaBridge> bridge;
    std::shared_ptr<AttachmentRepository> repo;
};

} // namespace orvane::test
