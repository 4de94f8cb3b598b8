#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// The account's persona cards and the service's templates, behind
// /character-cards, with the cover upload through tickets and the covers
// themselves.
//
// - A card is kept in its wire form with its owner; an account sees and
//   changes only its own cards (another's answers 404 CHARACTER_CARD_NOT_FOUND).
//   New cards come first in the list. Templates are shown to every account.
// - Field refusals are 400 VALIDATION_FAILED naming the field: a blank name,
//   a name over 40 UTF-16 units, a role tag over 24, a description over 200,
//   a prompt over 32000, a member of the wrong type.
// - A cover ticket (POST .../cover with byteSize, sha256, contentType) answers
//   a new cover id and an upload URL relative to the service's root
//   ("/api/v1/character-card-cover-uploads/<coverId>?sig=…"), without upload
//   headers unless `ticketHeaders` is set. The PUT there needs no token, only
//   the signature, and refuses a body whose size or SHA-256 differs from the
//   ticket's (400). The completion then sets the card's cover; before the
//   upload it answers 409 CHARACTER_CARD_COVER_INCOMPLETE.
// - GET /character-card-covers/{coverId} needs no token and serves the bytes
//   (404 for an unknown cover); `servedCovers` replaces what is served.
class FakeCharacterCards {
public:
    explicit FakeCharacterCards(FakeService &service) : m_service(service) {}

    // A card of `ownerId` in its wire form; `patch` members replace the defaults.
    boost::json::object &addCard(const QString &ownerId, const QString &id, const QString &name,
                                 const boost::json::object &patch = {});
    boost::json::object &addTemplate(const QString &templateId, const QString &name,
                                     const boost::json::object &patch = {});
    // The account's cards, in list order.
    QList<boost::json::object> cardsOf(const QString &ownerId) const;
    boost::json::object *card(const QString &id);
    QString ownerOf(const QString &cardId) const { return m_owners.value(cardId); }
    QList<boost::json::object> &templates() { return m_templates; }
    // Removes the card; false when there was none.
    bool removeCard(const QString &id);
    QString newCardId();

    // A stored cover (served at /character-card-covers/<coverId>).
    void putCover(const QString &coverId, const QByteArray &bytes,
                  const QString &contentType = QStringLiteral("image/png"));
    std::optional<QByteArray> cover(const QString &coverId) const;
    QString coverContentType(const QString &coverId) const { return m_coverTypes.value(coverId); }
    // GET requests of one cover so far, failed ones included.
    int coverRequests(const QString &coverId) const { return m_coverRequests.value(coverId); }

    // A ticket waiting for its upload and completion.
    struct Upload {
        QString cardId;
        QString ownerId;
        qint64 byteSize = 0;
        QString sha256;
        QString contentType;
        QString signature;
        std::optional<QByteArray> bytes; // none until the PUT arrived
    };
    QHash<QString, Upload> &uploads() { return m_uploads; }
    // Issues a ticket; the cover id.
    QString issueTicket(Upload upload);

    // Knobs.
    // Tickets carry `upload.headers` ({"content-type": <type>, "x-cover-ticket": <coverId>}).
    bool ticketHeaders = false;
    // Tickets carry an absolute upload URL instead of one relative to the root.
    bool absoluteUploadUrls = false;
    // Served in place of a stored cover (an empty body, a truncated file).
    QHash<QString, QByteArray> servedCovers;
    // The next `times` cover GETs answer `status` (-1: until cleared with 0).
    void failCoverDownloads(int times = -1, int status = 500)
    {
        m_coverFailures = times;
        m_coverFailureStatus = status;
    }
    // The status a cover GET fails with now, consuming one failure, or 0.
    int takeCoverFailure();
    void countCoverRequest(const QString &coverId) { ++m_coverRequests[coverId]; }

private:
    FakeService &m_service;
    QList<boost::json::object> m_cards;
    QHash<QString, QString> m_owners; // card id → account id
    QList<boost::json::object> m_templates;
    QHash<QString, QByteArray> m_covers;
    QHash<QString, QString> m_coverTypes;
    QHash<QString, int> m_coverRequests;
    QHash<QString, Upload> m_uploads;
    int m_coverFailures = 0;
    int m_coverFailureStatus = 500;
};

FakeCharacterCards &fakeCharacterCards(FakeService &service);
void installCharacterCardRoutes(FakeService &service);

// The development service's card library: three templates, and two cards of
// the demo account, one of them imported from an image card (a PNG cover
// carrying the card's `chara` and `ccv3` chunks, and its `cardMetadata`).
void seedDemoCharacterCards(FakeService &service, const QString &demoUserId);

// The demo image card: a small PNG with the card document as base64 JSON in
// a `chara` and a `ccv3` tEXt chunk, right before IEND, and that document.
QByteArray demoCharacterCardPng(const boost::json::object &document);
boost::json::object demoCharacterCardDocument();

} // namespace orvane::test
