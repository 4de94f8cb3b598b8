// Shared main for every test executable: one QGuiApplication (offscreen by
// default) so that timers, sockets and painting behave as in the client.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A test may end right after an exchange was aborted. Qt finishes such an
// exchange on its network thread through queued events, and quitting that
// thread first leaves its objects behind for the leak checker. Give the
// loops a moment to wind down before the application goes.
void settle()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 150) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    settle();
    // Pooled work (decoders, painters) ends before the leak checker stops the
    // world: a thread exiting under it can crash the checker itself.
    QThreadPool::globalInstance()->waitForDone(5000);
    return result;
}
