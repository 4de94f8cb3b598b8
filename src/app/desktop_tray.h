#pragma once

// The native side of the desktop tray channel: this machine's id, the
// keep-alive icon that shows a running local host in the desktop's tray
// (where it has one), and the quit path that lets the client stop the host
// daemon before the app goes. A folder dialog is not served here, so the
// client opens the portal's.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class DesktopTray : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the app's one tray")
    Q_PROPERTY(bool keepAlive READ keepAlive NOTIFY keepAliveChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY hostChanged FINAL)
    Q_PROPERTY(int runningBots READ runningBots NOTIFY hostChanged FINAL)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY hostChanged FINAL)
public:
    // Serves the channel while it lives.
    explicit DesktopTray(QObject *parent = nullptr);
    ~DesktopTray() override;

    bool keepAlive() const { return m_keepAlive; }
    bool online() const { return m_online; }
    int runningBots() const { return m_runningBots; }
    // "岚驿 · 本机引擎在线 · 运行中 <n> 只 Bot", or "… 本机引擎未连接".
    QString tooltip() const;

    // The way out: asks the client to let go (it stops the host daemon),
    // then says readyToQuit once it answered, or after `patienceMs`.
    void quitWhenReady(int patienceMs = 10000);

    // What the client last reported.
    void show(bool keepAlive, bool online, int runningBots);

signals:
    // Whether the icon is shown.
    void keepAliveChanged();
    // What it says: connected, and how many bots run.
    void hostChanged();
    // Quitting has begun (the window may close).
    void quitting();
    // The client let go: the application may quit now.
    void readyToQuit();

private:
    bool m_keepAlive = false;
    bool m_online = false;
    int m_runningBots = 0;
    bool m_quitting = false;
};

} // namespace orvane
