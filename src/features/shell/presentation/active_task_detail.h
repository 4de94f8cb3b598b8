#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace orvane::shell {

// The id of the task whose detail page is open ("" when none is). Each
// shown detail page enters with its id and leaves when it goes; with several
// open, the one entered last counts, and the earlier one counts again once
// the later has left.
class ActiveTaskDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString activeTaskDetailId READ activeTaskDetailId NOTIFY activeTaskDetailIdChanged FINAL)

public:
    static ActiveTaskDetail *instance();
    static ActiveTaskDetail *create(QQmlEngine *, QJSEngine *);

    QString activeTaskDetailId() const;

    // Returns the token to leave with.
    Q_INVOKABLE int enter(const QString &taskId);
    // Leaving twice, or with an unknown token, does nothing.
    Q_INVOKABLE void leave(int token);

signals:
    void activeTaskDetailIdChanged();

private:
    explicit ActiveTaskDetail(QObject *parent = nullptr) : QObject(parent) {}
    void update(const QString &before);

    struct Entry {
        int token;
        QString taskId;
    };
    std::vector<Entry> m_entries;
    int m_nextToken = 1;
};

} // namespace orvane::shell
