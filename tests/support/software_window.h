#pragma once

// A shown window drawn by Qt Quick's software renderer, white behind its
// items: for tests that compare what painted items put on the screen.

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <memory>

namespace orvane::test {

inline std::unique_ptr<QQuickWindow> showSoftwareWindow(QSize size = QSize(420, 300))
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::white);
    window->resize(size);
    window->show();
    return window;
}

} // namespace orvane::test
