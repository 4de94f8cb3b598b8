#pragma once

// A provider defined in a header that only one file of a static library includes.
#include "core/providers/provider.h"

namespace orvane::header_lib {

struct Greeting {
    QString text;
};
inline const Provider<Greeting> greetingProvider{"headerLib.greeting", [](Ref &) { return Greeting{"你好"}; }};

void registerHeaderLibProviders(ProviderRegistry &registry);

} // namespace orvane::header_lib
