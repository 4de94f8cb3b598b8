#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <ostream>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orvane::test {

// Records what reaches Qt's message handler (the developer log) while it
// lives; the log's writer thread calls it, so access is locked.
class DevLogCapture {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    DevLogCapture()
    {
        std::lock_guard lock(mutex());
        messages().clear();
        m_previous = qInstallMessageHandler(&DevLogCapture::handle);
    }
    ~DevLogCapture() { qInstallMessageHandler(m_previous); }
    DevLogCapture(const DevLogCapture &) = delete;
    DevLogCapture &operator=(const DevLogCapture &) = delete;

    // Messages of the given category, in arrival order.
    std::vector<Message> of(const QString &category = QStringLiteral("orvane")) const
    {
        std::lock_guard lock(mutex());
        std::vector<Message> out;
        for (const Message &m : messages())
            if (m.category == category)
                out.push_back(m);
        return out;
    }

    std::vector<QString> texts(const QString &category = QStringLiteral("orvane")) const
    {
        std::vector<QString> out;
        for (const Message &m : of(category))
            out.push_back(m.text);
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        std::lock_guard lock(mutex());
        messages().push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<Message> &messages()
    {
        static std::vector<Message> m;
        return m;
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace orvane::test
