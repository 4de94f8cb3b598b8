// The character-cards resource: the library with the templates, creating,
// changing and deleting cards, the cover ticket with its upload endpoint and
// completion, cover removal, and the covers themselves (no token). See
// fake_character_cards.h for the refusals.
#include "support/fake_service/fake_character_cards.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::nowText;
using fake_helpers::sha256Hex;

// The largest byteSize accepted, 5 × 1024 × 1024. The refusal in the cover route spells the number
// out, so the two have to change together.
constexpr qint64 kCoverBytesLimit = 5'242'880;

FakeResponse cardNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("CHARACTER_CARD_NOT_FOUND"), QStringLiteral("角色卡不存在"));
}

// The card of the path, owned by the signed-in account, else 404.
boost::json::object &requireCard(FakeService &s, const FakeRequest &r, const FakeAccount &me)
{
    // A card of another account gets the same 404 as an unknown one. The owner is kept beside the
    // card, not in its wire form, and the returned reference is the stored card, so writes to it
    // last.
    FakeCharacterCards &cards = fakeCharacterCards(s);
    const QString id = param(r, "id");
    boost::json::object *c = cards.card(id);
    if (!c || cards.ownerOf(id) != me.id)
        throw cardNotFound(s);
    return *c;
}

// A text member within its limit, in UTF-16 units as the client counts.
QString limitedText(FakeService &s, const Body &body, const char *name, int limit)
{
    // A text of exactly the limit passes. A character outside the basic plane takes two units, so
    // 20 such emoji already fill a limit of 40.
    const QString text = body.text(name);
    if (text.size() > limit)
        throw invalid(s, name,
                      qPrintable(QStringLiteral("%1 must be shorter than or equal to %2 characters")
                                     .arg(QString::fromLatin1(name))
                                     .arg(limit)));
    return text;
}

// Applies the members of a create or update body to the card's wire form.
void applyFields(FakeService &s, const Body &body, boost::json::object &card, bool create)
{
    // On creation the name is always checked, on update only if sent. The limit applies before
    // trimming: 39 letters with two spaces around them count as 41 and are refused, while a name
    // of spaces alone passes the limit but is empty once trimmed.
    if (create || body.has("name")) {
        const QString name = limitedText(s, body, "name", 40).trimmed();
        if (name.isEmpty())
            throw invalid(s, "name", "name must be longer than or equal to 1 characters");
        card["name"] = u8(name);
    }
    // These are optional even on creation, are not trimmed and may be empty.
    const std::pair<const char *, int> texts[] = {{"description", 200}, {"roleTag", 24}, {"systemPrompt", 32000}};
    for (const auto &[name, limit] : texts) {
        if (body.has(name))
            card[name] = u8(limitedText(s, body, name, limit));
    }
    // An explicit null clears the preset, while a missing member leaves it as it is.
    if (body.has("avatarPreset")) {
        const std::optional<QString> preset = body.optionalText("avatarPreset");
        card["avatarPreset"] = preset ? boost::json::value(u8(*preset)) : boost::json::value(nullptr);
    }
    if (body.has("cardMetadata")) {
        // Null is tested first because it clears the metadata. Any other value is read as an
        // object.
        card["cardMetadata"] = body.isNull("cardMetadata") ? boost::json::value(nullptr)
                                                           : boost::json::value(body.objectAt("cardMetadata"));
    }
}

// Uppercase digits are refused because the upload later compares this text with the computed hash
// exactly.
bool isLowerHex64(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

void installCharacterCardRoutes(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/character-cards"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        boost::json::array items;
        for (const boost::json::object &c : cards.cardsOf(me.id))
            items.push_back(c);
        // Templates come in a list of their own and do not depend on the account.
        boost::json::array templates;
        for (const boost::json::object &t : cards.templates())
            templates.push_back(t);
        return s->ok(boost::json::object{{"items", items}, {"templates", templates}});
    });
    service.on("POST", QStringLiteral("/character-cards"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const Body body(*s, r);
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        boost::json::object fields;
        // Runs on a separate object before an id is drawn, so a refused body neither adds a card
        // nor uses up an id.
        applyFields(*s, body, fields, true);
        const QString id = cards.newCardId();
        boost::json::object &c = cards.addCard(me.id, id, utf8Text(fields.at("name")), fields);
        return s->ok(c, 201);
    });
    service.on("PATCH", QStringLiteral("/character-cards/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        boost::json::object &c = requireCard(*s, r, me);
        const Body body(*s, r);
        // The members are applied to a copy that replaces the card only at the end. A valid name
        // followed by a roleTag of 25 characters is refused as a whole, with the old name still in
        // place.
        boost::json::object changed = c;
        applyFields(*s, body, changed, false);
        changed["updatedAt"] = nowText();
        c = std::move(changed);
        return s->ok(c);
    });
    service.on("DELETE", QStringLiteral("/character-cards/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        (void)requireCard(*s, r, me);
        // The check above matters only for its refusal. It must come first so that nobody removes
        // a card of another account.
        fakeCharacterCards(*s).removeCard(param(r, "id"));
        return s->noContent();
    });

    // First of three steps: this one records what the client promises to upload, the PUT below
    // compares the bytes with it, and complete puts the cover on the card. The card stays
    // unchanged until then.
    service.on("POST", QStringLiteral("/character-cards/{id}/cover"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        (void)requireCard(*s, r, me);
        const Body body(*s, r);
        FakeCharacterCards::Upload upload;
        upload.cardId = param(r, "id");
        upload.ownerId = me.id;
        upload.byteSize = body.integer("byteSize");
        // Zero, negative and too large sizes share one message. Exactly 5242880 passes.
        if (upload.byteSize <= 0 || upload.byteSize > kCoverBytesLimit)
            throw invalid(*s, "byteSize", "byteSize must not be greater than 5242880");
        upload.sha256 = body.text("sha256");
        if (!isLowerHex64(upload.sha256))
            throw invalid(*s, "sha256", "sha256 must be a hash of type sha256");
        upload.contentType = body.text("contentType");
        if (upload.contentType != QLatin1String("image/png") && upload.contentType != QLatin1String("image/jpeg") &&
            upload.contentType != QLatin1String("image/webp"))
            throw invalid(*s, "contentType",
                          "contentType must be one of the following values: image/png, image/jpeg, image/webp");
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        // Copied out because upload is moved away on the next line and the headers below still
        // need the type.
        const QString contentType = upload.contentType;
        const QString coverId = cards.issueTicket(std::move(upload));
        // The signature is read back from the stored ticket, since issueTicket returns only the
        // cover id.
        QString url = FakeService::basePath() + QStringLiteral("/character-card-cover-uploads/") + coverId +
                      QStringLiteral("?sig=") + cards.uploads().value(coverId).signature;
        // The switch chooses between a URL with host and port and a bare path, two forms a client
        // has to handle.
        if (cards.absoluteUploadUrls)
            url = QStringLiteral("http://%1:%2").arg(s->host()).arg(s->port()) + url;
        boost::json::object offer{{"url", u8(url)}};
        // Without the switch the offer has no headers member at all, not an empty one.
        if (cards.ticketHeaders)
            offer["headers"] = boost::json::object{{"content-type", u8(contentType)}, {"x-cover-ticket", u8(coverId)}};
        return s->ok(boost::json::object{{"coverId", u8(coverId)}, {"upload", offer}}, 201);
    });
    // The upload endpoint of a ticket: the signature instead of a token.
    service.on("PUT", QStringLiteral("/character-card-cover-uploads/{coverId}"), [s](const FakeRequest &r) {
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        const auto it = cards.uploads().find(param(r, "coverId"));
        // An unknown ticket and a wrong signature give the same 403. A missing sig counts as
        // empty.
        if (it == cards.uploads().end() || r.queryValue(QStringLiteral("sig")).value_or(QString()) != it->signature)
            throw s->error(403, QStringLiteral("CHARACTER_CARD_COVER_SIGNATURE_INVALID"),
                           QStringLiteral("上传链接无效"));
        // Size is tested before the hash, so a body that fails both is reported as a size
        // mismatch. A mismatch leaves the ticket as it was, and the upload can be tried again.
        if (r.body.size() != it->byteSize)
            throw s->error(400, QStringLiteral("CHARACTER_CARD_COVER_SIZE_MISMATCH"), QStringLiteral("文件大小不符"));
        if (sha256Hex(r.body) != it->sha256)
            throw s->error(400, QStringLiteral("CHARACTER_CARD_COVER_CHECKSUM_MISMATCH"),
                           QStringLiteral("文件校验失败"));
        // The bytes wait in the ticket. A second valid PUT before completion simply replaces them.
        it->bytes = r.body;
        return s->noContent();
    });
    service.on("POST", QStringLiteral("/character-cards/{id}/cover/{coverId}/complete"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        boost::json::object &c = requireCard(*s, r, me);
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        const QString coverId = param(r, "coverId");
        const auto it = cards.uploads().constFind(coverId);
        // The ticket must have been issued for this very card and account, so a cover id cannot be
        // completed on another card.
        if (it == cards.uploads().constEnd() || it->cardId != param(r, "id") || it->ownerId != me.id)
            throw s->error(404, QStringLiteral("CHARACTER_CARD_COVER_NOT_FOUND"), QStringLiteral("卡面图不存在"));
        // Bytes are unset until a PUT has passed its checks.
        if (!it->bytes)
            throw s->error(409, QStringLiteral("CHARACTER_CARD_COVER_INCOMPLETE"),
                           QStringLiteral("卡面图尚未上传完成"));
        // The cover is stored before the ticket is removed, because the iterator leads into that
        // ticket. Afterwards a second complete finds no ticket and gets 404.
        cards.putCover(coverId, *it->bytes, it->contentType);
        cards.uploads().remove(coverId);
        c["coverImageId"] = u8(coverId);
        c["updatedAt"] = nowText();
        return s->ok(c);
    });
    service.on("DELETE", QStringLiteral("/character-cards/{id}/cover"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        boost::json::object &c = requireCard(*s, r, me);
        // Clears only the card's link. The stored cover is not touched here.
        c["coverImageId"] = nullptr;
        c["updatedAt"] = nowText();
        return s->ok(c);
    });
    // The covers: public, no token.
    service.on("GET", QStringLiteral("/character-card-covers/{coverId}"), [s](const FakeRequest &r) {
        FakeCharacterCards &cards = fakeCharacterCards(*s);
        const QString coverId = param(r, "coverId");
        // Counted before anything can fail, so failing requests and those for unknown covers count
        // too.
        cards.countCoverRequest(coverId);
        // Zero means that no failure is due. Any other value becomes the HTTP status.
        if (const int status = cards.takeCoverFailure())
            return s->error(status, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("服务暂时不可用"));
        // An entry here takes precedence over the stored cover and is sent as image/png whatever
        // its bytes are.
        if (const auto served = cards.servedCovers.constFind(coverId); served != cards.servedCovers.constEnd())
            return FakeResponse::text(200, "image/png", *served);
        const std::optional<QByteArray> stored = cards.cover(coverId);
        if (!stored)
            return s->error(404, QStringLiteral("CHARACTER_CARD_COVER_NOT_FOUND"), QStringLiteral("卡面图不存在"));
        return FakeResponse::text(200, cards.coverContentType(coverId).toUtf8(), *stored);
    });
}

} // namespace orvane::test
