/*
 * Runs the message search of one conversation and turns its hits into list rows. Typed text, the
 * search action and a sender choice all end in load(), which takes a new generation number and
 * starts fetch(). fetch() applies an answer only while its number is still the current one, then
 * present() rebuilds the rows from m_results. Clearing the text and disposal raise the number too,
 * so an answer that comes late changes nothing. build() has to run before setQuery() and
 * searchNow(), since it creates the timer they use.
 */
#include "features/chat/application/search/chat_search_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/time/orvane_time.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/search/chat_snippet.h"
#include "features/chat/data/chat_repository.h"

#include <QPointer>
#include <QSet>

namespace orvane::chat {

// Senders are told apart by id and the first copy met wins: messages from A, B and A again give A,
// B, with A's name as the first message had it.
QList<ChatUser> searchParticipants(const QList<ChatMessage> &messages)
{
    QList<ChatUser> out;
    QSet<QString> seen;
    for (const ChatMessage &m : messages) {
        if (m.kind == ChatMessageKind::system || !m.sender || m.sender->id.isEmpty())
            continue;
        if (seen.contains(m.sender->id))
            continue;
        seen.insert(m.sender->id);
        out.append(*m.sender);
    }
    return out;
}

// Rows are keyed by message id, and a delegate reads the whole row through the one role "hit".
ChatSearchController::ChatSearchController()
    : m_rows([](const ChatSearchRow &r) { return r.messageId; },
             {{"hit", [](const ChatSearchRow &r) { return QVariant::fromValue(r); }}})
{}

ChatSearchController::~ChatSearchController() = default;

quint64 ChatSearchController::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    m_userId = *ref.watch(sessionUserIdProvider);
    (void)ref.watch(chatRepositoryProvider);
    m_debounce = Clock::instance().createTimer();
    m_debounce->setSingleShot(true);
    // The timer's callback checks this pointer first, so it does nothing once the controller is
    // destroyed or unmounted.
    QPointer<ChatSearchController> self(this);
    m_debounce->setCallback([self] {
        if (self && self->mounted())
            self->load(false);
    });
    ref.onDispose([this] {
        if (m_debounce)
            m_debounce->stop();
        ++m_generation;
    });
    // The value is a constant; changes reach the page through the three signals instead.
    return 0;
}

void ChatSearchController::setParticipants(QList<ChatUser> participants)
{
    m_participants = std::move(participants);
    emit senderChanged();
}

void ChatSearchController::takeSendersFrom(ChatRoomController *room)
{
    // A room that is null or has no value yet leaves the present participants as they are.
    if (room && room->state().hasValue())
        setParticipants(searchParticipants(room->state().value().messages()));
}

QStringList ChatSearchController::senderChoices() const
{
    // Entry 0 stands for everyone, so participant i sits at i + 1; chooseSender() takes that 1 off
    // again.
    QStringList out{QStringLiteral("全部发送人")};
    for (const ChatUser &u : m_participants)
        out << (m_userId && u.id == *m_userId ? QStringLiteral("我（") + u.displayName + QStringLiteral("）")
                                              : u.displayName);
    return out;
}

// Each value is the position in senderChoices(), the number chooseSender() expects back.
QVariantList ChatSearchController::senderSheetItems() const
{
    QVariantList items;
    const QStringList choices = senderChoices();
    for (int i = 0; i < choices.size(); ++i)
        items << QVariantMap{{QStringLiteral("value"), i},
                             {QStringLiteral("label"), choices[i]},
                             {QStringLiteral("icon"), i == 0 ? QStringLiteral("group") : QStringLiteral("person")}};
    return items;
}

// Loading and failure count only while no hit is held, so fetching an older page keeps the results
// on screen.
ChatSearchController::View ChatSearchController::view() const
{
    if (m_text.trimmed().isEmpty())
        return View::Prompt;
    if (m_loading && m_results.isEmpty())
        return View::Loading;
    if (!m_failure.isEmpty() && m_results.isEmpty())
        return View::Failed;
    if (m_results.isEmpty())
        return View::NoMatch;
    return View::Results;
}

void ChatSearchController::setQuery(const QString &text)
{
    // The same text again emits nothing but still restarts the countdown below.
    if (text != m_text) {
        m_text = text;
        emit queryChanged();
        emit resultsChanged(); // the prompt follows the text at once
    }
    m_debounce->start(debounceMs);
}

void ChatSearchController::searchNow()
{
    // Without the stop, a countdown still running would repeat this search when it ends.
    m_debounce->stop();
    load(false);
}

void ChatSearchController::loadMore()
{
    load(true);
}

void ChatSearchController::chooseSender(int choice)
{
    // The upper bound is included because the choices have one entry more than the participants:
    // with 3 participants, 0 to 3 are valid.
    if (choice < 0 || choice > m_participants.size())
        return;
    if (choice == 0) {
        m_senderId.reset();
        m_senderLabel = QStringLiteral("全部发送人");
    } else {
        // Id and label are copied out, so a later setParticipants() does not undo the chosen
        // filter.
        const ChatUser &u = m_participants[choice - 1];
        m_senderId = u.id;
        m_senderLabel = m_userId && u.id == *m_userId ? QStringLiteral("我") : u.displayName;
    }
    emit senderChanged();
    load(false);
}

QString ChatSearchController::messageIdAt(int row) const
{
    return row >= 0 && row < m_results.size() ? m_results[row].id : QString();
}

void ChatSearchController::load(bool append)
{
    const QString query = m_text.trimmed();
    if (query.isEmpty()) {
        // A search still under way must not fill the list after the field was emptied; the new
        // number makes fetch() drop its answer.
        ++m_generation;
        m_results.clear();
        m_hasMore = false;
        m_loading = m_loadingMore = false;
        m_failure.clear();
        present();
        return;
    }
    // An older page is not asked for while another load runs. A new search does not wait: its
    // higher number overrides the running one.
    if (append && (m_loading || m_loadingMore))
        return;
    const quint64 generation = ++m_generation;
    // Stays empty for a new search. For an older page, hits with seq 40, 0 and 37 give 37; the 0
    // is skipped.
    std::optional<qint64> before;
    if (append) {
        m_loadingMore = true;
        // The oldest hit held is the cursor, whichever order the pages come in.
        for (const ChatMessage &m : m_results)
            if (m.seq > 0 && (!before || m.seq < *before))
                before = m.seq;
    } else {
        m_loading = true;
        m_failure.clear();
        // With the old hits gone, view() reports Loading rather than the previous results.
        m_results.clear();
        m_hasMore = false;
    }
    // Called before the request starts, so the page sees the loading flags while it runs.
    present();
    spawnDetached(this, fetch(generation, append, query, m_senderId, before), "search messages");
}

// The parameters are taken by value because the coroutine outlives load(), whose local query would
// be gone after the first suspension.
QCoro::Task<> ChatSearchController::fetch(quint64 generation, bool append, QString query,
                                          std::optional<QString> senderId, std::optional<qint64> before)
{
    QPointer<ChatSearchController> self(this);
    const auto repository = ref().read(chatRepositoryProvider);
    try {
        // During this wait the controller may be destroyed, unmounted or given a newer search, so
        // the check comes before any member is touched, and through self.
        MessagePage page = co_await repository->searchMessages(m_conversationId, query, senderId, before);
        if (!self || !self->mounted() || self->m_generation != generation)
            co_return;
        if (append) {
            // Ids are added as hits are appended, so a repeat inside the page is dropped as well:
            // with 7 held, a page of 7, 8, 8 adds one 8.
            QSet<QString> held;
            for (const ChatMessage &m : self->m_results)
                held.insert(m.id);
            for (ChatMessage &m : page.items) {
                if (!held.contains(m.id)) {
                    held.insert(m.id);
                    self->m_results.append(std::move(m));
                }
            }
        } else {
            self->m_results = std::move(page.items);
        }
        self->m_hasMore = page.hasMore;
        // Stored together with the hits, because m_text may already have moved on and the
        // highlight must match what was searched.
        self->m_resultQuery = query;
        // Both flags fall together: a new search may have overtaken an older page whose own answer
        // is dropped and so never clears its flag.
        self->m_loading = self->m_loadingMore = false;
        self->present();
    } catch (const ApiException &) {
        if (!self || !self->mounted() || self->m_generation != generation)
            co_return;
        self->m_loading = self->m_loadingMore = false;
        // A failed older page is reported as feedback and the hits stay; a failed new search is
        // kept in m_failure, which view() turns into Failed.
        if (append)
            ActionFeedback::reportError(std::current_exception());
        else {
            self->m_failure = ActionFeedback::userMessage(std::current_exception());
            self->m_failureInfo = ErrorInfo::of(std::current_exception());
        }
        self->present();
    }
}

void ChatSearchController::present()
{
    const QString &query = m_resultQuery;
    std::vector<ChatSearchRow> rows;
    rows.reserve(std::size_t(m_results.size()));
    for (const ChatMessage &m : m_results) {
        ChatSearchRow row;
        row.messageId = m.id;
        if (m.sender) {
            // Only the name is replaced for the signed-in user; the avatar still gets the display
            // name.
            row.senderName = m_userId && m.sender->id == *m_userId ? QStringLiteral("我") : m.sender->displayName;
            row.avatarName = m.sender->displayName;
            row.avatarPreset = m.sender->avatarPreset.value_or(QString());
        } else {
            row.avatarName = QStringLiteral("?");
        }
        row.time = OrvaneTime::precise(m.createdAt);
        const ChatSnippet s = snippetOf(snippetSource(m), query);
        row.before = s.before;
        row.match = s.match;
        row.after = s.after;
        rows.push_back(std::move(row));
    }
    // The model changes before the signal, so a slot that reads the count or the view finds rows
    // that agree with it.
    m_rows.apply(std::move(rows));
    emit resultsChanged();
}

} // namespace orvane::chat
