/*
 * Keeps a process-wide list of named clean-up steps, each under a token, and runs them one after
 * another for the user whose session ended. The list and the token counter are function statics,
 * built at first use, so a step can be added during static initialisation too.
 */
#include "core/auth/local_sign_out.h"

#include "core/logging/app_logger.h"

#include <exception>

namespace orvane {

namespace {

struct Entry {
    int token = 0;
    QString name;
    LocalSignOut::Step step;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

int &nextToken()
{
    static int token = 0;
    return token;
}

} // namespace

int LocalSignOut::add(QString name, Step step)
{
    const int token = ++nextToken();
    entries().push_back({token, std::move(name), std::move(step)});
    return token;
}

void LocalSignOut::remove(int token)
{
    std::erase_if(entries(), [token](const Entry &e) { return e.token == token; });
}

QCoro::Task<> LocalSignOut::run(QString userId)
{
    // A copy: a step may add or remove steps.
    const std::vector<Entry> steps = entries();
    for (const Entry &entry : steps) {
        QString failure;
        try {
            // Called inside the try, so a step that throws before it returns a task is caught as
            // well.
            auto running = entry.step(userId);
            co_await running;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("unknown");
        }
        if (!failure.isNull())
            AppLogger::instance().warn(QStringLiteral("退出后的本地清理失败：") + entry.name, failure);
    }
}

} // namespace orvane
