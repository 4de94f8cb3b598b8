#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "features/presence/api/presence_registration.h"
#include "features/presence/domain/user_presence.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
class ProviderRegistry;
} // namespace orvane

namespace orvane::presence {

class PresenceRepository;

// Who is online, for the signed-in user: views ask for recent values
// (`ensure`), which are gathered for 220 ms and fetched in chunks of 200 ids,
// one chunk after another; realtime pushes replace entries as they come. A
// value fetched or pushed less than 45 s ago is not asked again. Entries are
// kept one per user and replaced in place; a change tells `entryChanged` for
// that user only. The state is a revision that grows with every change.
class PresenceController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PresenceHandle")

public:
    static constexpr qint64 debounceMs = 220;
    static constexpr qint64 freshUs = 45'000'000;
    static constexpr int chunkSize = 200;

    PresenceController();
    ~PresenceController() override;

    quint64 build(Ref &ref) override;

    // Asks for a recent presence of each id; results arrive later.
    Q_INVOKABLE void ensure(const QStringList &userIds);
    void ensureOne(const QString &userId) { ensure(QStringList{userId}); }

    std::optional<UserPresence> entry(const QString &userId) const;
    qsizetype size() const { return m_entries.size(); }

    // A pushed change (the realtime channel's presence events).
    void applyPush(const QString &userId, bool online, bool hidden, std::optional<Instant> lastSeenAt);

signals:
    void entryChanged(const QString &userId);

private:
    QCoro::Task<> runBatch();
    void refreshKnown();
    void put(const UserPresence &presence);

    std::shared_ptr<PresenceRepository> m_repository;
    QHash<QString, UserPresence> m_entries;
    QHash<QString, Instant> m_fetchedAt;
    QStringList m_pending;
    QSet<QString> m_pendingSet;
    QSet<QString> m_inFlight;
    std::unique_ptr<ClockTimer> m_debounce;
    std::vector<EventSubscription> m_subscriptions;
    quint64 m_revision = 0;
    bool m_disposed = false;
};

inline const NotifierProvider<PresenceController> presenceProvider{QStringLiteral("presence")};
ORVANE_PROVIDER_HANDLE(PresenceHandle, orvane::presence::PresenceController, presenceProvider)

} // namespace orvane::presence
