/*
 * Stands between Qt's message system and the logger. route() sends foreign messages into
 * AppLogger, while the log's own output and messages raised during logging go on to the earlier
 * handler; without that split each entry would produce another one. Installing and removing swap
 * the handler and keep the earlier one in g_previous.
 */
#include "core/logging/qt_message_routing.h"

#include "core/logging/app_logger.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace orvane {
namespace {

std::atomic<QtMessageHandler> g_previous{nullptr};
std::atomic<bool> g_installed{false};
thread_local bool t_routing = false;

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Null until the install has stored the earlier handler; a message in that gap goes to stderr.
    const QtMessageHandler previous = g_previous.load();
    if (previous) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

void route(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool own = context.category && std::strcmp(context.category, lcOrvane().categoryName()) == 0;
    if (own) {
        const QString shown = QStringLiteral("[%1] ").arg(developerLogSeverity(type)) + message;
        passOn(type, context, shown);
        return;
    }
    // The writer's own trouble, or a message raised while routing another one.
    if (AppLogger::isWriterThread() || t_routing) {
        passOn(type, context, message);
        return;
    }

    // Per thread, so a message raised inside the logger calls below is passed on instead of
    // recursing, while other threads keep routing.
    t_routing = true;
    QString text = message;
    if (context.category && std::strcmp(context.category, "default") != 0)
        text = QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    AppLogger &logger = AppLogger::instance();
    switch (type) {
    case QtDebugMsg:
        logger.debug(text);
        break;
    case QtInfoMsg:
        logger.info(text);
        break;
    case QtWarningMsg:
        logger.warn(text);
        break;
    case QtCriticalMsg:
        logger.error(text);
        break;
    case QtFatalMsg:
        logger.error(text);
        // The entry is only queued so far and would be lost when the process ends.
        logger.flush();
        t_routing = false;
        passOn(type, context, message); // ends the process
        return;
    }
    t_routing = false;
}

} // namespace

void installQtMessageRouting()
{
    // The exchange lets one caller through; a second install would store route() as its own
    // predecessor and recurse without end.
    if (g_installed.exchange(true))
        return;
    g_previous.store(qInstallMessageHandler(route));
}

void removeQtMessageRouting()
{
    if (!g_installed.exchange(false))
        return;
    qInstallMessageHandler(g_previous.exchange(nullptr));
}

} // namespace orvane
