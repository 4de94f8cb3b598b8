#include "features/chat/application/room/later_call.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::chat {
namespace {

// Calls before the event loop runs are one; a call from the handler waits
// for the next turn; a call whose object is gone never fires.
TEST(LaterCallTest, CallsCoalesceUntilTheEventLoopRunsAndFollowTheHandler)
{
    LaterCall later;
    int fired = 0;
    bool again = true;
    QObject::connect(&later, &LaterCall::triggered, [&] {
        ++fired;
        if (again) {
            again = false;
            later.call();
        }
    });
    later.call();
    later.call();
    later.call();
    EXPECT_TRUE(later.pending());
    EXPECT_EQ(fired, 0) << "nothing fires before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(later.pending()) << "the handler's own call waits for the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(later.pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 2);
}

TEST(LaterCallTest, NothingFiresOnceTheObjectIsGone)
{
    int fired = 0;
    auto later = std::make_unique<LaterCall>();
    QObject::connect(later.get(), &LaterCall::triggered, [&] { ++fired; });
    later->call();
    later.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace orvane::chat
