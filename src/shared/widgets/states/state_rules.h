#pragma once

#include "shared/widgets/states/error_lines.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// An error as the error views and the error state show it.
class ErrorInfo {
    Q_GADGET
    QML_VALUE_TYPE(errorInfo)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString requestId MEMBER requestId)
    Q_PROPERTY(QString typeName MEMBER typeName)
    // "错误码 C · 追踪 R" (error view), empty without either.
    Q_PROPERTY(QString viewDetail MEMBER viewDetail)
    // "错误码 C（R）" or "异常类型 T" (error state).
    Q_PROPERTY(QString stateDetail MEMBER stateDetail)

public:
    QString message;
    QString code;
    QString requestId;
    QString typeName;
    QString viewDetail;
    QString stateDetail;

    static ErrorInfo of(std::exception_ptr error);
    static ErrorInfo fromLines(const ErrorLines &lines);
};

// Rules of the state blocks for QML: StateRules.badgeShowsText(" ").
class StateRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StateRules(QObject *parent = nullptr) : QObject(parent) {}
    // The badge shows its text when it is given, not "·" and not blank.
    Q_INVOKABLE static bool badgeShowsText(const QString &text);
    Q_INVOKABLE static bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }
    // The text without its leading and trailing white space.
    Q_INVOKABLE static QString trimmed(const QString &text) { return text.trimmed(); }
    // An error view's detail from a code and a request id (either may be empty).
    Q_INVOKABLE static QString viewDetail(const QString &code, const QString &requestId);
    // An ErrorInfo for an error thrown in QML (a JS Error or any value).
    Q_INVOKABLE static orvane::ErrorInfo fromScriptError(const QString &message, const QString &typeName);
};

} // namespace orvane
