#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace orvane {

// One client per application folder. Two processes on one HOME would write
// the same preference, session and cache files (and the same temporary names),
// so a second launch hands over to the first: it asks the running client to
// bring its window forward and exits.
//
// The first process holds a lock file in the application folder (a lock left
// by a process that died is taken over) and listens on a local socket whose
// name is derived from the folder; a later one finds the lock held, connects,
// says "raise" and leaves. A launch at the same moment as the first may find
// the lock taken before the first listens: it keeps trying for a few seconds.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        First,     // this process is the client; raiseRequested() follows later launches
        Forwarded, // another client runs and was asked to come forward: exit
        Failed,    // for a few seconds, neither the lock could be taken nor the other client reached: exit
    };

    explicit SingleInstance(QString appDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    Outcome acquire();

    // The socket name for a folder: a short hash, so that any HOME fits.
    static QString socketNameFor(const QString &appDirectory);

signals:
    void raiseRequested();

private:
    bool tryToBeFirst(const QString &name);
    static bool askToRaise(const QString &name);
    void onConnection();

    QString m_directory;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

// Removes the temporary files ("<name>.tmp") that writes killed halfway left
// in the application folder. Only while holding the single-instance lock:
// another client's write in flight would otherwise lose its file. Returns how
// many were removed.
int removeStaleTemporaryFiles(const QString &appDirectory);

} // namespace orvane
