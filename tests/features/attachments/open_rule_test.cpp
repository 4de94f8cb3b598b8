// The rule for handing someone else's file to the desktop: a plain base name,
// and a question before anything that could run.
#include "features/attachments/domain/open_rule.h"

#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each row goes through safeOpenFileName and must match exactly. The part after the last slash or
// backslash is kept, then leading dots and dashes and trailing dots and spaces go: "../../.bashrc"
// is cut to ".bashrc" and ends as "bashrc".
TEST(OpenRule, ServiceNamesBecomeOnePlainBaseName)
{
    struct Case {
        QString given;
        QString mime;
        QString expected;
    };
    // A row with nothing left after the cut falls back to 附件, and a known MIME type adds the
    // extension: "dir/" has an empty last part, so application/pdf makes it "附件.pdf". Reserved and
    // control characters, the NUL and the direction override among them, become one underscore
    // apiece, so the rest of the name stays readable.
    const Case cases[] = {
        {"报告.pdf", {}, "报告.pdf"},
        {"../../.bashrc", {}, "bashrc"},
        {"..\\..\\Startup\\run.bat", {}, "run.bat"},
        {"/etc/passwd", {}, "passwd"},
        {"dir/", "application/pdf", "附件.pdf"},
        {"..", {}, "附件"},
        {".", "image/png", "附件.png"},
        {"", {}, "附件"},
        {"   ", {}, "附件"},
        {".hidden", {}, "hidden"},
        {"-rf", {}, "rf"},
        {"--help.txt", {}, "help.txt"},
        {"trailing.exe. . ", {}, "trailing.exe"},
        {"a:b*c?d\"e<f>g|h.txt", {}, "a_b_c_d_e_f_g_h.txt"},
        {QStringLiteral("line\nbreak\t.txt"), {}, "line_break_.txt"},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral(".txt"), {}, "nul_.txt"},
        // A right-to-left override that makes "exe.pdf" read as "fdp.exe".
        {QStringLiteral("invoice") + QChar(0x202E) + QStringLiteral("fdp.exe"), {}, "invoice_fdp.exe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(safeOpenFileName(c.given, c.mime), c.expected);
    }
}

TEST(OpenRule, LongNamesAreCutInFrontOfTheExtension)
{
    const QString name = QString(300, QChar(0x6587)) + QStringLiteral(".docx"); // 文 is 3 bytes of UTF-8
    // The input is 300 × 3 + 5 = 905 bytes. With 5 bytes held for ".docx", at most 195 remain for
    // the stem, which is 65 of these characters.
    const QString safe = safeOpenFileName(name);
    // The limit counts UTF-8 bytes, not QString units, so a check on size() of the string itself
    // would let a name three times too long pass.
    EXPECT_LE(safe.toUtf8().size(), 200);
    EXPECT_TRUE(safe.endsWith(QStringLiteral(".docx")));
    EXPECT_TRUE(safe.startsWith(QChar(0x6587)));
    // Emoji (surrogate pairs) are never split in half.
    const QString emoji = QString::fromUtf8("😀").repeated(80) + QStringLiteral(".png");
    // 80 emoji of 4 bytes plus ".png" come to 324 bytes, so a cut has to happen here too.
    const QString cut = safeOpenFileName(emoji);
    EXPECT_LE(cut.toUtf8().size(), 200);
    // Half a surrogate pair has no UTF-8 form and would come back as a replacement character, so
    // an unchanged round trip shows that the cut fell between whole characters.
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut);
}

TEST(OpenRule, RiskByExtensionMimeMagicAndExecBit)
{
    struct Case {
        const char *why;
        QString name;
        QString mime;
        QByteArray head;
        bool exec;
        OpenRisk expected;
    };
    // The strongest sign wins: ELF bytes under "run.sh" give executable, not script.
    // "../x/evil.sh/" ends in a slash, so its base name is empty and the .sh no longer counts. The
    // \x7f stands in a literal of its own because the escape would otherwise take the E of ELF as
    // another hex digit.
    const Case cases[] = {
        {"a document", "周报.pdf", "application/pdf", "%PDF-1.7", false, OpenRisk::none},
        {"an image", "photo.jpg", "image/jpeg", "\xff\xd8\xff", false, OpenRisk::none},
        {"plain text", "说明.txt", "text/plain", "hello", false, OpenRisk::none},
        {"a Windows program", "setup.exe", "application/octet-stream", {}, false, OpenRisk::executable},
        {"upper-case extension", "SETUP.EXE", {}, {}, false, OpenRisk::executable},
        {"a double extension", "photo.jpg.exe", "image/jpeg", {}, false, OpenRisk::executable},
        {"an extension hidden by trailing dots", "run.sh...", "text/plain", {}, false, OpenRisk::script},
        {"a desktop launcher", "link.desktop", "text/plain", "[Desktop Entry]", false, OpenRisk::executable},
        {"a shell script", "deploy.sh", "text/plain", {}, false, OpenRisk::script},
        {"a batch file", "clean.BAT", {}, {}, false, OpenRisk::script},
        {"a python script", "清洗.py", "text/x-python", {}, false, OpenRisk::script},
        {"script MIME under a harmless name", "notes.txt", "application/x-shellscript", {}, false, OpenRisk::script},
        {"MIME with parameters", "x.dat", "Application/X-Executable; charset=binary", {}, false, OpenRisk::executable},
        {"a shebang under a harmless name", "readme.txt", "text/plain", "#!/bin/sh\nrm -rf ~", false, OpenRisk::script},
        {"ELF under an image name", "cat.png", "image/png",
         "\x7f"
         "ELF\x02\x01",
         false, OpenRisk::executable},
        {"PE under a document name", "report.pdf", "application/pdf", "MZ\x90\x00", false, OpenRisk::executable},
        {"Mach-O", "tool", {}, QByteArray("\xcf\xfa\xed\xfe", 4), false, OpenRisk::executable},
        {"the exec bit alone", "data", {}, "plain", true, OpenRisk::executable},
        {"a program beats a script", "run.sh", "text/plain",
         "\x7f"
         "ELF",
         false, OpenRisk::executable},
        {"a name reduced first", "../x/evil.sh/", {}, {}, false, OpenRisk::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(openRiskOf(c.name, c.mime, c.head, c.exec), c.expected);
    }
}

class OpenRuleFileTest : public test::TempHomeTest {};

// The one file is rewritten and its mode changed between calls, so each result comes from what is
// on disk at that moment. The path ends in "f" without an extension; the name to judge is passed
// separately.
TEST_F(OpenRuleFileTest, FileOnDiskIsSniffedAndItsModeRead)
{
    const QString path = home.path() + QStringLiteral("/f");
    test::writeFile(path, "#!/usr/bin/env python3\nprint(1)\n");
    EXPECT_EQ(openRiskOfFile(path, QStringLiteral("notes.txt"), QStringLiteral("text/plain")), OpenRisk::script);
    test::writeFile(path, "plain words");
    // The mode is set outright, so the answer none does not depend on the mode the file was
    // created with.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(openRiskOfFile(path, QStringLiteral("notes.txt"), QStringLiteral("text/plain")), OpenRisk::none);
    // Content, name and MIME type stay as they were; the owner's exec bit is the one difference
    // between none and executable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(openRiskOfFile(path, QStringLiteral("notes.txt"), QStringLiteral("text/plain")), OpenRisk::executable);
    // An empty question means there is nothing to ask. For a script the text has to name the file
    // the user is deciding about.
    EXPECT_TRUE(openRiskQuestion(OpenRisk::none, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(openRiskQuestion(OpenRisk::script, QStringLiteral("x.sh")).contains(QStringLiteral("x.sh")));
}

} // namespace
} // namespace orvane
