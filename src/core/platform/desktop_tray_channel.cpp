#include "core/platform/desktop_tray_channel.h"

#include <memory>

namespace orvane::desktoptray {

namespace {

// Shared, so that a call under way keeps the handler it started with.
std::shared_ptr<MethodHandler> &clientHandler()
{
    static std::shared_ptr<MethodHandler> handler;
    return handler;
}

} // namespace

void setClientHandler(MethodHandler handler)
{
    clientHandler() = std::make_shared<MethodHandler>(std::move(handler));
}

void clearClientHandler()
{
    clientHandler().reset();
}

bool hasClientHandler()
{
    return clientHandler() != nullptr;
}

QCoro::Task<QVariant> callClient(QString method, QVariantMap args)
{
    const std::shared_ptr<MethodHandler> handler = clientHandler();
    if (!handler)
        co_return QVariant();
    co_return co_await (*handler)(std::move(method), std::move(args));
}

} // namespace orvane::desktoptray
