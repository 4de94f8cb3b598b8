#pragma once

// Runs tests/features/character_cards/domain/card_png_tool.py with the
// system's Python (which has PIL): fixtures written at test time, and PIL's
// reading of a written file.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace orvane::test::cardpng {

// The tool's standard output; fails the test when it does not end well.
inline QByteArray run(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(ORVANE_CARD_PNG_TOOL)} + arguments);
    const bool finished = tool.waitForFinished(60000);
    EXPECT_TRUE(finished) << "card_png_tool.py " << arguments.join(' ').toStdString();
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

inline QJsonObject inspect(const QString &path)
{
    return QJsonDocument::fromJson(run({QStringLiteral("inspect"), path})).object();
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace orvane::test::cardpng
