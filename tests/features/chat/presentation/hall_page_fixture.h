#pragma once

// A signed-in client in a window over the fake service, with the space 晨星
// whose hall has a second member who writes: the fixture of the conversation
// page's window tests.

#include "core/storage/chat_drafts.h"
#include "features/chat/application/chat_registration.h"
#include "support/fake_service/fake_chat.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane::test {

class HallPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChatDrafts::resetForTesting();
        chat::registerChatProviders(page.container().registry());
        page.serveAsTheClient();
        beforeSignIn();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        member = &page.service().accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                          QStringLiteral("成员"));
        FakeSpace &space = page.service().store().createSpace(QStringLiteral("晨星"), *me);
        spaceId = space.id;
        page.service().store().addMember(space, member->id, QStringLiteral("MEMBER"), member->displayName);
        hall = chat().hallOf(spaceId).id;
        ChatDrafts::bindUser(me->id);
    }
    void TearDown() override
    {
        page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
        runFor(30);
        runUntil(ChatDrafts::flushNow());
        ChatDrafts::resetForTesting();
    }
    // Channels the page needs served before the client signs in.
    virtual void beforeSignIn() {}

    FakeChat &chat() { return fakeChat(page.service()); }

    PageHarness page;
    FakeAccount *me = nullptr;
    FakeAccount *member = nullptr;
    QString spaceId;
    QString hall;
};

} // namespace orvane::test
