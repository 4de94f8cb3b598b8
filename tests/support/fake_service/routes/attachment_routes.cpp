// The attachments resource and the loopback storage endpoint of its signed URLs.
#include "support/fake_service/routes/attachment_routes.h"

#include "core/time/clock.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"
#include "support/fake_service/routes/shared_file_routes.h"

#include <QObject>
#include <QRandomGenerator>
#include <array>
#include <memory>

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::registryOf;
using fake_helpers::sha256Hex;
using fake_helpers::storedTime;

// The prefix test is case-sensitive: "image/png" counts as an image, "Image/png" does not.
bool isImageMime(const QString &mime)
{
    return mime.startsWith(QLatin1String("image/"));
}

// The scope of a request: the space id (the user must be a member) or
// "conversation:<id>".
QString scopeOf(FakeService &s, const FakeRequest &r, const FakeAccount &user, bool conversation)
{
    const QString id = param(r, "id");
    // The prefix keeps the two kinds of scope apart: conversation 7 becomes "conversation:7" and
    // cannot match attachments of a space whose id is "7".
    if (conversation)
        return QStringLiteral("conversation:") + id;
    requireMembership(s, id, user.id);
    return id;
}

// An id that exists in another scope gets the same 404 as an unknown one. The reference points
// into the store, so changes made through it are kept.
FakeAttachment &requireAttachment(FakeService &s, FakeAttachments &store, const QString &id, const QString &scope)
{
    FakeAttachment *a = store.find(id);
    if (!a || a->scope != scope)
        throw s.error(404, QStringLiteral("ATTACHMENT_NOT_FOUND"), QStringLiteral("Attachment not found"));
    return *a;
}

// Registers the same four routes below one collection path; conversation only decides how scopeOf
// builds the scope. The handlers keep plain pointers to the service and the store, so both have to
// live as long as the routes do.
void installScopeRoutes(FakeService &service, FakeAttachments *store, const QString &collection, bool conversation)
{
    FakeService *s = &service;

    // Announces an upload: the record is stored uncompleted, and the answer carries the signed
    // URLs that the client then sends its bytes to. The complete route finishes it.
    service.on("POST", collection, [s, store, conversation](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString scope = scopeOf(*s, r, user, conversation);
        const Body body(*s, r);
        const QString fileName = body.text("fileName").trimmed();
        if (fileName.isEmpty())
            throw invalid(*s, "fileName", "fileName should not be empty");
        const QString mimeType = body.text("mimeType");
        const qint64 byteSize = body.integer("byteSize");
        if (byteSize <= 0)
            throw invalid(*s, "byteSize", "byteSize must be positive");
        // Lower case here lets digests sent in either case compare equal, both in the search below
        // and in the complete route.
        const QString sha = body.text("sha256").toLower();
        // The same finished file in the same scope: nothing to upload again.
        for (const FakeAttachment &a : store->all()) {
            // An upload that was announced but not completed is not reused. The file name is not
            // compared, so the answer shows the name the file was first stored under, and the null
            // uploads tell the client that it has nothing to send.
            if (a.completed && a.scope == scope && a.sha256 == sha && a.byteSize == byteSize) {
                boost::json::object out{
                    {"attachment", store->json(a)}, {"upload", nullptr}, {"thumbnailUpload", nullptr}};
                return s->ok(out, 201);
            }
        }
        // The record is built locally and appended only after the last check. A refused thumbnail
        // therefore uses up an id but leaves nothing in the store.
        FakeAttachment a;
        a.id = store->newId();
        a.scope = scope;
        a.fileName = fileName;
        a.mimeType = mimeType;
        a.mediaKind = isImageMime(mimeType) ? QStringLiteral("IMAGE") : QStringLiteral("FILE");
        a.byteSize = byteSize;
        a.sha256 = sha;
        // A missing width and an explicit null both leave the optional unset, which json() reports
        // as null.
        if (body.has("width") && !body.isNull("width"))
            a.width = body.integer("width");
        if (body.has("height") && !body.isNull("height"))
            a.height = body.integer("height");
        if (body.has("thumbnail")) {
            const boost::json::object t = body.objectAt("thumbnail");
            const auto *size = t.if_contains("byteSize");
            const auto *digest = t.if_contains("sha256");
            // Only a JSON integer passes: 2048 is accepted, while 2048.0 or "2048" is refused with
            // the same error as a missing field.
            if (!size || !size->is_int64() || !digest || !digest->is_string())
                throw invalid(*s, "thumbnail", "thumbnail needs byteSize and sha256");
            a.thumbByteSize = size->get_int64();
            a.thumbSha256 = utf8Text(*digest).toLower();
        }
        a.uploadedBy = user.id;
        a.createdAt = Clock::instance().now();
        store->all().append(a);
        boost::json::object upload{{"url", u8(store->signedUrl(a, "o"))},
                                   {"headers", boost::json::object{{"content-type", u8(mimeType)}}}};
        boost::json::object out{{"attachment", store->json(a)}, {"upload", upload}};
        // The thumbnail gets its own URL only if a digest was announced; otherwise the field is
        // present but null.
        if (a.thumbSha256) {
            out["thumbnailUpload"] =
                boost::json::object{{"url", u8(store->signedUrl(a, "t"))},
                                    {"headers", boost::json::object{{"content-type", "image/jpeg"}}}};
        } else {
            out["thumbnailUpload"] = nullptr;
        }
        return s->ok(out, 201);
    });

    // Checks the stored bytes against what was announced. A 409 leaves the record uncompleted with
    // its bytes in place, so the client can upload again and repeat the call.
    service.on("POST", collection + QStringLiteral("/{aid}/complete"), [s, store, conversation](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeAttachment &a = requireAttachment(*s, *store, param(r, "aid"), scopeOf(*s, r, user, conversation));
        if (!store->externalStorage) {
            // Size comes before digest, so missing or truncated bytes are reported as incomplete
            // and a mismatch means bytes of the right length but other content.
            if (!a.original || a.original->size() != a.byteSize)
                throw s->error(409, QStringLiteral("ATTACHMENT_UPLOAD_INCOMPLETE"),
                               QStringLiteral("Upload incomplete"));
            if (sha256Hex(*a.original) != a.sha256)
                throw s->error(409, QStringLiteral("ATTACHMENT_CHECKSUM_MISMATCH"),
                               QStringLiteral("Checksum mismatch"));
            // A thumbnail with the wrong digest is dropped without failing the call: the
            // attachment completes and json() reports hasThumbnail as false. A thumbnail that was
            // never uploaded is no error either.
            if (a.thumbnail && a.thumbSha256 && sha256Hex(*a.thumbnail) != *a.thumbSha256)
                a.thumbnail.reset();
        } else if (a.thumbSha256) {
            a.thumbnail = QByteArray(); // held by the external storage
        }
        a.completed = true;
        return s->ok(store->json(a));
    });

    // Returns signed URLs for a list of ids. Ids that are unknown, in another scope, uncompleted
    // or without the wanted variant are skipped without an error, so the answer may be shorter
    // than the request and has to be matched by id, not by position.
    service.on("POST", collection + QStringLiteral("/links"), [s, store, conversation](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString scope = scopeOf(*s, r, user, conversation);
        const Body body(*s, r);
        const QStringList ids = body.texts("ids");
        const QString variant = body.text("variant");
        if (variant != QLatin1String("original") && variant != QLatin1String("thumbnail"))
            throw invalid(*s, "variant", "variant must be original or thumbnail");
        boost::json::array links;
        for (const QString &id : ids) {
            FakeAttachment *a = store->find(id);
            if (!a || a->scope != scope || !a->completed)
                continue;
            const bool thumb = variant == QLatin1String("thumbnail");
            // Expiry concerns the original only: an attachment with originalExpired set still gets
            // a thumbnail link if it has a thumbnail.
            if (thumb ? !a->thumbnail.has_value() : a->originalExpired)
                continue;
            links.emplace_back(
                boost::json::object{{"id", u8(id)}, {"url", u8(store->signedUrl(*a, thumb ? "t" : "o"))}});
        }
        return s->ok(boost::json::object{{"links", links}});
    });

    // The answer is fixed apart from the id, but the user, scope and attachment checks still run
    // first. The attachment need not be completed.
    service.on("GET", collection + QStringLiteral("/{aid}/transcript"), [s, store, conversation](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const FakeAttachment &a = requireAttachment(*s, *store, param(r, "aid"), scopeOf(*s, r, user, conversation));
        return s->ok(boost::json::object{{"attachmentId", u8(a.id)}, {"status", "unconfigured"}, {"cached", false}});
    });
}

} // namespace

QString FakeAttachments::newId()
{
    // Ids count upwards and are not reused. They contain no dot, which the storage endpoint relies
    // on when it splits a key.
    return QStringLiteral("att-%1").arg(m_next++);
}

QString FakeAttachments::signedUrl(const FakeAttachment &a, const char *part)
{
    const QString key = a.id + QLatin1Char('.') + QLatin1String(part);
    // A reference into m_signatures, so the value assigned below is remembered. Later calls for
    // the same key return the same signature, and links handed out earlier keep working.
    QString &sig = m_signatures[key];
    if (sig.isEmpty())
        sig = QString::number(QRandomGenerator::global()->generate64(), 16);
    // Links to external storage carry no signature, for example the storage base followed by
    // "/att-3.o".
    if (externalStorage)
        return *externalStorage + QLatin1Char('/') + key;
    const QString path =
        FakeService::basePath() + QStringLiteral("/attachment-storage/") + key + QStringLiteral("?sig=") + sig;
    if (relativeLinks)
        return path;
    return QStringLiteral("http://%1:%2").arg(m_service.host()).arg(m_service.port()) + path;
}

// Stores a finished attachment directly, without the announce, upload and complete steps. Size and
// digests are computed from the given bytes, so they agree with the content from the start. The
// returned reference points into m_items; the callers in seedDemoAttachments copy the id out at
// once.
FakeAttachment &FakeAttachments::add(const QString &scope, const QString &fileName, const QString &mimeType,
                                     const QByteArray &bytes, const QString &uploadedBy,
                                     const std::optional<QByteArray> &thumbnail)
{
    FakeAttachment a;
    a.id = newId();
    a.scope = scope;
    a.fileName = fileName;
    a.mimeType = mimeType;
    a.mediaKind = isImageMime(mimeType) ? QStringLiteral("IMAGE") : QStringLiteral("FILE");
    a.byteSize = bytes.size();
    a.sha256 = sha256Hex(bytes);
    a.completed = true;
    a.uploadedBy = uploadedBy;
    a.createdAt = Clock::instance().now();
    a.original = bytes;
    if (thumbnail) {
        a.thumbnail = *thumbnail;
        a.thumbByteSize = thumbnail->size();
        a.thumbSha256 = sha256Hex(*thumbnail);
    }
    m_items.append(a);
    return m_items.last();
}

FakeAttachment *FakeAttachments::find(const QString &id)
{
    for (FakeAttachment &a : m_items) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

boost::json::object FakeAttachments::json(const FakeAttachment &a) const
{
    boost::json::object o;
    o["id"] = u8(a.id);
    o["fileName"] = u8(a.fileName);
    o["mimeType"] = u8(a.mimeType);
    o["mediaKind"] = u8(a.mediaKind);
    o["byteSize"] = a.byteSize;
    o["sha256"] = u8(a.sha256);
    o["width"] = a.width ? boost::json::value(*a.width) : boost::json::value(nullptr);
    o["height"] = a.height ? boost::json::value(*a.height) : boost::json::value(nullptr);
    // A thumbnail uploaded ahead of the complete call is not reported yet, because its digest has
    // not been checked.
    o["hasThumbnail"] = a.completed && a.thumbnail.has_value();
    o["originalExpired"] = a.originalExpired;
    o["uploadedBy"] = u8(a.uploadedBy);
    o["createdAt"] = storedTime(a.createdAt);
    return o;
}

// Keeps the order of ids, repeats an id that is listed twice and leaves out ids the store does not
// know.
boost::json::array FakeAttachments::jsonList(const QStringList &ids) const
{
    boost::json::array out;
    for (const QString &id : ids) {
        for (const FakeAttachment &a : m_items) {
            if (a.id == id)
                out.emplace_back(json(a));
        }
    }
    return out;
}

// Creates the store on first use and afterwards returns the same one for the same service.
FakeAttachments &fakeAttachments(FakeService &service)
{
    auto &map = registryOf<FakeAttachments>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeAttachments>(service));
        FakeService *key = &service;
        // The registry is keyed by address, so the entry has to go with the service; otherwise a
        // later service at the same address would find the old store. The pointer serves only as a
        // key here, since the object is already being destroyed when the signal comes.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeAttachments>().remove(key); });
    }
    return *it.value();
}

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // Built once, on the first call: entry n is the remainder of the byte n after eight single-bit
    // steps, so the loop below can take a whole byte at a time.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG stores its integers: 640 becomes 00 00 02 80.
QByteArray be32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

} // namespace

// Builds length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data. An empty IEND chunk is thus 12 bytes with length 0. type must have at
// least four readable bytes.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(quint32(data.size())) + body + be32(crc32(body));
}

// Draws a gradient that depends only on size and hue, so equal arguments give the same picture.
QByteArray demoPng(int width, int height, int hue)
{
    QByteArray raw;
    // Each row is one filter byte plus three bytes per pixel: 640 x 480 gives 1921 * 480 = 922080
    // bytes.
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            // max() avoids a division by zero for a picture one pixel wide. The mask wraps the
            // sum, so a hue above 255 is fine: 310 starts the row at 54.
            raw.append(char((x * 255 / std::max(1, width - 1) + hue) & 0xFF));
            raw.append(char((y * 255 / std::max(1, height - 1)) & 0xFF));
            raw.append(char((hue * 3 + (x ^ y)) & 0xFF));
        }
    }
    // qCompress gives a 4-byte length and then a zlib stream, which is what IDAT holds.
    const QByteArray zlib = qCompress(raw, 6).mid(4);
    // Width and height are followed by bit depth 8 and colour type 2, RGB without alpha, which has
    // to agree with the three bytes written per pixel above.
    const QByteArray header = be32(quint32(width)) + be32(quint32(height)) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", QByteArray());
}

// Builds a one-page PDF showing line. The text goes into a PDF string in parentheses unescaped, so
// it must not contain backslashes or unbalanced parentheses.
QByteArray demoPdf(const QByteArray &line)
{
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + line + ") Tj ET";
    // Position decides the object number: the first entry is object 1. The "2 0 R" style
    // references depend on this order, as does /Root 1 0 R in the trailer.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, since the xref table needs the byte where it
        // starts. Object 1 starts at 9, right after the header line.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // The count includes the free entry 0, so five objects give "0 6". Every entry must be exactly
    // 20 bytes, hence the padding to ten digits and the space before the line break.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Fills the demo tasks with attachments. Confirmations are appended to without looking for earlier
// ones, so a second call would add a second set.
void seedDemoAttachments(FakeService &service)
{
    FakeAttachments &store = fakeAttachments(service);
    // The thumbnail is the same pattern drawn at a quarter of each side, 160 x 120 for a 640 x 480
    // photo.
    const auto photo = [&store](const FakeTask &task, const QString &name, int w, int h, int hue, const QString &by) {
        return store
            .add(*task.orvaneId, name, QStringLiteral("image/png"), demoPng(w, h, hue), by, demoPng(w / 4, h / 4, hue))
            .id;
    };
    const auto file = [&store](const FakeTask &task, const QString &name, const QString &mime, const QByteArray &bytes,
                               const QString &by) { return store.add(*task.orvaneId, name, mime, bytes, by).id; };
    for (FakeTask &task : service.store().tasks()) {
        // The id is the scope the attachments are stored under, so a task without one has nowhere
        // to put them.
        if (!task.orvaneId)
            continue;
        for (FakeItem &item : task.items) {
            for (FakeConfirmation &c : item.confirmations) {
                // Varies the colours between confirmations yet stays the same from run to run: an
                // id of 10 characters with sortOrder 2 gives 370 + 106 = 476, masked to 220.
                const int hue = int(c.id.size() * 37 + item.sortOrder * 53) & 0xFF;
                if (item.kind == QLatin1String("ACTION")) {
                    c.attachmentIds.append(
                        photo(task, item.text + QStringLiteral(" 现场照片.png"), 640, 480, hue, c.userId));
                    c.attachmentIds.append(photo(task, QStringLiteral("竖版截图.png"), 360, 640, hue + 90, c.userId));
                    c.attachmentIds.append(
                        file(task, QStringLiteral("验收记录.csv"), QStringLiteral("text/csv"),
                             QStringLiteral("条目,结果,确认人\n%1,通过,%2\n").arg(item.text, c.displayName).toUtf8(),
                             c.userId));
                } else {
                    c.attachmentIds.append(file(task, QStringLiteral("确认单.pdf"), QStringLiteral("application/pdf"),
                                                demoPdf("Orvane demo: " + item.id.toUtf8()), c.userId));
                }
            }
        }
        if (!task.items.isEmpty() && task.items.first().attachments.isEmpty()) {
            FakeItem &first = task.items.first();
            first.attachments.append(file(task, QStringLiteral("说明.txt"), QStringLiteral("text/plain"),
                                          (task.title + QStringLiteral("\n") + task.description).toUtf8(),
                                          task.createdBy));
            // The newest revision gets the same list, so that it agrees with the item itself.
            if (!first.revisions.isEmpty())
                first.revisions.last().attachments = first.attachments;
        }
    }
    seedDemoSharedFiles(service);
}

void installAttachmentRoutes(FakeService &service)
{
    FakeService *s = &service;
    FakeAttachments *store = &fakeAttachments(service);
    // Lets the service's own store turn attachment ids into JSON without knowing this type.
    service.store().attachmentsJson = [store](const QStringList &ids) { return store->jsonList(ids); };
    installScopeRoutes(service, store, QStringLiteral("/orvanes/{id}/attachments"), false);
    installScopeRoutes(service, store, QStringLiteral("/conversations/{id}/attachments"), true);

    // The storage endpoint: no bearer token, the signature in the query.
    const auto check = [s, store](const FakeRequest &r) -> std::pair<FakeAttachment *, bool> {
        const QString key = param(r, "key");
        const QString sig = r.queryValue(QStringLiteral("sig")).value_or(QString());
        // The key is the id, a dot and the part: "att-7.t" splits at 5 into "att-7" and its
        // thumbnail. A key with no dot, or with nothing before it, finds no attachment.
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        FakeAttachment *a = dot > 0 ? store->find(key.left(dot)) : nullptr;
        // The empty test has to stay: a missing sig also becomes an empty string and would
        // otherwise equal the signature of a key for which no link was ever made.
        if (!a || store->signatureOf(key).isEmpty() || store->signatureOf(key) != sig)
            throw FakeResponse::text(403, "application/xml", "<Error><Code>SignatureDoesNotMatch</Code></Error>");
        if (store->linksExpired)
            throw FakeResponse::text(403, "application/xml", "<Error><Code>AccessDenied</Code></Error>");
        return {a, key.endsWith(QLatin1String(".t"))};
    };
    // Takes the bytes as they come and replaces earlier ones; size and digest are compared in the
    // complete route.
    service.on("PUT", QStringLiteral("/attachment-storage/{key}"), [check](const FakeRequest &r) {
        const auto [a, thumb] = check(r);
        (thumb ? a->thumbnail : a->original) = r.body;
        return FakeResponse::empty(200);
    });
    service.on("GET", QStringLiteral("/attachment-storage/{key}"), [check, store](const FakeRequest &r) {
        const auto [a, thumb] = check(r);
        const std::optional<QByteArray> &bytes = thumb ? a->thumbnail : a->original;
        if (!bytes)
            throw FakeResponse::text(404, "application/xml", "<Error><Code>NoSuchKey</Code></Error>");
        QByteArray body = *bytes;
        // Replaces only what is sent, not what is stored, so a download can differ from the
        // recorded size and digest. It applies to originals, and only once one has been stored,
        // because the 404 above comes first.
        if (!thumb && store->servedBodies.contains(a->id))
            body = store->servedBodies.value(a->id);
        return FakeResponse::text(200, (thumb ? QStringLiteral("image/jpeg") : a->mimeType).toUtf8(), body);
    });
}

} // namespace orvane::test
