#pragma once

#include "core/providers/provider.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::orvanes {

namespace detail {
QCoro::Task<std::optional<QString>> buildClientVersionLabel(Ref ref);
} // namespace detail

// The client's version label as the about page and the hub show it, read once
// while a page shows it. None when the platform cannot tell: no retry and no
// error text, the row stays without a value.
inline const FutureProvider<std::optional<QString>> clientVersionLabelProvider{
    QStringLiteral("clientVersionLabel"), &detail::buildClientVersionLabel, AutoDispose::Yes};

// The label out of the provider's value: empty while it loads, failed or unknown.
QString clientVersionLabelOf(const AsyncValue<std::optional<QString>> &value);

} // namespace orvane::orvanes
