#include "core/networking/next_emission.h"

#include "support/run_until.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace orvane {
namespace {

class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void ticked(int n);
};

QCoro::Task<int> countWaits(QPointer<Ticker> ticker, int waits)
{
    int ended = 0;
    for (int i = 0; i < waits; ++i) {
        co_await nextEmission(ticker, &Ticker::ticked);
        ++ended;
    }
    co_return ended;
}

TEST(NextEmissionTest, EmissionsBeforeTheWaitResumesEndItOnce)
{
    // Three emissions in one turn: the wait ends once, and nothing reaches
    // the finished wait afterwards (under the sanitizer a late call into it
    // is a use after free).
    auto ticker = std::make_unique<Ticker>();
    QPointer<Ticker> guard(ticker.get());
    QTimer::singleShot(0, ticker.get(), [t = ticker.get()] {
        emit t->ticked(1);
        emit t->ticked(2);
        emit t->ticked(3);
    });
    EXPECT_EQ(test::runUntil(countWaits(guard, 1)), 1);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // Each later wait needs an emission of its own.
    QTimer::singleShot(0, ticker.get(), [t = ticker.get()] { emit t->ticked(4); });
    QTimer::singleShot(5, ticker.get(), [t = ticker.get()] { emit t->ticked(5); });
    EXPECT_EQ(test::runUntil(countWaits(guard, 2)), 2);
}

TEST(NextEmissionTest, ASenderThatGoesAwayEndsTheWait)
{
    auto ticker = std::make_unique<Ticker>();
    QPointer<Ticker> guard(ticker.get());
    QTimer::singleShot(0, [&ticker] { ticker.reset(); });
    EXPECT_EQ(test::runUntil(countWaits(guard, 1)), 1);
    EXPECT_TRUE(guard.isNull());
    // A sender that is gone already ends it at once.
    EXPECT_EQ(test::runUntil(countWaits(guard, 3)), 3);
}

} // namespace
} // namespace orvane

#include "next_emission_test.moc"
