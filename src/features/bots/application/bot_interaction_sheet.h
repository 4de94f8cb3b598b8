#pragma once

// The form of the interaction sheet: which pending item it shows, what the
// person chose and typed, the answer it builds, and the idempotency key of an
// answer that may be sent again. The key of a failed answer is reused only
// for the same answer to the same item and only while the failure left the
// outcome open (no answer from the service); any answer of the service, a
// changed answer or a change of item gets a fresh key.

#include "core/providers/list_model.h"
#include "features/bots/domain/bot_interaction_models.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
}

namespace orvane::bots {

class BotInteractionListBase;

// Control, bidirectional and invisible characters of a text shown for a
// decision, made visible as "⟨U+XXXX⟩" (line breaks and tabs stay).
QString revealHiddenCharacters(const QString &text);

// "04:05" for 245 seconds; 0 once passed.
QString countdownText(qint64 secondsLeft);
enum class CountdownTone { calm, warning, danger };
CountdownTone countdownTone(qint64 secondsLeft);

// The answers of the form, as the service takes them.
boost::json::object approvalResponse(bool approve, bool allowSession, const QString &note);
boost::json::object planResponse(const QString &decision, const QString &note);
// selections: question id → chosen labels, both in the order first chosen.
boost::json::object questionResponse(const QList<QPair<QString, QStringList>> &selections, const QString &freeText);

class BotQuestionRow {
    Q_GADGET
    QML_VALUE_TYPE(botQuestionRow)
    Q_PROPERTY(QString questionId MEMBER questionId FINAL)
    Q_PROPERTY(QString header MEMBER header FINAL)
    Q_PROPERTY(QString question MEMBER question FINAL)
    Q_PROPERTY(QString detail MEMBER detail FINAL)
    Q_PROPERTY(bool multiSelect MEMBER multiSelect FINAL)
    Q_PROPERTY(QStringList optionLabels MEMBER optionLabels FINAL)
    Q_PROPERTY(QStringList optionDescriptions MEMBER optionDescriptions FINAL)
    Q_PROPERTY(QList<bool> optionChosen MEMBER optionChosen FINAL)

public:
    QString questionId, header, question, detail;
    bool multiSelect = false;
    QStringList optionLabels, optionDescriptions;
    QList<bool> optionChosen;
    bool operator==(const BotQuestionRow &) const = default;
};

class BotInteractionSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the interaction host")
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString interactionId READ interactionId NOTIFY itemChanged FINAL)
    Q_PROPERTY(Kind kind READ kind NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString botName READ botName NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString engine READ engine NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool commandCategory READ commandCategory NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString toolName READ toolName NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString cwd READ cwd NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString command READ command NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString filePath READ filePath NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString diffPreview READ diffPreview NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString planMarkdown READ planMarkdown NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool allowSessionOption READ allowSessionOption NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool allowFreeText READ allowFreeText NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool anyOptions READ anyOptions NOTIFY itemChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *questions READ questions CONSTANT FINAL)
    Q_PROPERTY(int position READ position NOTIFY positionChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY positionChanged FINAL)
    Q_PROPERTY(bool allowSession READ allowSession WRITE setAllowSession NOTIFY formChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY formChanged FINAL)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString approveLabel READ approveLabel NOTIFY formChanged FINAL)
    Q_PROPERTY(QString approveReleaseHint READ approveReleaseHint NOTIFY formChanged FINAL)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged FINAL)
    Q_PROPERTY(orvane::bots::BotInteractionSheetController::Tone countdownTone READ countdownToneValue NOTIFY
                   countdownChanged FINAL)

public:
    enum class Kind { approval, question, planReview, unknown };
    Q_ENUM(Kind)
    enum class Tone { calm, warning, danger };
    Q_ENUM(Tone)

    // list: the notifier whose items the sheet shows and through which it answers.
    BotInteractionSheetController(QObject *notifier, BotInteractionListBase *list, QString interactionId,
                                  QObject *parent = nullptr);
    ~BotInteractionSheetController() override;

    bool hasItem() const { return m_shown.has_value(); }
    QString interactionId() const { return m_shown ? m_shown->id : QString(); }
    Kind kind() const;
    QString kindLabel() const;
    QString botName() const { return m_shown ? m_shown->botName : QString(); }
    QString title() const { return m_shown ? m_shown->title : QString(); }
    QString engine() const { return m_shown ? m_shown->engine() : QString(); }
    QString categoryLabel() const;
    bool commandCategory() const;
    QString toolName() const { return m_shown ? m_shown->toolName() : QString(); }
    QString summary() const { return m_shown ? m_shown->summary() : QString(); }
    QString cwd() const;
    QString command() const;
    QString filePath() const;
    QString diffPreview() const;
    QString planMarkdown() const { return m_shown ? m_shown->planMarkdown() : QString(); }
    bool allowSessionOption() const { return m_shown && m_shown->allowSessionOption(); }
    bool allowFreeText() const { return m_shown && m_shown->allowFreeText(); }
    bool anyOptions() const;
    ListModelBase *questions() { return &m_questionRows; }
    int position() const { return m_index + 1; }
    int count() const { return int(m_items.size()); }
    bool allowSession() const { return m_allowSession; }
    void setAllowSession(bool on);
    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool submitting() const { return m_submitting; }
    QString error() const { return m_error; }
    QString approveLabel() const;
    QString approveReleaseHint() const;
    QString countdown() const;
    Tone countdownToneValue() const;
    qint64 secondsLeft() const;

    // The idempotency key the next identical answer would reuse (tests).
    std::optional<QString> pendingKey() const { return m_pendingKey; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void toggleOption(const QString &questionId, const QString &label);
    Q_INVOKABLE void decideApproval(bool approve);
    Q_INVOKABLE void decidePlan(const QString &decision);
    Q_INVOKABLE void submitQuestion();
    Q_INVOKABLE void copyText(const QString &text) const;
    Q_INVOKABLE bool isChosen(const QString &questionId, const QString &label) const;

signals:
    void itemChanged();
    void positionChanged();
    void formChanged();
    void submittingChanged();
    void errorChanged();
    void countdownChanged();
    // The sheet has nothing more to show and closes itself.
    void closeRequested();

private:
    void sync();
    void resetFormFor(const QString &id);
    void setError(const QString &error);
    void rebuildQuestionRows();
    void submit(boost::json::object response);
    QCoro::Task<> send(QString id, boost::json::object response, QString key, QString signature);
    void afterRemoval();
    // Closes the sheet when the list that had items is empty.
    void closeWhenNothingIsLeft();

    QPointer<QObject> m_notifier;
    BotInteractionListBase *m_list;
    QString m_currentId;
    QList<BotInteractionItem> m_items;
    std::optional<BotInteractionItem> m_shown;
    int m_index = 0;
    bool m_hadItems = false;
    bool m_closing = false;
    bool m_allowSession = false;
    bool m_submitting = false;
    QString m_error;
    QString m_note;
    std::optional<QString> m_pendingKey;
    std::optional<QString> m_pendingSignature;
    QList<QPair<QString, QStringList>> m_selections;
    KeyedListModel<BotQuestionRow> m_questionRows;
    std::unique_ptr<ClockTimer> m_tick;
};

} // namespace orvane::bots
