#include "shared/design/scene_graph_backend.h"

#include "core/logging/app_logger.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

namespace orvane {

// Without a GPU render node, OpenGL would be emulated on the CPU (Mesa's
// llvmpipe: tens of MiB of LLVM and a thread per core) only to draw flat 2D
// scenes; Qt Quick's own software renderer draws them with less memory and
// time.
void chooseSceneGraphBackend()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const QStringList nodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    if (!nodes.isEmpty())
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    AppLogger::instance().info(QStringLiteral("未发现图形加速设备，使用软件渲染"));
#endif
}

QString sceneGraphBackendName(const QQuickWindow &window)
{
    const QSGRendererInterface *renderer = window.rendererInterface();
    switch (renderer ? renderer->graphicsApi() : QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::Software:
        return QStringLiteral("software");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("opengl");
    case QSGRendererInterface::Vulkan:
        return QStringLiteral("vulkan");
    case QSGRendererInterface::OpenVG:
        return QStringLiteral("openvg");
    case QSGRendererInterface::Direct3D11:
        return QStringLiteral("direct3d11");
    case QSGRendererInterface::Metal:
        return QStringLiteral("metal");
    case QSGRendererInterface::Null:
        return QStringLiteral("null");
    default:
        return QStringLiteral("unknown");
    }
}

bool drawsWithSoftwareRenderer(const QQuickWindow *window)
{
    const QSGRendererInterface *renderer = window ? window->rendererInterface() : nullptr;
    return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace orvane
