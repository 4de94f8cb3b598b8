#include "support/temp_home.h"

#include "core/storage/ui_prefs.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace orvane::test {

TempHome::TempHome()
{
    m_hadPrevious = qEnvironmentVariableIsSet("HOME");
    m_previous = qgetenv("HOME");
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary HOME";
    qputenv("HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    // Preference writes land in the background: let them reach this HOME
    // before it goes, or the writer would make its folders again.
    orvane::UiPrefs::flush();
    if (m_hadPrevious)
        qputenv("HOME", m_previous);
    else
        qunsetenv("HOME");
}

QString TempHome::appDir() const
{
    return m_dir.path() + QStringLiteral("/Library/Application Support/orvane_client");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(content);
}

int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace orvane::test
