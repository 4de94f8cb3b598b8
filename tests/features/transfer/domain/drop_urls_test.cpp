/*
 * Pins down which drop URLs are accepted for a transfer, first one URL at a time and then as a
 * list. dropUrl() assembles a well-formed URL from the shared id and token, and the table cases
 * vary one part of it or write out a URL that the helper can't produce. The list test then covers
 * what filtering adds: order, removal of duplicates and the limit.
 */
#include "features/transfer/domain/drop_urls.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

// 24 hexadecimal digits; the case for another transfer uses an id of the same length, so only its
// value differs.
const QString dropId = QStringLiteral("0123456789abcdef01234567");
// 32 lower-case hexadecimal digits. The token cases derive from it: left(31) is one too short, an
// appended 0 makes 33, and toUpper() changes only the letters.
const QString dropToken = QStringLiteral("00112233445566778899aabbccddeeff");

// Joins the parts without escaping or checking them, so a case can place user info, a path step or
// a bad port exactly where it wants. The defaults give the accepted form, /drop/, the id, then
// ?token= and the token.
QString dropUrl(const QString &hostPort, const QString &id = dropId,
                const QString &tail = QStringLiteral("?token=") + dropToken)
{
    return QStringLiteral("http://") + hostPort + QStringLiteral("/drop/") + id + tail;
}

// The host must be a dotted IPv4 address in a private or loopback range, with an explicit port,
// and the rest must match exactly. Boundaries are tested from both sides: second octets 16 and 31
// after 172 pass while 15 and 32 fail, and ports 1 and 65535 pass while 0 and 65536 fail.
TEST(DropUrlFilterTest, OnlyThisTransfersDropUrlOnAPrivateOrLoopbackAddress)
{
    // Some rejected hosts would reach an allowed address under a looser reading: 2130706433 is the
    // loopback address as one 32-bit number. In the second user-info case the private address
    // stands before the @, so the real host is the public one after it.
    const struct {
        const char *label;
        QString url;
        bool accepted;
    } cases[] = {
        {"10/8", dropUrl(QStringLiteral("10.1.2.3:40000")), true},
        {"172.16/12 low end", dropUrl(QStringLiteral("172.16.0.1:1")), true},
        {"172.16/12 high end", dropUrl(QStringLiteral("172.31.255.254:65535")), true},
        {"192.168/16", dropUrl(QStringLiteral("192.168.1.5:8080")), true},
        {"loopback", dropUrl(QStringLiteral("127.0.0.1:5000")), true},
        {"other loopback", dropUrl(QStringLiteral("127.5.6.7:5000")), true},
        {"172.15 is public", dropUrl(QStringLiteral("172.15.0.1:80")), false},
        {"172.32 is public", dropUrl(QStringLiteral("172.32.0.1:80")), false},
        {"public address", dropUrl(QStringLiteral("8.8.8.8:80")), false},
        {"link-local", dropUrl(QStringLiteral("169.254.1.1:80")), false},
        {"carrier-grade NAT", dropUrl(QStringLiteral("100.64.0.1:80")), false},
        {"unspecified", dropUrl(QStringLiteral("0.0.0.0:80")), false},
        {"a host name", dropUrl(QStringLiteral("localhost:80")), false},
        {"a name under a private prefix", dropUrl(QStringLiteral("10.0.0.1.evil.com:80")), false},
        {"octal-looking octet", dropUrl(QStringLiteral("010.0.0.1:80")), false},
        {"octet over 255", dropUrl(QStringLiteral("192.168.1.256:80")), false},
        {"three octets", dropUrl(QStringLiteral("10.0.1:80")), false},
        {"a whole number address", dropUrl(QStringLiteral("2130706433:80")), false},
        {"IPv6", dropUrl(QStringLiteral("[::1]:80")), false},
        {"no port", dropUrl(QStringLiteral("10.0.0.1")), false},
        {"port 0", dropUrl(QStringLiteral("10.0.0.1:0")), false},
        {"port 65536", dropUrl(QStringLiteral("10.0.0.1:65536")), false},
        {"port with a leading zero", dropUrl(QStringLiteral("10.0.0.1:080")), false},
        {"user info", dropUrl(QStringLiteral("user@10.0.0.1:80")), false},
        {"user info before a private host",
         QStringLiteral("http://10.0.0.1:80@8.8.8.8:80/drop/") + dropId + QStringLiteral("?token=") + dropToken, false},
        {"https", QStringLiteral("https://10.0.0.1:80/drop/") + dropId + QStringLiteral("?token=") + dropToken, false},
        {"upper-case scheme",
         QStringLiteral("HTTP://10.0.0.1:80/drop/") + dropId + QStringLiteral("?token=") + dropToken, false},
        {"another transfer", dropUrl(QStringLiteral("10.0.0.1:80"), QStringLiteral("ffffffffffffffffffffffff")), false},
        {"a path beyond", dropUrl(QStringLiteral("10.0.0.1:80"), dropId + QStringLiteral("/x")), false},
        {"a dot step", dropUrl(QStringLiteral("10.0.0.1:80"), QStringLiteral("../") + dropId), false},
        {"another route", QStringLiteral("http://10.0.0.1:80/files/") + dropId + QStringLiteral("?token=") + dropToken,
         false},
        {"a fragment", dropUrl(QStringLiteral("10.0.0.1:80")) + QStringLiteral("#x"), false},
        {"another query member", dropUrl(QStringLiteral("10.0.0.1:80")) + QStringLiteral("&x=1"), false},
        {"a query member first",
         dropUrl(QStringLiteral("10.0.0.1:80"), dropId, QStringLiteral("?a=1&token=") + dropToken), false},
        {"no token", dropUrl(QStringLiteral("10.0.0.1:80"), dropId, QString()), false},
        {"short token", dropUrl(QStringLiteral("10.0.0.1:80"), dropId, QStringLiteral("?token=") + dropToken.left(31)),
         false},
        {"long token", dropUrl(QStringLiteral("10.0.0.1:80"), dropId, QStringLiteral("?token=") + dropToken + u'0'),
         false},
        {"upper-case token",
         dropUrl(QStringLiteral("10.0.0.1:80"), dropId, QStringLiteral("?token=") + dropToken.toUpper()), false},
        {"blank around", QStringLiteral(" ") + dropUrl(QStringLiteral("10.0.0.1:80")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isAcceptableDropUrl(c.url, dropId), c.accepted) << c.label;

    // An id that is not one plain segment accepts nothing, its own URL included.
    const QString odd = QStringLiteral("a/../b");
    // The URL repeats the id character for character, so comparing the two alone would accept it;
    // the id itself has to be checked.
    EXPECT_FALSE(isAcceptableDropUrl(dropUrl(QStringLiteral("10.0.0.1:80"), odd), odd));
    // With an empty id the URL again matches what would be built from it, and must still be
    // refused.
    EXPECT_FALSE(isAcceptableDropUrl(QStringLiteral("http://10.0.0.1:80/drop/?token=") + dropToken, QString()));
}

TEST(DropUrlFilterTest, KeepsTheAcceptableOnesOnceInOrderAtMostEight)
{
    // 21 URLs go in: a public one, the address ending in .1 twice, then those ending in .2 to .19.
    // That leaves 19 different acceptable ones, more than the limit.
    QStringList urls;
    urls << dropUrl(QStringLiteral("8.8.8.8:80")) << dropUrl(QStringLiteral("10.0.0.1:80"))
         << dropUrl(QStringLiteral("10.0.0.1:80"));
    for (int i = 2; i < 20; ++i)
        urls << dropUrl(QStringLiteral("10.0.0.%1:80").arg(i));
    const QStringList kept = acceptableDropUrls(urls, dropId);
    ASSERT_EQ(kept.size(), maxDropUrls);
    EXPECT_EQ(kept.first(), dropUrl(QStringLiteral("10.0.0.1:80")));
    // The last one kept ends in .8, so neither the refused URL nor the duplicate used up a place;
    // had the duplicate counted, the list would end at .7.
    EXPECT_EQ(kept.last(), dropUrl(QStringLiteral("10.0.0.8:80")));
    EXPECT_TRUE(acceptableDropUrls({dropUrl(QStringLiteral("8.8.8.8:80"))}, dropId).isEmpty());
}

} // namespace
} // namespace orvane::transfer
