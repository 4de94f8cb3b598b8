#pragma once

#include <QUrl>

class QQmlComponent;
class QQmlEngine;

namespace orvane {

// The component at `url` compiled once for `engine` and kept for the engine's
// life (the engine owns it; a later engine compiles its own). A component
// that fails to compile is warned about once and returned all the same, so
// that the caller's create() fails as it would with a fresh one. No engine:
// no component.
QQmlComponent *engineComponent(QQmlEngine *engine, const QUrl &url);

} // namespace orvane
