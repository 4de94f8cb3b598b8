#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A page or layer of another module, compiled when it is first reached.
//
//   // in the header of the module that shows it:
//   class ShellPageComponent : public LazyComponent {
//       Q_OBJECT
//       QML_ELEMENT
//   public:
//       explicit ShellPageComponent(QObject *parent = nullptr)
//           : LazyComponent(QStringLiteral("qrc:/Orvane/App/GateShellPage.qml"), parent) {}
//   };
//
// is a QML element whose `component` is that file's component. A document that holds only the handle names none of the
// page's types, so the type loader reads neither the page nor the modules it
// imports until something reads `component`: a Loader's sourceComponent when
// it becomes the shown page, a push when it happens. The component is
// compiled once per engine and kept for the engine's life; its required
// properties are given as initial properties by whoever creates it (a
// navigator's push, OrvaneRoute's properties).
class LazyComponent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page's own handle derives from it")
    // Compiled on its first read; the same component on every later read.
    Q_PROPERTY(QQmlComponent *component READ component CONSTANT FINAL)

public:
    QQmlComponent *component();
    QUrl url() const { return m_url; }

protected:
    LazyComponent(const QString &url, QObject *parent);
    // For a handle that names its file by a property: the file, until the
    // component is first read.
    void setUrl(const QUrl &url);

private:
    QUrl m_url;
    QPointer<QQmlComponent> m_component;
};

} // namespace orvane
