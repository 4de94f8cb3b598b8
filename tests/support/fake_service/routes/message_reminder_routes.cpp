// The reminders made from chat messages: POST /reminders answers the created
// reminder with its chat source, as the quick reminder sheet reads it.

#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QDateTime>
#include <QUuid>

namespace orvane::test {

using namespace routes;

// The handler keeps no copy of the reminder: it builds one from the request, answers it and
// forgets it. A test cannot count on finding it again by its id.
void installMessageReminderRoutes(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/reminders"), [s](const FakeRequest &r) {
        // Called for the sign-in check only; the account does not appear in the answer.
        s->requireUser(r);
        const Body body(*s, r);
        const QString title = body.text("title");
        // Only the test trims; the answer repeats the title as it was sent, outer spaces included.
        if (title.trimmed().isEmpty())
            throw invalid(*s, "title", "must not be blank");
        // The time is optional, but one that is given must parse. The parsed value is dropped: the
        // original text is answered as both remindAt and nextFireAt, and both are null without it.
        const std::optional<QString> remindAt = body.optionalText("remindAt");
        if (remindAt && !QDateTime::fromString(*remindAt, Qt::ISODateWithMs).isValid())
            throw invalid(*s, "remindAt", "must be an ISO-8601 time");
        // Only both ids together make the source a CHAT_MESSAGE. With one of them the type is
        // STANDALONE, yet that id is still answered.
        const std::optional<QString> conversationId = body.optionalText("sourceConversationId");
        const std::optional<QString> messageId = body.optionalText("sourceMessageId");
        // Read once, so createdAt and updatedAt are equal on a new reminder.
        const QString now = isoUtc(Clock::instance().now());
        boost::json::object reminder{
            {"id", u8(QUuid::createUuid().toString(QUuid::WithoutBraces))},
            {"listId", nullptr},
            {"title", u8(title)},
            {"notes", nullptr},
            {"status", "PENDING"},
            {"priority", body.has("priority") ? u8(body.text("priority")) : "NONE"},
            {"flagged", false},
            {"remindAt", remindAt ? boost::json::value(u8(*remindAt)) : boost::json::value(nullptr)},
            {"nextFireAt", remindAt ? boost::json::value(u8(*remindAt)) : boost::json::value(nullptr)},
            {"repeatRule", "NONE"},
            {"sourceType", conversationId && messageId ? "CHAT_MESSAGE" : "STANDALONE"},
            {"sourceConversationId", conversationId ? boost::json::value(u8(*conversationId)) : nullptr},
            {"sourceMessageId", messageId ? boost::json::value(u8(*messageId)) : nullptr},
            {"createdAt", u8(now)},
            {"updatedAt", u8(now)}};
        return s->ok(reminder, 201);
    });
}

} // namespace orvane::test
