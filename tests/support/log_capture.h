#pragma once

#include "core/logging/app_logger.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orvane::test {

// Records what reaches Qt's message handler (the developer log) while it
// lives. The client's log sends its entries there from its writer thread, so
// access is locked and readers flush the log first.
class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture()
    {
        AppLogger::instance().flush();
        std::lock_guard lock(mutex());
        store().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        AppLogger::instance().flush();
        qInstallMessageHandler(m_previous);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Lines of one category (the client's log is "orvane"), in arrival order.
    std::vector<Line> of(const QString &category = QStringLiteral("orvane")) const
    {
        AppLogger::instance().flush();
        std::lock_guard lock(mutex());
        std::vector<Line> out;
        for (const Line &l : store())
            if (l.category == category)
                out.push_back(l);
        return out;
    }
    std::vector<Line> all() const { return of(); }

    std::vector<QString> texts(const QString &category = QStringLiteral("orvane")) const
    {
        std::vector<QString> out;
        for (const Line &l : of(category))
            out.push_back(l.text);
        return out;
    }

    // The first line of the log whose text starts with prefix, or nothing.
    std::optional<Line> find(const QString &prefix) const
    {
        for (const Line &l : all())
            if (l.text.startsWith(prefix))
                return l;
        return std::nullopt;
    }
    // Whether a line of that type begins with the text.
    bool has(QtMsgType type, const QString &start) const
    {
        for (const Line &l : all())
            if (l.type == type && l.text.startsWith(start))
                return true;
        return false;
    }
    // Whether any line contains the text (for "no secret in the log").
    bool anyContains(const QString &text) const
    {
        for (const Line &l : all())
            if (l.text.contains(text))
                return true;
        return false;
    }
    QString joined() const
    {
        QStringList out;
        for (const Line &l : all())
            out << l.text;
        return out.join(u'\n');
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        std::lock_guard lock(mutex());
        store().push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<Line> &store()
    {
        static std::vector<Line> lines;
        return lines;
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace orvane::test
