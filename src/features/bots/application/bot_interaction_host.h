#pragma once

// The app-wide host of bot interactions: it opens the interaction sheet by
// itself once for each interaction it has not seen (after the frame and
// 260 ms, for the oldest new one, only while its own sheet is closed), and
// shows a pending pill while interactions wait, its sheet is closed and the
// open room does not hold every pending item.

#include "core/providers/observable.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bots/application/bot_interaction_sheet.h"
#include "features/bots/application/bot_interactions.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {
class ClockTimer;
}

namespace orvane::bots {

static constexpr int autoOpenDelayMs = 260;

struct AutoPromptDecision {
    QStringList newlyPrompted;   // every id not seen before, in list order
    std::optional<QString> open; // the oldest of them, when the sheet is closed
};
AutoPromptDecision decideAutoPrompt(const QList<BotInteractionItem> &pending, const QSet<QString> &prompted,
                                    bool sheetOpen);
bool pendingPillVisible(const QList<BotInteractionItem> &pending, bool sheetOpen,
                        const std::optional<QString> &activeConversationId);
// "待确认（2）· Scout：Run tests"
QString pendingPillText(const QList<BotInteractionItem> &pending);

// Where the host learns which room is open; the chat feature connects its
// own value here at registration.
Observable<std::optional<QString>> *&botHostActiveConversation();

class GlobalBotInteractionHostController : public ORVANE_NOTIFIER(bool) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through GlobalBotInteractionHostHandle")
    Q_PROPERTY(bool pillVisible READ pillVisible NOTIFY pillChanged FINAL)
    Q_PROPERTY(QString pillText READ pillText NOTIFY pillChanged FINAL)
    Q_PROPERTY(bool pillApproval READ pillApproval NOTIFY pillChanged FINAL)
    Q_PROPERTY(orvane::bots::BotInteractionSheetController *sheet READ sheet NOTIFY sheetChanged FINAL)

public:
    ~GlobalBotInteractionHostController() override;
    bool build(Ref &ref) override;

    bool pillVisible() const;
    QString pillText() const;
    bool pillApproval() const;
    BotInteractionSheetController *sheet() const { return m_sheet; }
    bool sheetOpen() const { return m_sheet != nullptr; }
    static QSet<QString> &promptedIds();

    // Tapping the pill: the sheet for the oldest item.
    Q_INVOKABLE void openPill();
    // The sheet closed (minimised, barrier, or by itself).
    Q_INVOKABLE void sheetClosed();
    void openSheet(const QString &interactionId);
    // A room's pending banner: the sheet over its space's requests, at this
    // one; nothing while a sheet is open.
    Q_INVOKABLE void openSpaceSheet(const QString &orvaneId, const QString &interactionId);

signals:
    void pillChanged();
    void sheetChanged();
    void selectionTick();

private:
    void onPending();

    QPointer<GlobalBotInteractionsNotifier> m_pending;
    QPointer<BotInteractionSheetController> m_sheet;
    std::unique_ptr<ClockTimer> m_autoOpen;
    int m_activeListener = 0;
    std::optional<QString> m_activeConversation;
};

inline const NotifierProvider<GlobalBotInteractionHostController> globalBotInteractionHostProvider{
    "globalBotInteractionHost"};
ORVANE_PROVIDER_HANDLE(GlobalBotInteractionHostHandle, orvane::bots::GlobalBotInteractionHostController,
                       globalBotInteractionHostProvider)

} // namespace orvane::bots
