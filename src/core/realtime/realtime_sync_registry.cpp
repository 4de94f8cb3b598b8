/*
 * Keeps named lists of callbacks through which other subsystems let the realtime controller
 * refresh their providers without it knowing them. Registering stores a callback under a fresh id
 * and hands back a handle whose destruction takes that id out again. Refreshes and reads of the
 * current space work on copies of these tables, so callbacks may register or unregister meanwhile.
 * What a callback throws is logged here and goes no further.
 */
#include "core/realtime/realtime_sync_registry.h"

#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"

namespace orvane {

RealtimeSyncRegistry &RealtimeSyncRegistry::instance()
{
    // Built on first use, so registrations made during static initialisation of other source files
    // find it ready.
    static RealtimeSyncRegistry registry;
    return registry;
}

RealtimeSyncRegistration RealtimeSyncRegistry::registerRefresh(const QString &target, Refresh refresh)
{
    const quint64 id = ++m_state->nextId;
    m_state->refreshers[target].emplace(id, std::move(refresh));
    // A handle may outlive its registry. Holding the state weakly makes a late release do nothing,
    // and keeps the handle from prolonging the state's life.
    std::weak_ptr<State> weak = m_state;
    return RealtimeSyncRegistration([weak, target, id] {
        if (auto state = weak.lock()) {
            auto it = state->refreshers.find(target);
            if (it != state->refreshers.end()) {
                it->second.erase(id);
                // The empty entry has to go as well, because hasTarget counts targets, not
                // callbacks.
                if (it->second.empty())
                    state->refreshers.erase(it);
            }
        }
    });
}

RealtimeSyncRegistration RealtimeSyncRegistry::registerCurrentOrvane(CurrentOrvane reader)
{
    const quint64 id = ++m_state->nextId;
    m_state->currentOrvane.emplace(id, std::move(reader));
    std::weak_ptr<State> weak = m_state;
    return RealtimeSyncRegistration([weak, id] {
        if (auto state = weak.lock())
            state->currentOrvane.erase(id);
    });
}

void RealtimeSyncRegistry::refresh(ProviderContainer &container, const QString &target,
                                   const std::optional<QString> &key) const
{
    const auto it = m_state->refreshers.find(target);
    if (it == m_state->refreshers.end())
        return;
    // Copied: a refresh may register or end registrations.
    const auto refreshers = it->second;
    for (const auto &[id, fn] : refreshers) {
        try {
            fn(container, key);
        } catch (...) {
            AppLogger::instance().warn(QStringLiteral("实时同步刷新失败：") + target,
                                       describeException(std::current_exception()));
        }
    }
}

std::optional<QString> RealtimeSyncRegistry::currentOrvaneId(ProviderContainer &container) const
{
    const auto readers = m_state->currentOrvane;
    // The newest registration answers alone: an empty result or an exception from it ends the
    // search, and older readers are not asked.
    for (auto it = readers.rbegin(); it != readers.rend(); ++it) {
        try {
            return it->second(container);
        } catch (...) {
            AppLogger::instance().warn(QStringLiteral("读取当前空间失败"), describeException(std::current_exception()));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool RealtimeSyncRegistry::hasTarget(const QString &target) const
{
    return m_state->refreshers.count(target) > 0;
}

} // namespace orvane
