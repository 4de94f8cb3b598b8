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

// Whether the window draws through Qt Quick's software renderer (false for no
// window, or one whose scene graph is not set up yet).
bool drawsWithSoftwareRenderer(const QQuickWindow *window);

} // namespace orvane
