/*
 * Opens a bot's detail page for a test and collects the user-facing text of each reported error,
 * so a test can check both the page state and what the user was told.
 */
#pragma once

// The detail page's controller over the fake service, with the error toasts
// it reports collected.

#include "bot_config_fixture.h"

#include "features/bot_config/application/orvane_bot_detail_controller.h"

namespace orvane::test {

using botconfig::OrvaneBotDetailController;
using botconfig::orvaneBotDetailProvider;

class BotDetailPageTest : public BotConfigTest {
protected:
    void SetUp() override
    {
        BotConfigTest::SetUp();
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { errorToasts.append(ActionFeedback::userMessage(e)); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is cleared before the fixture goes away; a later
        // error would otherwise write into a destroyed list.
        ActionFeedback::setErrorSink({});
        BotConfigTest::TearDown();
    }
    OrvaneBotDetailController *openBot(const boost::json::object &bot)
    {
        OrvaneBotDetailController *c =
            open(orvaneBotDetailProvider, OrvaneBotDetailController::keyOf(space, idOf(bot)));
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // recorded here and the test runs on.
        EXPECT_TRUE(c && c->state().hasValue());
        settle();
        return c;
    }
    QStringList errorToasts;
};

} // namespace orvane::test
