// The shared-file area of a space.
#include "support/fake_service/routes/shared_file_routes.h"

#include "core/time/clock.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QHash>
#include <memory>

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::registryOf;
using fake_helpers::storedTime;

// Page size when `limit` is missing, not a number, or not positive. The demo seed relies on it
// being below the row count of the first space.
constexpr int kDefaultLimit = 30;

// Tells whether a row passes the list's filter. "bot" looks at the row's source, while "image" and
// "file" split the rows by the attachment's media kind, so a picture made by a bot passes both
// "bot" and "image". Another word, "all" included, lets the row through.
bool selected(const FakeSharedFile &f, const FakeAttachment &a, const QString &filter)
{
    if (filter == QLatin1String("bot"))
        return f.source.startsWith(QLatin1String("BOT_"));
    if (filter == QLatin1String("image"))
        return a.mediaKind == QLatin1String("IMAGE");
    if (filter == QLatin1String("file"))
        return a.mediaKind != QLatin1String("IMAGE");
    return true;
}

// Builds one list row, looking up the uploader at the time of the request, so a renamed member
// shows the new name on old files too. The starting values stand when neither an account nor a
// member record is found.
boost::json::object rowJson(FakeService &s, const FakeSharedFile &f, const FakeAttachment &a, const QString &viewerId,
                            bool viewerManages)
{
    QString name = QStringLiteral("已离开的成员");
    QString accountType = QStringLiteral("HUMAN");
    boost::json::value avatar = nullptr;
    if (FakeAccount *account = s.accounts().findById(f.uploaderId)) {
        name = account->displayName;
        if (account->avatarPreset)
            avatar = u8(*account->avatarPreset);
    }
    // Runs after the account look-up so that a non-empty name set in this space wins over the
    // account's name. The account type comes only from the member record, so an uploader who is no
    // longer in the space is shown as HUMAN.
    if (FakeSpace *space = s.store().space(f.orvaneId)) {
        if (FakeMember *m = space->member(f.uploaderId)) {
            if (!m->displayName.isEmpty())
                name = m->displayName;
            accountType = m->accountType;
        }
    }
    // `canDelete` follows the same rule as the DELETE route, uploader or manager, and the two must
    // change together. `expiresAt` is worked out here and not stored: 24 * 90 = 2160 hours after
    // `createdAt`.
    return boost::json::object{
        {"id", u8(f.id)},
        {"orvaneId", u8(f.orvaneId)},
        {"source", u8(f.source)},
        {"description", f.description.isEmpty() ? boost::json::value(nullptr) : boost::json::value(u8(f.description))},
        {"createdAt", storedTime(f.createdAt)},
        {"attachment", fakeAttachments(s).json(a)},
        {"uploader", boost::json::object{{"id", u8(f.uploaderId)},
                                         {"displayName", u8(name)},
                                         {"accountType", u8(accountType)},
                                         {"avatarPreset", avatar}}},
        {"canDelete", viewerManages || f.uploaderId == viewerId},
        {"expiresAt", storedTime(f.createdAt + std::chrono::hours(24 * 90))},
    };
}

} // namespace

FakeSharedFile &FakeSharedFiles::add(const QString &orvaneId, const QString &attachmentId, const QString &source,
                                     const QString &uploaderId, const QString &description)
{
    FakeSharedFile f;
    f.id = newId();
    f.orvaneId = orvaneId;
    f.attachmentId = attachmentId;
    f.source = source;
    f.uploaderId = uploaderId;
    f.description = description;
    f.createdAt = Clock::instance().now();
    // The list route walks `m_items` as it stands and does no sorting, so putting new rows at the
    // front is what makes the answer newest first.
    m_items.prepend(f);
    // The reference points into the list and holds only until the list next changes; callers
    // should take what they need from it at once.
    return m_items.first();
}

// Returns the one store of this service, creating it on the first call. The store sits behind a
// shared pointer, so its address stays the same while the registry grows, which the route handlers
// need because they keep a raw pointer to it.
FakeSharedFiles &fakeSharedFiles(FakeService &service)
{
    auto &slot = registryOf<FakeSharedFiles>()[&service];
    if (!slot) {
        slot = std::make_shared<FakeSharedFiles>();
        // Drops the store along with its service; otherwise a later service created at the same
        // address would find the old rows. The lambda uses the pointer only as a key, since the
        // service is already being destroyed when the signal comes.
        QObject::connect(&service, &QObject::destroyed,
                         [key = &service] { registryOf<FakeSharedFiles>().remove(key); });
    }
    return *slot;
}

void installSharedFileRoutes(FakeService &service)
{
    FakeService *s = &service;
    FakeSharedFiles *files = &fakeSharedFiles(service);

    service.on("GET", QStringLiteral("/orvanes/{id}/files"), [s, files](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString orvaneId = param(r, "id");
        const auto [space, member] = requireMembership(*s, orvaneId, user.id);
        (void)space;
        const QString filter = r.queryValue(QStringLiteral("filter")).value_or(QStringLiteral("all"));
        bool ok = false;
        int limit = r.queryValue(QStringLiteral("limit")).value_or(QString()).toInt(&ok);
        if (!ok || limit <= 0)
            limit = kDefaultLimit;
        const std::optional<QString> before = r.queryValue(QStringLiteral("before"));
        // Without a cursor the page starts at the newest row; with one, rows are passed over until
        // the cursor's row is met.
        bool started = !before;
        boost::json::array items;
        std::optional<QString> last;
        bool more = false;
        for (const FakeSharedFile &f : files->all()) {
            if (f.orvaneId != orvaneId)
                continue;
            // The cursor's own row is skipped too, as the previous page ended with it. This comes
            // before the filter, so the cursor is found even if its row no longer passes. An id
            // that matches no row in this space gives an empty page with `hasMore` false.
            if (!started) {
                started = f.id == *before;
                continue;
            }
            // Rows whose attachment is gone or filtered out are left out without using up the
            // limit.
            FakeAttachment *a = fakeAttachments(*s).find(f.attachmentId);
            if (!a || !selected(f, *a, filter))
                continue;
            // Tested before adding, so `more` is set only when a further matching row exists. With
            // rows sf-5 to sf-1, limit 2 and before=sf-4, the page is sf-3 and sf-2, sf-1 sets
            // `more`, and `nextBefore` is sf-2.
            if (int(items.size()) == limit) {
                more = true;
                break;
            }
            items.push_back(rowJson(*s, f, *a, user.id, isManager(member->role)));
            last = f.id;
        }
        return s->ok(boost::json::object{{"items", std::move(items)},
                                         {"hasMore", more},
                                         {"nextBefore", more ? nextCursor(last) : boost::json::value(nullptr)}});
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/files"), [s, files](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString orvaneId = param(r, "id");
        requireMembership(*s, orvaneId, user.id);
        const Body body(*s, r);
        const QString attachmentId = body.text("attachmentId");
        FakeAttachment *a = fakeAttachments(*s).find(attachmentId);
        // An attachment that belongs to another scope is answered as if it didn't exist.
        if (!a || a->scope != orvaneId)
            throw s->error(404, QStringLiteral("ATTACHMENT_NOT_FOUND"), QStringLiteral("Attachment not found"));
        // Leaving the member out gives an empty description, which the list shows as null; a
        // member that is present must be a string, so null gets a 400.
        const QString description = body.has("description") ? body.text("description") : QString();
        const FakeSharedFile &f = files->add(orvaneId, attachmentId, QStringLiteral("MANUAL"), user.id, description);
        return s->ok(boost::json::object{{"id", u8(f.id)}}, 201);
    });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/files/{fid}"), [s, files](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString orvaneId = param(r, "id");
        const auto [space, member] = requireMembership(*s, orvaneId, user.id);
        (void)space;
        const QString id = param(r, "fid");
        for (qsizetype i = 0; i < files->all().size(); ++i) {
            const FakeSharedFile &f = files->all().at(i);
            if (f.id != id || f.orvaneId != orvaneId)
                continue;
            // Checked only once the row is found, so a missing file is a 404 for every member,
            // whatever the role.
            if (f.uploaderId != user.id && !isManager(member->role))
                return forbidden(*s);
            // `f` refers to the removed element and must not be read after this. Returning at once
            // also means the shifted indexes don't matter to the loop.
            files->all().removeAt(i);
            return s->noContent();
        }
        throw s->error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("File not found"));
    });
}

void seedDemoSharedFiles(FakeService &service)
{
    FakeAttachments &store = fakeAttachments(service);
    FakeSharedFiles &files = fakeSharedFiles(service);
    bool first = true;
    for (FakeSpace *space : service.store().allSpaces()) {
        // The first member of each kind uploads the demo files. A space without a human member is
        // skipped; in one without a bot the human stands in, so the bot rows still have an
        // uploader.
        QString human, bot;
        for (const FakeMember &m : space->members) {
            if (m.role == QLatin1String("BOT")) {
                if (bot.isEmpty())
                    bot = m.userId;
            } else if (human.isEmpty()) {
                human = m.userId;
            }
        }
        if (human.isEmpty())
            continue;
        if (bot.isEmpty())
            bot = human;
        // Between 0 and 255 and taken from the space id, so one space's pictures share a base; the
        // trend chart adds 80 to look different.
        const int hue = int(qHash(space->id) & 0xFF);
        // Stores the attachment first, because the shared-file row needs its id.
        const auto add = [&](const QString &name, const QString &mime, const QByteArray &bytes, const QString &source,
                             const QString &by, const QString &description,
                             const std::optional<QByteArray> &thumb = std::nullopt) {
            const QString id = store.add(space->id, name, mime, bytes, by, thumb).id;
            files.add(space->id, id, source, by, description);
        };
        // `first` is cleared only here, so a space skipped above doesn't use up the long list.
        if (first) {
            // Enough older rows in the first space for a second page.
            for (int day = 32; day >= 1; --day) {
                // Counting down makes day 32 the oldest row and day 1 the newest of the logs. With
                // the five files below the space holds 37 rows, so at the default limit of 30 the
                // second page has 7.
                add(QStringLiteral("巡检日志-%1.csv").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("text/csv"),
                    QStringLiteral("日期,结果\n%1,正常\n").arg(day).toUtf8(), QStringLiteral("BOT_DIRECT"), bot, {});
            }
            first = false;
        }
        // Added after the logs, so these five head the list, the last one added coming first.
        add(QStringLiteral("周报草稿.pdf"), QStringLiteral("application/pdf"), demoPdf("Weekly report draft"),
            QStringLiteral("MANUAL"), human, {});
        add(QStringLiteral("白板合影.png"), QStringLiteral("image/png"), demoPng(800, 600, hue), QStringLiteral("CHAT"),
            human, QStringLiteral("周一站会白板"), demoPng(200, 150, hue));
        add(QStringLiteral("数据清洗脚本.py"), QStringLiteral("text/x-python"),
            QByteArray("#!/usr/bin/env python3\nprint('hello')\n"), QStringLiteral("BOT_SANDBOX"), bot,
            QStringLiteral("按要求生成的清洗脚本"));
        add(QStringLiteral("销售趋势图.png"), QStringLiteral("image/png"), demoPng(640, 480, hue + 80),
            QStringLiteral("BOT_DIRECT"), bot, {}, demoPng(160, 120, hue + 80));
        add(QStringLiteral("会议纪要.txt"), QStringLiteral("text/plain"), QByteArray("会议纪要\n1. 进度同步\n"),
            QStringLiteral("MANUAL"), human, {});
    }
}

} // namespace orvane::test
