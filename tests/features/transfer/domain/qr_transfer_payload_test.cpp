/*
 * Pins the JSON text of a transfer offer in both directions. One test encodes a filled payload,
 * compares the start and end of the text, and decodes it back to an equal payload. The other feeds
 * hand-written text to tryDecode and checks which inputs give a payload and which give nothing.
 * Both work at the size limit of 2^53, where a double stops holding each integer exactly.
 */
#include "features/transfer/domain/qr_transfer_payload.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

QrTransferPayload sampleOffer()
{
    QrTransferPayload p;
    p.id = QStringLiteral("0123456789abcdef01234567");
    p.urls = {
        QStringLiteral("http://192.168.1.5:40000/drop/0123456789abcdef01234567?token=00112233445566778899aabbccddeeff"),
        QStringLiteral("http://10.0.0.2:40000/drop/0123456789abcdef01234567?token=00112233445566778899aabbccddeeff")};
    // The quotes must come out escaped as \" while the Chinese characters stay as they are,
    // unescaped.
    p.name = QStringLiteral("季度报告 \"终稿\".pdf");
    p.size = (qint64(1) << 53) - 1;
    p.sha256 = QString(64, u'c');
    return p;
}

TEST(QrTransferPayloadTest, EncodesCompactlyInKeyOrderAndDecodesToAnEqualPayload)
{
    const QrTransferPayload p = sampleOffer();
    const QString text = p.encode();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral(R"({"v":1,"id":"0123456789abcdef01234567","urls":["http://192.168.1.5:)")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(R"(],"name":"季度报告 \"终稿\".pdf","size":9007199254740991,"sha256":")") +
                              QString(64, u'c') + QStringLiteral("\"}")));
    EXPECT_EQ(QrTransferPayload::tryDecode(text), p);

    // A default payload must survive the round trip too: members that are present but empty are
    // accepted, unlike missing ones.
    QrTransferPayload empty;
    EXPECT_EQ(QrTransferPayload::tryDecode(empty.encode()), empty);
}

TEST(QrTransferPayloadTest, DecodeRulesAndRefusals)
{
    // Shared by the cases that test v or size. It has no braces, so each case adds its own opening
    // and the final brace. The 2 and the null among the urls are there to be dropped.
    const QString rest = QStringLiteral(R"("id":"i","urls":["u1",2,null,"u2"],"name":"n","sha256":"s")");
    // 9007199254740993 has to be compared as an integer: as a double it rounds to
    // 9007199254740992, which is allowed.
    const struct {
        const char *label;
        QString text;
        std::optional<qint64> size; // nothing: refused
    } cases[] = {
        {"an offer", QStringLiteral(R"({"v":1,"size":10,)") + rest + u'}', 10},
        {"v written as 1.0", QStringLiteral(R"({"v":1.0,"size":10,)") + rest + u'}', 10},
        {"a fractional size truncated", QStringLiteral(R"({"v":1,"size":10.9,)") + rest + u'}', 10},
        {"size 2^53", QStringLiteral(R"({"v":1,"size":9007199254740992,)") + rest + u'}', qint64(1) << 53},
        {"a JSON array", QStringLiteral("[1,2]"), std::nullopt},
        {"not JSON", QStringLiteral("WIFI:S:home;;"), std::nullopt},
        {"empty text", QString(), std::nullopt},
        {"v 2", QStringLiteral(R"({"v":2,"size":10,)") + rest + u'}', std::nullopt},
        {"v as text", QStringLiteral(R"({"v":"1","size":10,)") + rest + u'}', std::nullopt},
        {"no v", QStringLiteral(R"({"size":10,)") + rest + u'}', std::nullopt},
        {"size as text", QStringLiteral(R"({"v":1,"size":"10",)") + rest + u'}', std::nullopt},
        {"no size", QStringLiteral(R"({"v":1,)") + rest + u'}', std::nullopt},
        {"negative size", QStringLiteral(R"({"v":1,"size":-1,)") + rest + u'}', std::nullopt},
        {"size past 2^53", QStringLiteral(R"({"v":1,"size":9007199254740993,)") + rest + u'}', std::nullopt},
        {"huge size", QStringLiteral(R"({"v":1,"size":1e30,)") + rest + u'}', std::nullopt},
        {"missing sha256", QStringLiteral(R"({"v":1,"size":1,"id":"i","urls":[],"name":"n"})"), std::nullopt},
        {"id as number", QStringLiteral(R"({"v":1,"size":1,"id":5,"urls":[],"name":"n","sha256":"s"})"), std::nullopt},
        {"urls as text", QStringLiteral(R"({"v":1,"size":1,"id":"i","urls":"u","name":"n","sha256":"s"})"),
         std::nullopt},
        {"name null", QStringLiteral(R"({"v":1,"size":1,"id":"i","urls":[],"name":null,"sha256":"s"})"), std::nullopt},
        {"trailing text", QStringLiteral(R"({"v":1,"size":10,)") + rest + QStringLiteral("} x"), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto decoded = QrTransferPayload::tryDecode(c.text);
        // Stops at the first mismatch, so *c.size below is read only when both sides hold a value.
        ASSERT_EQ(decoded.has_value(), c.size.has_value()) << c.label;
        if (!decoded)
            continue;
        EXPECT_EQ(decoded->size, *c.size) << c.label;
        // The accepted cases all end in rest, so one expected list and id serve them all.
        EXPECT_EQ(decoded->urls, (QStringList{QStringLiteral("u1"), QStringLiteral("u2")})) << c.label;
        EXPECT_EQ(decoded->id, QStringLiteral("i")) << c.label;
    }
}

} // namespace
} // namespace orvane::transfer
