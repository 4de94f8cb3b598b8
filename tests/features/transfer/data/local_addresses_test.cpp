/*
 * Runs a made-up list of interfaces through the address filter and checks which entries survive.
 */
#include "features/transfer/data/local_addresses.h"

#include <gtest/gtest.h>

using namespace orvane::transfer;

TEST(LocalAddresses, OffersPrivateAddressesOfRealInterfacesOnceEach)
{
    const QList<InterfaceAddresses> interfaces = {
        {"lo", {"127.0.0.1"}},
        {"en0", {"192.168.1.5", "169.254.3.3"}},
        {"utun3", {"10.8.0.2"}},
        {"bridge100", {"192.168.64.1"}},
        {"Docker0", {"172.17.0.1"}},
        {"eth1", {"", "203.0.113.9", "10.0.0.7", "192.168.1.5"}},
        {"wlan0", {"172.16.4.4", "172.32.0.1"}},
    };
    // Survivors keep their input order; the blank entry, the public ones and the repeat under eth1
    // drop out.
    EXPECT_EQ(usableLocalIpv4Addresses(interfaces), QStringList({"192.168.1.5", "10.0.0.7", "172.16.4.4"}));
}
