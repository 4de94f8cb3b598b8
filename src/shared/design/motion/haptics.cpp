#include "shared/design/motion/haptics.h"

namespace orvane {
namespace {

std::function<void(Haptics::Kind)> &handler()
{
    static std::function<void(Haptics::Kind)> fn;
    return fn;
}

} // namespace

void Haptics::play(Kind kind)
{
    if (auto &fn = handler())
        fn(kind);
}

void Haptics::setHandler(std::function<void(Kind)> fn)
{
    handler() = std::move(fn);
}

} // namespace orvane
