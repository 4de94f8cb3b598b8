/*
 * Lets a person answer pending interactions one at a time while the list behind them may change.
 * sync copies the list, finds the current item and publishes it; resetFormFor switches items and
 * clears the form first. The decision methods build a JSON answer, submit attaches an idempotency
 * key, and send awaits the list's reply, after which afterRemoval moves to the first remaining
 * item or asks to close. m_submitting blocks a second answer in the meantime, and m_closing keeps
 * closeRequested to a single emission.
 */
#include "features/bots/application/bot_interaction_sheet.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/json/json_write.h"
#include "core/networking/api_client.h"
#include "core/providers/notifier.h"
#include "core/time/clock.h"
#include "features/bots/application/bot_interactions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <boost/json.hpp>

namespace orvane::bots {

namespace {

// Line feed and tab leave first because the control range below would include them. A carriage
// return is not exempt and counts as hidden.
bool hiddenCharacter(char32_t c)
{
    if (c == U'\n' || c == U'\t')
        return false;
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true;
    // bidirectional embeddings, overrides, isolates and marks
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f || c == 0x061c)
        return true;
    // zero-width and other invisible format characters
    return (c >= 0x200b && c <= 0x200d) || c == 0x2060 || c == 0xfeff || c == 0x00ad || (c >= 0x2028 && c <= 0x2029);
}

boost::json::string str(const QString &text)
{
    return boost::json::string(text.toStdString());
}

} // namespace

QString revealHiddenCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Working on UCS-4 keeps a surrogate pair together as one code point. The hex is padded to
    // four digits: a carriage return becomes ⟨U+000D⟩, a right-to-left override ⟨U+202E⟩.
    for (const char32_t c : text.toUcs4()) {
        if (hiddenCharacter(c))
            out += QStringLiteral("⟨U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                   QStringLiteral("⟩");
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// Minutes do not roll over into hours: 3600 seconds give "60:00". The width of two is a minimum,
// so 6000 seconds give "100:00".
QString countdownText(qint64 secondsLeft)
{
    const qint64 s = std::max<qint64>(0, secondsLeft);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The limits belong to the more urgent side: 61 is calm, 60 and 21 are warning, 20 and below are
// danger.
CountdownTone countdownTone(qint64 secondsLeft)
{
    if (secondsLeft > 60)
        return CountdownTone::calm;
    if (secondsLeft > 20)
        return CountdownTone::warning;
    return CountdownTone::danger;
}

// A denial wins over allowSession: approve false with allowSession true still gives "deny". A note
// of spaces only is left out.
boost::json::object approvalResponse(bool approve, bool allowSession, const QString &note)
{
    boost::json::object o;
    o["decision"] = !approve ? "deny" : (allowSession ? "allow_session" : "allow_once");
    if (!note.trimmed().isEmpty())
        o["note"] = str(note.trimmed());
    return o;
}

boost::json::object planResponse(const QString &decision, const QString &note)
{
    boost::json::object o;
    o["decision"] = str(decision);
    if (!note.trimmed().isEmpty())
        o["note"] = str(note.trimmed());
    return o;
}

// Selections q1 → A, B and q2 → nothing with the text " ok " give answers holding only q1 with A
// and B, and freeText "ok". The answers key is present even when empty, which submitQuestion
// relies on.
boost::json::object questionResponse(const QList<QPair<QString, QStringList>> &selections, const QString &freeText)
{
    boost::json::object answers;
    for (const auto &[id, labels] : selections) {
        if (labels.isEmpty())
            continue;
        boost::json::array a;
        for (const QString &l : labels)
            a.emplace_back(str(l));
        answers[id.toStdString()] = std::move(a);
    }
    boost::json::object o;
    o["answers"] = std::move(answers);
    if (!freeText.trimmed().isEmpty())
        o["freeText"] = str(freeText.trimmed());
    return o;
}

// notifier and list are two views of one object. Only the guarded m_notifier can tell that it has
// been destroyed, so test it before using the raw m_list.
BotInteractionSheetController::BotInteractionSheetController(QObject *notifier, BotInteractionListBase *list,
                                                             QString interactionId, QObject *parent)
    : QObject(parent), m_notifier(notifier), m_list(list), m_currentId(std::move(interactionId)),
      m_questionRows([](const BotQuestionRow &r) { return r.questionId; },
                     {{"question", [](const BotQuestionRow &r) { return QVariant::fromValue(r); }}})
{
    if (auto *n = qobject_cast<NotifierObject *>(notifier))
        connect(n, &NotifierObject::changed, this, &BotInteractionSheetController::sync);
    // The tick only asks for a repaint. secondsLeft reads the clock anew each time, so a late tick
    // causes no drift.
    m_tick = Clock::instance().createTimer();
    m_tick->setSingleShot(false);
    m_tick->setCallback([this] { emit countdownChanged(); });
    m_tick->start(1000);
    sync();
}

// Defined here because the header only forward-declares ClockTimer, and destroying the unique_ptr
// needs the complete type.
BotInteractionSheetController::~BotInteractionSheetController() = default;

void BotInteractionSheetController::sync()
{
    if (!m_notifier)
        return;
    m_items = m_list->items();
    if (m_items.isEmpty()) {
        const bool had = m_shown.has_value();
        m_shown.reset();
        if (had)
            emit itemChanged();
        emit positionChanged();
        // A list that was empty from the start does not close the sheet. While an answer is under
        // way the decision is left to send, which checks the list once the reply is in.
        if (m_hadItems && !m_closing && !m_submitting) {
            m_closing = true;
            // Queued, so that the host does not drop the sheet in the middle of the list's change
            // signal.
            QMetaObject::invokeMethod(
                this, [this] { emit closeRequested(); }, Qt::QueuedConnection);
        }
        return;
    }
    m_hadItems = true;
    int index = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == m_currentId)
            index = i;
    }
    const std::optional<BotInteractionItem> before = m_shown;
    // The current item has gone. The first one is shown at once, but the form is reset in a queued
    // call, which checks again that this item is still first and not yet current, since the list
    // may change before it runs.
    if (index < 0) {
        index = 0;
        const QString first = m_items.first().id;
        QMetaObject::invokeMethod(
            this,
            [this, first] {
                if (!m_items.isEmpty() && m_items.first().id == first && m_currentId != first)
                    resetFormFor(first);
            },
            Qt::QueuedConnection);
    }
    m_index = index;
    m_shown = m_items[index];
    // The whole item is compared, not just its id, so changed content of the same interaction also
    // refreshes the view.
    if (before != m_shown) {
        rebuildQuestionRows();
        emit itemChanged();
        emit countdownChanged();
    }
    emit positionChanged();
}

// Drops everything tied to the previous answer, including its key, so that no choice or note
// carries over to another item.
void BotInteractionSheetController::resetFormFor(const QString &id)
{
    m_currentId = id;
    m_allowSession = false;
    const bool wasSubmitting = m_submitting;
    m_submitting = false;
    m_pendingKey.reset();
    m_pendingSignature.reset();
    m_note.clear();
    m_selections.clear();
    setError(QString());
    if (wasSubmitting)
        emit submittingChanged();
    emit formChanged();
    // Without a previous item, sync sees a difference and announces the item even if it is the
    // same one as before.
    m_shown.reset();
    sync();
    // On an empty list sync returns before touching the rows, so this call is what clears them.
    rebuildQuestionRows();
}

void BotInteractionSheetController::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

// Without an item the kind is unknown, so the decision methods, which test the kind first, also
// refuse when nothing is shown.
BotInteractionSheetController::Kind BotInteractionSheetController::kind() const
{
    if (!m_shown)
        return Kind::unknown;
    switch (m_shown->kind) {
    case BotInteractionKind::approval:
        return Kind::approval;
    case BotInteractionKind::question:
        return Kind::question;
    case BotInteractionKind::planReview:
        return Kind::planReview;
    case BotInteractionKind::unknown:
        break;
    }
    return Kind::unknown;
}

QString BotInteractionSheetController::kindLabel() const
{
    return m_shown ? interactionKindLabel(m_shown->kind) : QString();
}

QString BotInteractionSheetController::categoryLabel() const
{
    return m_shown ? approvalCategoryLabel(m_shown->category()) : QString();
}

bool BotInteractionSheetController::commandCategory() const
{
    return m_shown && m_shown->category() == BotApprovalCategory::command;
}

// This and the next three texts pass through revealHiddenCharacters, so a direction override in a
// path appears as a visible mark and does not reorder what the person is judging.
QString BotInteractionSheetController::cwd() const
{
    return m_shown ? revealHiddenCharacters(m_shown->cwd().value_or(QString())) : QString();
}

QString BotInteractionSheetController::command() const
{
    return m_shown ? revealHiddenCharacters(m_shown->command().value_or(QString())) : QString();
}

QString BotInteractionSheetController::filePath() const
{
    return m_shown ? revealHiddenCharacters(m_shown->filePath().value_or(QString())) : QString();
}

QString BotInteractionSheetController::diffPreview() const
{
    return m_shown ? revealHiddenCharacters(m_shown->diffPreview().value_or(QString())) : QString();
}

bool BotInteractionSheetController::anyOptions() const
{
    if (!m_shown)
        return false;
    for (const BotQuestionItem &q : m_shown->questions()) {
        if (!q.options.isEmpty())
            return true;
    }
    return false;
}

void BotInteractionSheetController::setAllowSession(bool on)
{
    if (m_submitting || m_allowSession == on)
        return;
    m_allowSession = on;
    emit formChanged();
}

// left counts UTF-16 units, so an emoji outside the basic plane uses two of the limit.
void BotInteractionSheetController::setNote(const QString &text)
{
    // The note of an approval holds 500 characters, the others 1000.
    const QString note = text.left(kind() == Kind::approval ? 500 : 1000);
    if (m_note == note)
        return;
    m_note = note;
    // Typing may resolve the complaint that nothing was chosen. For the other kinds the error
    // stays until the next answer or a change of item.
    if (kind() == Kind::question)
        setError(QString());
    emit formChanged();
}

// Uses the same condition as decideApproval, so the label matches the decision that will be sent.
QString BotInteractionSheetController::approveLabel() const
{
    return m_allowSession && allowSessionOption() ? QStringLiteral("本会话允许") : QStringLiteral("允许");
}

QString BotInteractionSheetController::approveReleaseHint() const
{
    return m_allowSession && allowSessionOption() ? QStringLiteral("松手本会话免审") : QStringLiteral("松手允许执行");
}

qint64 BotInteractionSheetController::secondsLeft() const
{
    if (!m_shown)
        return 0;
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    // The cast cuts towards zero, so 59.9 seconds left show as 59; a time already past is raised
    // to 0.
    const qint64 s = std::chrono::duration_cast<std::chrono::seconds>(m_shown->expiresAt - now).count();
    return std::max<qint64>(0, s);
}

QString BotInteractionSheetController::countdown() const
{
    return countdownText(secondsLeft());
}

BotInteractionSheetController::Tone BotInteractionSheetController::countdownToneValue() const
{
    switch (countdownTone(secondsLeft())) {
    case CountdownTone::calm:
        return Tone::calm;
    case CountdownTone::warning:
        return Tone::warning;
    case CountdownTone::danger:
        break;
    }
    return Tone::danger;
}

void BotInteractionSheetController::next()
{
    if (m_submitting || m_items.isEmpty())
        return;
    // Wraps around: at index 2 of 3 items, (2 + 1) % 3 is 0. With a single item it selects the
    // same one again, which clears the note and choices.
    resetFormFor(m_items[(m_index + 1) % m_items.size()].id);
}

void BotInteractionSheetController::toggleOption(const QString &questionId, const QString &label)
{
    if (m_submitting || !m_shown)
        return;
    bool multi = false;
    for (const BotQuestionItem &q : m_shown->questions()) {
        if (q.id == questionId)
            multi = q.multiSelect;
    }
    auto it = std::find_if(m_selections.begin(), m_selections.end(),
                           [&](const auto &entry) { return entry.first == questionId; });
    if (it == m_selections.end()) {
        m_selections.append({questionId, {}});
        // append may move the storage, so the iterator is taken afresh.
        it = m_selections.end() - 1;
    }
    QStringList &set = it->second;
    // With multiple choice a second tap removes the label, and the empty list that may remain is
    // skipped by questionResponse. With single choice a tap replaces the label, and tapping the
    // chosen one keeps it.
    if (multi) {
        if (set.contains(label))
            set.removeAll(label);
        else
            set.append(label);
    } else {
        set = QStringList{label};
    }
    setError(QString());
    rebuildQuestionRows();
}

void BotInteractionSheetController::rebuildQuestionRows()
{
    std::vector<BotQuestionRow> rows;
    if (m_shown && m_shown->kind == BotInteractionKind::question) {
        for (const BotQuestionItem &q : m_shown->questions()) {
            BotQuestionRow row{
                q.id, q.header.value_or(QString()), q.question, q.detail.value_or(QString()), q.multiSelect, {}, {},
                {}};
            QStringList chosen;
            for (const auto &entry : m_selections) {
                if (entry.first == q.id)
                    chosen = entry.second;
            }
            for (const BotQuestionOption &o : q.options) {
                row.optionLabels.append(o.label);
                row.optionDescriptions.append(o.description.value_or(QString()));
                // Options are matched by label, so two options of one question with the same label
                // are marked together.
                row.optionChosen.append(chosen.contains(o.label));
            }
            rows.push_back(std::move(row));
        }
    }
    m_questionRows.apply(std::move(rows));
}

void BotInteractionSheetController::decideApproval(bool approve)
{
    if (kind() != Kind::approval)
        return;
    // The switch counts only if the shown item offers the session option.
    submit(approvalResponse(approve, m_allowSession && allowSessionOption(), m_note));
}

void BotInteractionSheetController::decidePlan(const QString &decision)
{
    if (kind() != Kind::planReview)
        return;
    // The word arrives as free text from the interface, so anything but these three is dropped
    // without being sent.
    if (decision != QLatin1String("approve") && decision != QLatin1String("revise") &&
        decision != QLatin1String("abort"))
        return;
    submit(planResponse(decision, m_note));
}

void BotInteractionSheetController::submitQuestion()
{
    if (kind() != Kind::question || m_submitting)
        return;
    // Where free text is not allowed, a typed note is neither sent nor counted as an answer.
    const boost::json::object response = questionResponse(m_selections, allowFreeText() ? m_note : QString());
    if (response.at("answers").as_object().empty() && !response.contains("freeText")) {
        setError(QStringLiteral("请至少选择一个选项或填写回复内容"));
        return;
    }
    submit(response);
}

void BotInteractionSheetController::submit(boost::json::object response)
{
    if (m_submitting || !m_shown)
        return;
    const QString id = m_shown->id;
    // The signature joins the item and the exact answer. Repeating a denial after a network
    // failure gives the same signature and keeps the key, while editing the note changes it and
    // brings a new key.
    const QString signature = id + QLatin1Char(':') + QString::fromStdString(writeJson(response));
    if (!m_pendingKey || m_pendingSignature != signature)
        m_pendingKey = ApiClient::newIdempotencyKey();
    m_pendingSignature = signature;
    m_submitting = true;
    setError(QString());
    emit submittingChanged();
    spawnDetached(this, send(id, std::move(response), *m_pendingKey, signature), "answer a bot interaction");
}

// The parameters are taken by value because the coroutine goes on after submit has returned. The
// guarded pointers notice if the sheet or its list is destroyed during the wait.
QCoro::Task<> BotInteractionSheetController::send(QString id, boost::json::object response, QString key,
                                                  QString signature)
{
    QPointer<BotInteractionSheetController> self(this);
    BotInteractionListBase *list = m_list;
    QPointer<QObject> notifier = m_notifier;
    std::exception_ptr failure;
    try {
        if (!notifier)
            co_return;
        (void)co_await list->respond(id, response, key);
    } catch (...) {
        // The exception is only stored here, so the check below covers success and failure alike
        // before any member is touched.
        failure = std::current_exception();
    }
    // The list may have been disposed while the answer was under way (its
    // page closed): the sheet has nothing left to move on to.
    if (!self || !notifier)
        co_return;
    if (!failure) {
        self->m_pendingKey.reset();
        self->m_pendingSignature.reset();
        self->afterRemoval();
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        // A network failure leaves the outcome open: the same answer keeps its key.
        if (!e.isNetwork()) {
            self->m_pendingKey.reset();
            self->m_pendingSignature.reset();
        }
        // A final code ends the item for this sheet just as success does. The error goes to
        // ActionFeedback because moving on clears the form's own error.
        if (isFinalInteractionCode(e.code())) {
            ActionFeedback::reportError(failure);
            self->afterRemoval();
            co_return;
        }
        // The form is released with its choices and note intact, so the person can send the answer
        // again.
        self->m_submitting = false;
        emit self->submittingChanged();
        self->setError(e.userMessage());
    } catch (...) {
        // Exceptions of other types leave the key in place, so an unchanged answer repeats it.
        self->m_submitting = false;
        emit self->submittingChanged();
        self->setError(NetworkFailure::describe(failure));
    }
    // The list may have emptied while the answer was under way (the item
    // expired or was answered elsewhere): nothing is left to answer.
    self->closeWhenNothingIsLeft();
    (void)signature;
}

// Catches up on the close that sync skipped while m_submitting was set. It reads m_list directly,
// so the caller must first have made sure that the notifier still exists.
void BotInteractionSheetController::closeWhenNothingIsLeft()
{
    m_items = m_list->items();
    if (!m_items.isEmpty() || !m_hadItems || m_closing)
        return;
    m_closing = true;
    emit closeRequested();
}

void BotInteractionSheetController::afterRemoval()
{
    m_items = m_list->items();
    if (m_items.isEmpty()) {
        m_submitting = false;
        emit submittingChanged();
        if (!m_closing) {
            m_closing = true;
            emit closeRequested();
        }
        return;
    }
    // Also ends the submitting state, which the empty branch above has to do for itself.
    resetFormFor(m_items.first().id);
}

bool BotInteractionSheetController::isChosen(const QString &questionId, const QString &label) const
{
    for (const auto &entry : m_selections) {
        if (entry.first == questionId)
            return entry.second.contains(label);
    }
    return false;
}

void BotInteractionSheetController::copyText(const QString &text) const
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace orvane::bots
