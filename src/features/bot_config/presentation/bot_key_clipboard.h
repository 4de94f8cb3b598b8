#pragma once

// What the paste button beside an API key field reads: the clipboard's plain
// text, trimmed. An empty clipboard is reported in the error tone and gives
// the empty text, so the field keeps what it had.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::botconfig {

class BotKeyClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString pasteText() const;
};

} // namespace orvane::botconfig
