#pragma once

class QQuickWindow;
class QString;

namespace orvane {

// Picks Qt Quick's software renderer on a Linux machine without a GPU render
// node (before the first window is made). A backend the user chose through
// Qt's variables is kept.
void chooseSceneGraphBackend();

// The scene graph API a window draws with: "software", "opengl", "vulkan", …
QString sceneGraphBackendName(const QQuickWindow &window);

} // namespace orvane
