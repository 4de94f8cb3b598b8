#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::test {

// Points HOME at a fresh temporary folder for the life of the object and
// restores the previous value afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    // The application folder under this HOME.
    QString appDir() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// A fixture whose every test runs with its own temporary HOME.
class TempHomeTest : public ::testing::Test {
protected:
    TempHome home;
};

// Whole-file helpers for assertions.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &content);
// Permission bits (e.g. 0600) of a path, or -1 when it does not exist.
int fileMode(const QString &path);

} // namespace orvane::test
