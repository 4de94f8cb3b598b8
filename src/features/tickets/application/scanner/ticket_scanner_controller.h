#pragma once

// 扫描任务票: the camera page that reads a ticket's QR code and closes with
// its task id (lower case). A frame's codes are read in order and the first
// ticket code wins; a frame without one turns the page to its warning look,
// which stays until the page closes.

#include "shared/widgets/qr_scanner/qr_scanner.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::tickets {

// The ticket id the codes of one frame carry: the first code whose raw text is
// a ticket code (an absent text counts as none), or nothing.
std::optional<QString> ticketIdOf(const QrCapture &capture);

class TicketScannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page: its route is the one closed with the id.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool handled READ handled NOTIFY handledChanged FINAL)
    Q_PROPERTY(bool invalid READ invalid NOTIFY invalidChanged FINAL)
    Q_PROPERTY(QString hintText READ hintText NOTIFY invalidChanged FINAL)
    Q_PROPERTY(QString hintIcon READ hintIcon NOTIFY invalidChanged FINAL)

public:
    explicit TicketScannerController(QObject *parent = nullptr) : QObject(parent) {}

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    // A ticket code was accepted and the page is closing.
    bool handled() const { return m_handled; }
    // A code that is not a ticket code was seen.
    bool invalid() const { return m_invalid; }
    QString hintText() const;
    QString hintIcon() const { return m_invalid ? QStringLiteral("error-outline") : QStringLiteral("scan"); }

    // The codes of one camera frame. Ignored once a code was accepted and
    // while the page is gone or covered by another route.
    Q_INVOKABLE void detect(const orvane::QrCapture &capture);
    // The back button: the page leaves (with no id) when its route may be popped.
    Q_INVOKABLE void back();

signals:
    void viewChanged();
    void handledChanged();
    void invalidChanged();

private:
    bool onTopRoute() const;

    QPointer<QQuickItem> m_view;
    bool m_handled = false;
    bool m_invalid = false;
};

} // namespace orvane::tickets
