// How the fields of a received invite become the incoming session, above all
// the ones an invite may leave out.

#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/domain/transfer_names.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

// Runs one complete invite through a table of edits. Each case builds its own relay, port and
// controller, hands the edited invite straight to the port's listener, and reads back the one
// session it makes. Delivery is a direct call rather than a queued one, so the session can be
// checked without running the event loop.
TEST(TransferInviteFieldsTest, MissingFieldsTakeTheirDefaultsAndNamesAreCleaned)
{
    struct Case {
        const char *name;
        std::function<void(boost::json::object &)> edit;
        QString fileName;
        qint64 fileSize;
        QString sha256;
    };
    // Expected names go through the same sanitizer the code uses, so the table pins which raw name
    // reaches it and not how it cleans that name.
    const std::vector<Case> cases = {
        {"a complete invite", nullptr, QStringLiteral("report.pdf"), 1024, QString(64, u'b')},
        {"no file name", [](boost::json::object &o) { o.erase("fileName"); },
         sanitizeTransferFileName(QStringLiteral("file")), 1024, QString(64, u'b')},
        {"a null file name", [](boost::json::object &o) { o["fileName"] = nullptr; },
         sanitizeTransferFileName(QStringLiteral("file")), 1024, QString(64, u'b')},
        {"an empty file name", [](boost::json::object &o) { o["fileName"] = ""; }, sanitizeTransferFileName(QString()),
         1024, QString(64, u'b')},
        {"a path for a name", [](boost::json::object &o) { o["fileName"] = "../../notes/plan.txt"; },
         sanitizeTransferFileName(QStringLiteral("../../notes/plan.txt")), 1024, QString(64, u'b')},
        {"no size and no digest",
         [](boost::json::object &o) {
             o.erase("fileSize");
             o.erase("sha256");
         },
         QStringLiteral("report.pdf"), 0, QString()},
    };
    // The two names differ, so the empty case shows that an empty name is
    // not taken for a missing one.
    ASSERT_NE(sanitizeTransferFileName(QString()), sanitizeTransferFileName(QStringLiteral("file")));

    orvane::test::TempHome home;
    const QString id = hexId('3');
    // The same id serves every case, which works because no controller outlives its iteration.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Relay relay;
        auto port = relay.port(QStringLiteral("u-b"));
        TransferController controller(loopbackDeps(port, std::make_shared<FakeBackend>()));
        boost::json::object invite = inviteBody(id, QStringLiteral("u-b"), {dropUrl(40000, id)});
        // The complete invite carries a null edit, and calling an empty std::function would throw.
        if (c.edit)
            c.edit(invite);
        port->deliver(std::move(invite), QStringLiteral("u-a"));
        // Must stop the test on failure, since first() below needs a non-empty list.
        ASSERT_EQ(controller.sessions().size(), 1);
        const TransferSession s = controller.sessions().first();
        EXPECT_EQ(s.status, TransferStatus::Incoming);
        EXPECT_EQ(s.fileName, c.fileName);
        EXPECT_EQ(s.fileSize, c.fileSize);
        EXPECT_EQ(s.sha256, c.sha256);
    }
}

} // namespace
} // namespace orvane::transfer::harness
