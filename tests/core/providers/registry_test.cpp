// Explicit registration: a container knows exactly the providers its features registered.
#include "core/providers/provider.h"

#include "header_lib/header_provider.h"

#include <gtest/gtest.h>

namespace orvane::registry_test {

struct Value {
    int n = 0;
};
const Provider<Value> valueProvider{"registryTest.value", [](Ref &) { return Value{1}; }};
// Same name as valueProvider but a separate object; n tells the two apart.
const Provider<Value> sameNameProvider{"registryTest.value", [](Ref &) { return Value{2}; }};
const StateProviderFamily<int, QString> countFamily{"registryTest.count", [](Ref &, const QString &) { return 3; }};

TEST(ProviderRegistry, AProviderOnlyAHeaderOfAStaticLibraryDefinesIsFoundOnceRegistered)
{
    ProviderContainer container;
    // Lookup by name fails until the library's registration function has run; including its header
    // is not enough. The empty second argument is the key, which a plain provider does not need.
    EXPECT_THROW(container.registry().resolve("headerLib.greeting", {}), std::invalid_argument)
        << "nothing enters itself";
    header_lib::registerHeaderLibProviders(container.registry());
    auto element = container.registry().resolve("headerLib.greeting", {});
    ASSERT_TRUE(element);
    EXPECT_EQ(container.read(header_lib::greetingProvider)->text, "你好");
    EXPECT_TRUE(container.registry().contains(&header_lib::greetingProvider));
}

TEST(ProviderRegistry, ANameRegisteredTwiceIsAnError)
{
    ProviderContainer container;
    auto &registry = container.registry();
    registry.add(valueProvider);
    EXPECT_THROW(registry.add(sameNameProvider), DuplicateProviderError) << "another provider, same name";
    EXPECT_THROW(registry.add(valueProvider), DuplicateProviderError) << "the same provider twice";
    EXPECT_EQ(container.read(valueProvider)->n, 1) << "the first registration stands";
    // contains() takes the provider's address, so it can tell two providers with the same name
    // apart. The refused one has not been entered.
    EXPECT_FALSE(registry.contains(&sameNameProvider));

    ProviderContainer other;
    EXPECT_NO_THROW(other.registry().add(sameNameProvider)) << "each container has its own registry";
}

TEST(ProviderRegistry, ResolvesFamilyMembersByKeyAndRefusesWrongKeys)
{
    ProviderContainer container;
    container.registry().add(countFamily);
    // An invalid QVariant means that the key is not set yet and gives null. A key that cannot
    // serve as the family's QString, such as the QList<int> below, throws instead.
    EXPECT_EQ(container.registry().resolve("registryTest.count", QVariant()), nullptr) << "no key yet";
    auto member = container.registry().resolve("registryTest.count", QString("a"));
    ASSERT_TRUE(member);
    EXPECT_NE(member->notifierObject(), nullptr);
    EXPECT_THROW(container.registry().resolve("registryTest.count", QVariant::fromValue(QList<int>{1})),
                 std::invalid_argument);
    // The family is listed once under its own name; resolving member "a" has added no entry.
    EXPECT_EQ(container.registry().names(), QStringList{"registryTest.count"});
}

} // namespace orvane::registry_test
