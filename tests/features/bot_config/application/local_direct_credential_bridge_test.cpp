// The pages' credential store over the on-device bots' own store: what one
// saves the other reads, secrets land in the keychain and never in a file,
// and without a signed-in user nothing is kept.
#include "core/auth/auth_providers.h"
#include "core/keychain/memory_secret_store.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/application/local_direct_credential_bridge.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::botconfig;

// GoogleTest builds a new fixture for each test, so the secrets saved in one test are not there in
// the next. The member lives for the whole test body, during which the bridge and the on-device
// store have to share one keychain.
class CredentialBridgeTest : public TempHomeTest {
protected:
    ScopedMemorySecretStore keychain;
};

// The token and the model key are distinctive strings, so that a search through file contents can
// find them. updatedAt is left alone because a save may change it.
DirectCredential sample()
{
    DirectCredential c;
    c.botId = QStringLiteral("bot-1");
    c.botToken = QStringLiteral("tok-secret-1");
    c.provider = QStringLiteral("anthropic");
    c.baseUrl = QStringLiteral("https://api.anthropic.com");
    c.apiKey = QStringLiteral("sk-model-secret-1");
    c.model = QStringLiteral("claude-sonnet");
    c.reasoningEffort = bots::BotByokReasoningEffort::high;
    c.maxOutputTokens = 4096;
    c.temperature = 0.3;
    c.contextWindowOverride = 64000;
    return c;
}

TEST_F(CredentialBridgeTest, WhatThePagesSaveTheOnDeviceStoreKeepsInTheKeychain)
{
    ProviderContainer container;
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("u1")));
    localdirect::registerLocalDirectBotProviders(container.registry());
    const auto store = container.read(directCredentialStoreProvider);
    // Checks that the registration really put the bridge behind the pages' provider; without this,
    // the round trip could pass on some other store.
    ASSERT_TRUE(dynamic_cast<LocalDirectCredentialBridge *>(store.get()));

    const DirectCredential saved = sample();
    runUntil(store->upsert(saved));
    const QHash<QString, DirectCredential> loaded = runUntil(store->load());
    ASSERT_TRUE(loaded.contains(saved.botId));
    DirectCredential back = loaded.value(saved.botId);
    // The time stamp is the one field allowed to differ, so it is levelled before the comparison
    // of the whole credential.
    back.updatedAt = saved.updatedAt;
    EXPECT_EQ(back, saved);

    // The on-device bots read the same credential; no file holds a secret.
    const auto direct = runUntil(localdirect::LocalDirectBotStore().loadCredentials(QStringLiteral("u1")));
    // Read through a separate store object for the same user, so the value must come from shared
    // storage and not from the bridge's memory.
    EXPECT_EQ(direct.value(saved.botId).apiKey, saved.apiKey);
    // QDir::Hidden is needed because the iterator otherwise skips dot files and dot directories,
    // where application data often lies.
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("tok-secret-1")) << f.fileName().toStdString();
        EXPECT_FALSE(bytes.contains("sk-model-secret-1")) << f.fileName().toStdString();
    }

    runUntil(store->remove(saved.botId));
    EXPECT_FALSE(runUntil(store->load()).contains(saved.botId));
}

TEST_F(CredentialBridgeTest, WithoutASignedInUserNothingIsKept)
{
    ProviderContainer container;
    // The provider holds a value, but the optional inside it is empty: that is how "nobody is
    // signed in" is expressed.
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(std::nullopt));
    localdirect::registerLocalDirectBotProviders(container.registry());
    const auto store = container.read(directCredentialStoreProvider);
    // The save fails loudly instead of dropping the credential, so a caller cannot take it for
    // stored.
    EXPECT_THROW(runUntil(store->upsert(sample())), ApiException);
}

} // namespace
} // namespace orvane::test
