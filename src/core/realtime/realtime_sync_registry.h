#pragma once

#include "core/providers/provider_container.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// The providers of other subsystems that the realtime sync controller
// refreshes, by name. A subsystem joins when it arrives, next to its
// provider definitions, so nothing here is rewired:
//
//   inline const RealtimeSyncRegistration orvaneListSync =
//       RealtimeSyncRegistry::instance().registerProvider(RealtimeSyncTarget::orvaneList, orvaneListProvider);
//   inline const RealtimeSyncRegistration orvaneDetailSync =
//       RealtimeSyncRegistry::instance().registerFamily(RealtimeSyncTarget::orvaneDetail, orvaneDetailProvider);
//   inline const RealtimeSyncRegistration currentOrvaneSync =
//       RealtimeSyncRegistry::instance().registerCurrentOrvane([](ProviderContainer &c) { ... the space id ... });
//
// Keep such registrations in a header that the subsystem's code includes (an
// inline variable), not alone in a .cpp of a static library, where the linker
// may drop them. A target without registrations is refreshed by nobody (its
// subsystem is not built yet). Several registrations of one target all run.
namespace RealtimeSyncTarget {
// Spaces and their blueprints.
inline const QString orvaneList = QStringLiteral("orvaneList");
inline const QString orvaneDetail = QStringLiteral("orvaneDetail"); // family keyed by space id
inline const QString myJoinRequests = QStringLiteral("myJoinRequests");
inline const QString blueprintList = QStringLiteral("blueprintList");     // family keyed by space id
inline const QString blueprintDetail = QStringLiteral("blueprintDetail"); // family
inline const QString blueprintFavorites = QStringLiteral("blueprintFavorites");
// Tasks.
inline const QString taskList = QStringLiteral("taskList");         // family
inline const QString taskDetail = QStringLiteral("taskDetail");     // family
inline const QString taskOverview = QStringLiteral("taskOverview"); // family
inline const QString timeline = QStringLiteral("timeline");         // family
// Local hosts.
inline const QString localHosts = QStringLiteral("localHosts");
// Notifications.
inline const QString notifications = QStringLiteral("notifications");
inline const QString unreadCount = QStringLiteral("unreadCount");
} // namespace RealtimeSyncTarget

// Ends a registration when destroyed (or released). Registrations made at
// static initialisation simply live for the whole process.
class RealtimeSyncRegistration {
public:
    RealtimeSyncRegistration() = default;
    explicit RealtimeSyncRegistration(std::function<void()> remove) : m_remove(std::move(remove)) {}
    RealtimeSyncRegistration(RealtimeSyncRegistration &&other) noexcept : m_remove(std::exchange(other.m_remove, {})) {}
    RealtimeSyncRegistration &operator=(RealtimeSyncRegistration &&other) noexcept
    {
        if (this != &other) {
            release();
            m_remove = std::exchange(other.m_remove, {});
        }
        return *this;
    }
    RealtimeSyncRegistration(const RealtimeSyncRegistration &) = delete;
    RealtimeSyncRegistration &operator=(const RealtimeSyncRegistration &) = delete;
    ~RealtimeSyncRegistration() { release(); }

    void release()
    {
        if (auto fn = std::exchange(m_remove, {}))
            fn();
    }

private:
    std::function<void()> m_remove;
};

class RealtimeSyncRegistry {
public:
    // key: one member of a family (a space id), or none for the whole provider or family.
    using Refresh = std::function<void(ProviderContainer &, const std::optional<QString> &key)>;
    using CurrentOrvane = std::function<std::optional<QString>(ProviderContainer &)>;

    // The process-wide registry.
    static RealtimeSyncRegistry &instance();

    RealtimeSyncRegistry() : m_state(std::make_shared<State>()) {}
    RealtimeSyncRegistry(const RealtimeSyncRegistry &) = delete;
    RealtimeSyncRegistry &operator=(const RealtimeSyncRegistry &) = delete;

    [[nodiscard]] RealtimeSyncRegistration registerRefresh(const QString &target, Refresh refresh);

    // An unkeyed provider: invalidated whole, whatever key is asked for.
    template <typename P>
    [[nodiscard]] RealtimeSyncRegistration registerProvider(const QString &target, const P &provider)
    {
        return registerRefresh(target, [&provider](ProviderContainer &container, const std::optional<QString> &) {
            container.invalidate(provider);
        });
    }

    // A family keyed by QString: one member for a key, every live member without one.
    template <typename F> [[nodiscard]] RealtimeSyncRegistration registerFamily(const QString &target, const F &family)
    {
        return registerRefresh(target, [&family](ProviderContainer &container, const std::optional<QString> &key) {
            if (key)
                container.invalidate(family(*key));
            else
                container.invalidate(family);
        });
    }

    // Who tells the current space's id (currentOrvaneProvider of the spaces feature).
    [[nodiscard]] RealtimeSyncRegistration registerCurrentOrvane(CurrentOrvane reader);

    // Runs every registration of the target; failures of one do not stop the others.
    void refresh(ProviderContainer &container, const QString &target, const std::optional<QString> &key = {}) const;
    // The current space's id, or none (also when nobody tells it).
    std::optional<QString> currentOrvaneId(ProviderContainer &container) const;
    bool hasTarget(const QString &target) const;

private:
    struct State {
        std::map<QString, std::map<quint64, Refresh>> refreshers;
        std::map<quint64, CurrentOrvane> currentOrvane;
        quint64 nextId = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace orvane
