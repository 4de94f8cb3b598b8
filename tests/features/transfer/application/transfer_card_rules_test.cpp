/*
 * Turns transfer states into the texts, colours, glyphs, buttons and bars of a transfer card and
 * compares them with the expected values, without network or window. The table tests take a row
 * from one helper, change the fields a case is about and pass it to the pure rule functions. The
 * last test goes the longer way, from a session through `TransferSessionRow::of` into a
 * `TransferCardFace`. Each case stands alone, so a new status means a new line in both status
 * tables.
 */
#include "features/transfer/application/transfer_card_rules.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

// The row has no local path, so a test about file actions has to add one. The direction defaults
// to sending even for a status such as Incoming, so pass it where the result depends on it.
TransferSessionRow rowOf(TransferStatus status, TransferDirection direction = TransferDirection::Send)
{
    TransferSessionRow row;
    row.sessionId = QStringLiteral("a1");
    row.status = status;
    row.direction = direction;
    row.fileName = QStringLiteral("报告.pdf");
    // 1536 bytes are 1.5 × 1024, which gives the "1.5 KB" expected in the status lines.
    row.fileSize = 1536;
    row.channelLabel = lanChannelLabel;
    return row;
}

TEST(TransferCardRules, StatusLinesFollowTheTableWithAndWithoutAChannel)
{
    struct Case {
        TransferStatus status;
        QString channel;
        qint64 transferred;
        qint64 speed;
        // Three inputs are told apart: no error, an error with text, and an error whose text is
        // empty. The first and the last both fall back to the general failure line.
        std::optional<QString> error;
        QString expected;
    };
    // Incoming, Verifying and the unsuccessful endings have a channel label in the row but not in
    // the expected text: the status decides whether it is shown. Where it is shown, an empty label
    // must also take its separator away.
    const Case cases[] = {
        {TransferStatus::Inviting, lanChannelLabel, 0, 0, {}, "等待对方确认 · 1.5 KB · 局域网直连"},
        {TransferStatus::Inviting, "", 0, 0, {}, "等待对方确认 · 1.5 KB"},
        {TransferStatus::Incoming, lanChannelLabel, 0, 0, {}, "请求发送给你 · 1.5 KB"},
        {TransferStatus::Connecting, webRtcChannelLabel, 0, 0, {}, "正在建立直连 · WebRTC P2P…"},
        {TransferStatus::Connecting, "", 0, 0, {}, "正在建立直连…"},
        {TransferStatus::Transferring, lanChannelLabel, 512, 300 * 1024, {}, "512 B / 1.5 KB · 300 KB/s · 局域网直连"},
        // No speed below one byte a second.
        {TransferStatus::Transferring, qrChannelLabel, 512, 0, {}, "512 B / 1.5 KB · 面对面直连"},
        {TransferStatus::Verifying, lanChannelLabel, 1536, 0, {}, "校验文件完整性…"},
        {TransferStatus::Completed, lanChannelLabel, 1536, 0, {}, "已完成 · 1.5 KB · 局域网直连"},
        {TransferStatus::Rejected, lanChannelLabel, 0, 0, {}, "对方已拒绝"},
        {TransferStatus::Cancelled, lanChannelLabel, 0, 0, {}, "已取消"},
        {TransferStatus::Failed, lanChannelLabel, 0, 0, {}, "传输失败"},
        {TransferStatus::Failed, lanChannelLabel, 0, 0, QStringLiteral("文件校验失败（期望 3 字节，实际 4 字节）"),
         "文件校验失败（期望 3 字节，实际 4 字节）"},
        // An empty error text is no text.
        {TransferStatus::Failed, lanChannelLabel, 0, 0, QString(), "传输失败"},
    };
    for (const Case &c : cases) {
        TransferSessionRow row = rowOf(c.status);
        row.channelLabel = c.channel;
        row.transferredBytes = c.transferred;
        row.bytesPerSecond = c.speed;
        // The row keeps the presence of an error apart from its text, so both fields are set from
        // the one optional.
        row.hasErrorMessage = c.error.has_value();
        row.errorMessage = c.error.value_or(QString());
        EXPECT_EQ(transferStatusLine(row), c.expected) << int(c.status) << " " << c.channel.toStdString();
    }
}

TEST(TransferCardRules, EachStatusHasItsColourVisualActionAndBar)
{
    using S = TransferStatus;
    using G = TransferGlyph;
    using T = TransferTrailing;
    struct Case {
        S status;
        TransferDirection direction;
        TransferTone tone;
        G glyph;
        T trailing;
        bool incomingButtons, bar, indeterminate;
    };
    const TransferDirection send = TransferDirection::Send, receive = TransferDirection::Receive;
    // The direction changes the glyph while no ring or check replaces the arrow, as the two
    // Completed lines with the same check show. A bar without a known share belongs to Inviting,
    // Connecting and Verifying; Transferring alone has a determinate one.
    const Case cases[] = {
        {S::Inviting, send, TransferTone::Accent, G::SendArrow, T::Cancel, false, true, true},
        {S::Incoming, receive, TransferTone::Accent, G::ReceiveArrow, T::SizeTag, true, false, false},
        {S::Connecting, receive, TransferTone::Accent, G::ReceiveArrow, T::Cancel, false, true, true},
        {S::Transferring, send, TransferTone::Accent, G::Ring, T::Cancel, false, true, false},
        {S::Verifying, receive, TransferTone::Accent, G::ReceiveArrow, T::Cancel, false, true, true},
        {S::Completed, send, TransferTone::Success, G::Check, T::Dismiss, false, false, false},
        {S::Completed, receive, TransferTone::Success, G::Check, T::Dismiss, false, false, false},
        {S::Rejected, send, TransferTone::Tertiary, G::SendArrow, T::Dismiss, false, false, false},
        {S::Cancelled, receive, TransferTone::Tertiary, G::ReceiveArrow, T::Dismiss, false, false, false},
        {S::Failed, send, TransferTone::Danger, G::SendArrow, T::Dismiss, false, false, false},
    };
    for (const Case &c : cases) {
        const TransferSessionRow row = rowOf(c.status, c.direction);
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(transferStatusTone(c.status), c.tone);
        EXPECT_EQ(transferLeadingGlyph(row), c.glyph);
        EXPECT_EQ(transferTrailingAction(c.status), c.trailing);
        EXPECT_EQ(transferShowsIncomingButtons(c.status), c.incomingButtons);
        EXPECT_EQ(transferShowsBar(c.status), c.bar);
        EXPECT_EQ(transferBarIndeterminate(c.status), c.indeterminate);
    }
}

TEST(TransferCardRules, OnlyAFinishedReceptionWithASavedFileOffersItsActions)
{
    // This row meets the three conditions: completed, received, and saved to a path. Each copy
    // below breaks exactly one, so a failure names the condition that is not checked.
    TransferSessionRow received = rowOf(TransferStatus::Completed, TransferDirection::Receive);
    received.localFilePath = QStringLiteral("/home/u/Downloads/OrvaneDirectDrop/报告.pdf");
    EXPECT_TRUE(transferShowsFileActions(received));

    TransferSessionRow sent = received;
    sent.direction = TransferDirection::Send; // the sender's own source file
    EXPECT_FALSE(transferShowsFileActions(sent));
    TransferSessionRow unsaved = received;
    unsaved.localFilePath.clear();
    EXPECT_FALSE(transferShowsFileActions(unsaved));
    TransferSessionRow verifying = received;
    verifying.status = TransferStatus::Verifying;
    EXPECT_FALSE(transferShowsFileActions(verifying));
}

TEST(TransferCardRules, LocationHintsAndPercentages)
{
    // Everything up to and including the first Downloads folder is replaced. The last path ends in
    // the folder's name with nothing below it, so it is shown in full.
    const std::pair<QString, QString> hints[] = {
        {"/home/u/Downloads/OrvaneDirectDrop/a.txt", "已保存至 下载/OrvaneDirectDrop/a.txt"},
        // Only the first Downloads folder is cut.
        {"/Users/u/Downloads/x/Downloads/b.txt", "已保存至 下载/x/Downloads/b.txt"},
        {"/data/received/a.txt", "已保存至 /data/received/a.txt"},
        {"/home/u/Downloads", "已保存至 /home/u/Downloads"},
    };
    for (const auto &[path, hint] : hints)
        EXPECT_EQ(transferLocationHint(path), hint) << path.toStdString();

    // Halves round up: 0.005 is 0.5 percent and gives 1, and 0.995 gives 100 before the transfer
    // has ended. Values outside 0 to 1 are held at 0 and 100.
    const std::pair<double, int> percents[] = {{0.0, 0},     {0.004, 0}, {0.005, 1}, {0.426, 43},
                                               {0.995, 100}, {1.0, 100}, {-0.2, 0},  {1.7, 100}};
    for (const auto &[progress, percent] : percents)
        EXPECT_EQ(transferPercent(progress), percent) << progress;
}

TEST(TransferCardRules, AnEmptyFileTransferringShowsTheRingAtZero)
{
    TransferSession session;
    session.id = QStringLiteral("e");
    session.status = TransferStatus::Transferring;
    // With a size of zero the share would be 0 / 0, so the progress needs a defined value; the
    // card must show 0.
    session.fileSize = 0;
    TransferCardFace face;
    face.setSession(TransferSessionRow::of(session));
    EXPECT_EQ(face.glyph(), TransferCardFace::Glyph::Ring);
    EXPECT_EQ(face.percentText(), QStringLiteral("0"));

    session.status = TransferStatus::Completed;
    // The face works on a row made from the session, so the changed status has to be handed over
    // again.
    face.setSession(TransferSessionRow::of(session));
    EXPECT_EQ(face.glyph(), TransferCardFace::Glyph::Check);
}

} // namespace
} // namespace orvane::transfer
