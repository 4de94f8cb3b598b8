/*
 * Checks both directions of the transfer messages. The writing test compares whole JSON strings,
 * so member order and fixed values count as much as the data. The reading tests wrap JSON in an
 * envelope through envelopeOf, pass it to readTransferMessage, and look at which variant
 * alternative the body holds. Between them they separate three outcomes: a missing member takes a
 * default or stays unset, a tolerated oddity is dropped, and a wrong type or bad number leaves the
 * whole message unread.
 */
#include "features/transfer/domain/transfer_messages.h"

#include "core/json/json_write.h"
#include "core/realtime/realtime_events.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

TransferSignalEnvelope envelopeOf(const std::string &json, std::optional<QString> from = QStringLiteral("u-peer"))
{
    boost::json::object raw = boost::json::parse(json).as_object();
    TransferSignalEnvelope e;
    e.kind = QString::fromStdString(std::string(raw.at("kind").as_string()));
    e.transferId = QStringLiteral("0123456789abcdef01234567");
    e.fromUserId = std::move(from);
    // Comes last because kind is read out of raw above, and raw is left moved-from here.
    e.raw = std::move(raw);
    return e;
}

TEST(TransferMessageBodiesTest, MembersInTheirOrder)
{
    TransferSession s;
    s.id = QStringLiteral("0123456789abcdef01234567");
    s.peerUserId = QStringLiteral("u-2");
    s.fileName = QStringLiteral("季度报告.pdf");
    // 5 * 2^32 = 21474836480, too large for 32 bits, so a narrowed size would show in the text.
    // The cast has to come before the shift.
    s.fileSize = qint64(5) << 32;
    s.sha256 = QString(64, u'a');
    s.localUrls = {QStringLiteral("http://192.168.1.5:40000/drop/x?token=t")};
    const std::string head =
        R"({"kind":"transfer.invite","transferId":"0123456789abcdef01234567","targetUserId":"u-2",)";
    // The session above sets no capabilities, yet the invite lists lan and webrtc.
    EXPECT_EQ(writeJson(inviteMessage(s)),
              head + R"("fileName":"季度报告.pdf","fileSize":21474836480,"sha256":")" + std::string(64, 'a') +
                  R"(","localUrls":["http://192.168.1.5:40000/drop/x?token=t"],"capabilities":["lan","webrtc"]})");

    const QString id = QStringLiteral("t1");
    const QString to = QStringLiteral("u-2");
    EXPECT_EQ(
        writeJson(acceptMessage(id, to, 1234, QStringLiteral("lan"))),
        R"({"kind":"transfer.accept","transferId":"t1","targetUserId":"u-2","offset":1234,"selectedChannel":"lan"})");
    // No reason is passed in: a rejection carries USER_DECLINED by itself, while a cancel takes
    // its reason from the caller.
    EXPECT_EQ(writeJson(rejectMessage(id, to)),
              R"({"kind":"transfer.reject","transferId":"t1","targetUserId":"u-2","reason":"USER_DECLINED"})");
    EXPECT_EQ(writeJson(cancelMessage(id, to, timeoutCancelledReason)),
              R"({"kind":"transfer.cancel","transferId":"t1","targetUserId":"u-2","reason":"TIMEOUT"})");
    // The payload is nested as given, with sdp still ahead of type.
    boost::json::object payload{{"sdp", "v=0"}, {"type", "offer"}};
    EXPECT_EQ(
        writeJson(signalMessage(id, to, QStringLiteral("offer"), payload)),
        R"({"kind":"transfer.signal","transferId":"t1","targetUserId":"u-2","signalKind":"offer","payload":{"sdp":"v=0","type":"offer"}})");
}

TEST(TransferMessageReadTest, ReadsEachKindIntoItsRecord)
{
    // The 3 and the null in localUrls are skipped without spoiling the invite, and the two strings
    // keep their order.
    const auto invite = readTransferMessage(envelopeOf(
        R"({"kind":"transfer.invite","fileName":"a.txt","fileSize":42,"sha256":"ff","localUrls":["u1",3,null,"u2"]})"));
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->transferId, QStringLiteral("0123456789abcdef01234567"));
    EXPECT_EQ(invite->fromUserId, QStringLiteral("u-peer"));
    // std::get throws if the body holds another alternative, so this line also checks that the
    // kind chose the right record.
    const auto &i = std::get<ReceivedInvite>(invite->body);
    EXPECT_EQ(i.fileName, QStringLiteral("a.txt"));
    EXPECT_EQ(i.fileSize, 42);
    EXPECT_EQ(i.sha256, QStringLiteral("ff"));
    EXPECT_EQ(i.localUrls, (QStringList{QStringLiteral("u1"), QStringLiteral("u2")}));

    // Absent members take their defaults; fromUserId is carried as it came.
    const auto bare = readTransferMessage(envelopeOf(R"({"kind":"transfer.invite"})", std::nullopt));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->fromUserId);
    const auto &b = std::get<ReceivedInvite>(bare->body);
    EXPECT_EQ(b.fileSize, 0);
    // An absent name stays unset instead of becoming an empty string, which keeps it distinct from
    // a name sent empty.
    EXPECT_FALSE(b.fileName);
    EXPECT_TRUE(b.sha256.isEmpty() && b.localUrls.isEmpty());
    // A name sent empty is still a name sent (the sanitiser makes it received_file).
    EXPECT_EQ(
        std::get<ReceivedInvite>(readTransferMessage(envelopeOf(R"({"kind":"transfer.invite","fileName":""})"))->body)
            .fileName,
        QString());

    const auto accept = readTransferMessage(envelopeOf(R"({"kind":"transfer.accept"})"));
    ASSERT_TRUE(accept);
    EXPECT_EQ(std::get<ReceivedAccept>(accept->body).offset, 0);
    EXPECT_EQ(std::get<ReceivedAccept>(accept->body).selectedChannel, QString());

    // A reason of the wrong type does not block a rejection, though a wrong type in fileName or
    // offset leaves those messages unread.
    EXPECT_TRUE(std::holds_alternative<ReceivedReject>(
        readTransferMessage(envelopeOf(R"({"kind":"transfer.reject","reason":5})"))->body));
    EXPECT_TRUE(
        std::holds_alternative<ReceivedCancel>(readTransferMessage(envelopeOf(R"({"kind":"transfer.cancel"})"))->body));

    const auto signal =
        readTransferMessage(envelopeOf(R"({"kind":"transfer.signal","signalKind":"ice","payload":{"c":1}})"));
    ASSERT_TRUE(signal);
    EXPECT_EQ(std::get<ReceivedSignal>(signal->body).signalKind, QStringLiteral("ice"));
    EXPECT_EQ(std::get<ReceivedSignal>(signal->body).payload, (boost::json::object{{"c", 1}}));
    // A payload that is no object is absent, the message still read (an offer stops the resend).
    const auto noPayload =
        readTransferMessage(envelopeOf(R"({"kind":"transfer.signal","signalKind":"offer","payload":"x"})"));
    ASSERT_TRUE(noPayload);
    EXPECT_FALSE(std::get<ReceivedSignal>(noPayload->body).payload);
    // A missing signalKind is left unset and the message is still read; one of the wrong type, as
    // in the next test, is not.
    const auto noKind = readTransferMessage(envelopeOf(R"({"kind":"transfer.signal","payload":{}})"));
    ASSERT_TRUE(noKind);
    EXPECT_FALSE(std::get<ReceivedSignal>(noKind->body).signalKind);

    // Without a code the error reads as TRANSFER_ERROR; a code that is sent replaces it.
    EXPECT_EQ(std::get<ReceivedError>(readTransferMessage(envelopeOf(R"({"kind":"transfer.error"})"))->body).code,
              QStringLiteral("TRANSFER_ERROR"));
    EXPECT_EQ(std::get<ReceivedError>(
                  readTransferMessage(envelopeOf(R"({"kind":"transfer.error","code":"TARGET_OFFLINE"})"))->body)
                  .code,
              QStringLiteral("TARGET_OFFLINE"));
}

TEST(TransferMessageReadTest, UnreadForAWrongTypeAnUnknownKindOrABadSize)
{
    // Each entry carries a single fault. -0.5 must be refused before truncation, which would turn
    // it into 0. 18446744073709551615 is 2^64 - 1: it fits only an unsigned 64-bit integer, and a
    // plain cast to qint64 would make it -1. The last entry shows that kinds are matched with
    // regard to case.
    const char *unread[] = {
        R"({"kind":"transfer.invite","fileName":7})",
        R"({"kind":"transfer.invite","fileSize":"42"})",
        R"({"kind":"transfer.invite","fileSize":true})",
        R"({"kind":"transfer.invite","fileSize":-1})",
        R"({"kind":"transfer.invite","fileSize":-0.5})",
        R"({"kind":"transfer.invite","fileSize":9007199254740993})",
        R"({"kind":"transfer.invite","fileSize":18446744073709551615})",
        R"({"kind":"transfer.invite","fileSize":1e300})",
        R"({"kind":"transfer.invite","sha256":[]})",
        R"({"kind":"transfer.invite","localUrls":"http://10.0.0.1/"})",
        R"({"kind":"transfer.accept","offset":-4})",
        R"({"kind":"transfer.accept","offset":{}})",
        R"({"kind":"transfer.accept","selectedChannel":1})",
        R"({"kind":"transfer.signal","signalKind":{}})",
        R"({"kind":"transfer.error","code":404})",
        R"({"kind":"transfer.progress"})",
        R"({"kind":"transfer.INVITE"})",
    };
    for (const char *json : unread)
        EXPECT_FALSE(readTransferMessage(envelopeOf(json))) << json;
}

// Covers integers and doubles, since Boost.JSON parses 2.5e3 and 9007199254740992.0 as doubles but
// 9007199254740992 as an integer. Both forms of 2^53 are within the limit. A null counts as absent
// and gives 0, and -0.0 is not treated as negative.
TEST(TransferMessageReadTest, SizesUpToTwoToTheFiftyThirdFractionsTruncated)
{
    const struct {
        const char *json;
        qint64 size;
    } cases[] = {
        {"0", 0},
        {"null", 0},
        {"12.9", 12},
        {"0.2", 0},
        {"-0.0", 0},
        {"2.5e3", 2500},
        {"9007199254740992", qint64(1) << 53},
        {"9007199254740992.0", qint64(1) << 53},
    };
    for (const auto &c : cases) {
        // The number is pasted in as raw text, so the parser sees it exactly as the table spells
        // it.
        const auto read =
            readTransferMessage(envelopeOf(std::string(R"({"kind":"transfer.invite","fileSize":)") + c.json + "}"));
        ASSERT_TRUE(read) << c.json;
        EXPECT_EQ(std::get<ReceivedInvite>(read->body).fileSize, c.size) << c.json;
    }
}

} // namespace
} // namespace orvane::transfer
