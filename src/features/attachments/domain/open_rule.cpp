/*
 * Turns a file name supplied from outside into a plain base name and grades how risky it is to
 * open the file. openRiskOfFile gathers the leading bytes and the permission bits from disk and
 * passes them to openRiskOf, which keeps the strongest grade given by the extension, the MIME
 * type, the leading bytes and the executable bit. The extension is taken from the output of
 * safeOpenFileName, so the grade belongs to the cleaned name and not to the raw one.
 * openRiskQuestion then turns the grade into the text for the user.
 */
#include "features/attachments/domain/open_rule.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>

namespace orvane {

namespace {

// Counted in encoded bytes, not characters: a common Chinese character takes three, so 66 of them
// fit and 67 do not.
constexpr qsizetype kMaxNameBytes = 200;

// Slash and backslash need no case here, because safeOpenFileName has already cut the name behind
// the last of them.
bool isRefusedChar(QChar c)
{
    const char16_t u = c.unicode();
    // C0 controls including NUL, then DEL, then the C1 range 0x80 to 0x9f.
    if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
        return true;
    if (c.category() == QChar::Other_Format) // bidi overrides that disguise an extension
        return true;
    switch (u) {
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

// The dash is trimmed in front but not at the back: "-a.txt" becomes "a.txt", while "a-" keeps its
// dash.
bool isTrimmedFront(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c.isSpace();
}

bool isTrimmedBack(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

// The last dot-separated part, lower-case, without the dot; empty when none.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first or last place does not start an extension: ".profile" and "notes." both give
    // an empty string, "a.tar.gz" gives "gz".
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1).toLower();
}

// Cuts `name` to kMaxNameBytes of UTF-8, keeping a short extension.
QString limited(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const QString ext = extensionOf(name);
    // The + 1 takes the dot along, and cutting from `name` keeps the letter case that extensionOf
    // lowered. An extension over 16 characters is treated as part of the stem and may be cut.
    const QString tail = ext.isEmpty() || ext.size() > 16 ? QString() : name.right(ext.size() + 1);
    QString stem = name.left(name.size() - tail.size());
    // The whole name is measured again after each cut, since a removed character can free a
    // different number of bytes. With ".pdf" as the tail, the stem ends at 196 bytes or fewer.
    while (!stem.isEmpty() && (stem + tail).toUtf8().size() > kMaxNameBytes) {
        stem.chop(1);
        // If the chop took the low half of a surrogate pair, the high half must go too, or the
        // stem would end in a broken character.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + tail;
}

// Entries must be lower-case and without a dot, because they are compared with the result of
// extensionOf.
const QSet<QString> &executableExtensions()
{
    static const QSet<QString> set{
        "exe",  "msi",     "msp",  "com",    "scr",      "pif", "cpl", "dll",  "sys",   "drv",      "ocx",
        "msc",  "gadget",  "lnk",  "url",    "inf",      "reg", "hta", "jar",  "class", "apk",      "app",
        "pkg",  "mpkg",    "dmg",  "deb",    "rpm",      "run", "elf", "so",   "dylib", "appimage", "flatpakref",
        "snap", "desktop", "kext", "action", "workflow", "xpi", "crx", "appx", "msix",  "xbap",     "application",
    };
    return set;
}

// Looked up only when executableExtensions has no match, so an extension listed in both sets would
// count as a program.
const QSet<QString> &scriptExtensions()
{
    static const QSet<QString> set{
        "sh",   "bash", "zsh", "csh", "ksh",    "tcsh", "fish", "command", "tool", "bat",  "cmd",         "ps1",
        "psm1", "psd1", "vbs", "vbe", "js",     "jse",  "mjs",  "wsf",     "wsh",  "wsc",  "sct",         "py",
        "pyw",  "pyc",  "pl",  "pm",  "rb",     "php",  "lua",  "tcl",     "awk",  "scpt", "applescript", "jsa",
        "ahk",  "au3",  "ps2", "msh", "mshxml", "scf",  "shb",  "shs",     "chm",
    };
    return set;
}

bool mimeIs(const QString &mime, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (mime == QLatin1String(n))
            return true;
    }
    return false;
}

OpenRisk riskOfMime(const QString &mimeType)
{
    // Drops parameters and case before the exact comparisons: "Text/X-Python ; charset=utf-8"
    // becomes "text/x-python". The second trim removes the blank left in front of the semicolon.
    const QString mime = mimeType.trimmed().toLower().section(QLatin1Char(';'), 0, 0).trimmed();
    if (mime.isEmpty())
        return OpenRisk::none;
    if (mimeIs(mime, {"application/x-executable",
                      "application/x-sharedlib",
                      "application/x-pie-executable",
                      "application/x-elf",
                      "application/x-msdownload",
                      "application/x-msdos-program",
                      "application/x-ms-installer",
                      "application/x-msi",
                      "application/x-dosexec",
                      "application/vnd.microsoft.portable-executable",
                      "application/x-mach-binary",
                      "application/x-desktop",
                      "application/java-archive",
                      "application/x-java-archive",
                      "application/vnd.android.package-archive",
                      "application/x-apple-diskimage",
                      "application/vnd.debian.binary-package",
                      "application/x-rpm",
                      "application/x-ms-shortcut",
                      "application/x-appimage",
                      "application/hta"}))
        return OpenRisk::executable;
    if (mimeIs(mime, {"application/x-sh",
                      "application/x-shellscript",
                      "text/x-shellscript",
                      "text/x-sh",
                      "application/x-csh",
                      "application/x-bat",
                      "application/x-msdos-batch",
                      "text/x-msdos-batch",
                      "application/x-python",
                      "application/x-python-code",
                      "text/x-python",
                      "text/x-python3",
                      "application/x-perl",
                      "text/x-perl",
                      "application/x-ruby",
                      "text/x-ruby",
                      "application/x-php",
                      "text/x-php",
                      "application/javascript",
                      "text/javascript",
                      "application/x-javascript",
                      "application/ecmascript",
                      "text/vbscript",
                      "text/x-vbscript",
                      "application/x-powershell",
                      "text/x-lua",
                      "application/x-tcl",
                      "text/x-tcl",
                      "application/x-applescript"}))
        return OpenRisk::script;
    return OpenRisk::none;
}

// A head shorter than a signature does not match it, so an empty head gives none.
OpenRisk riskOfHead(const QByteArray &head)
{
    if (head.startsWith("#!"))
        return OpenRisk::script;
    // The literal is split because a hex escape swallows all hex digits that follow it, and the E
    // of ELF is one.
    if (head.startsWith("\x7f"
                        "ELF") ||
        head.startsWith("MZ"))
        return OpenRisk::executable;
    static const char *const machO[] = {"\xfe\xed\xfa\xce", "\xfe\xed\xfa\xcf", "\xce\xfa\xed\xfe", "\xcf\xfa\xed\xfe",
                                        "\xca\xfe\xba\xbe"};
    for (const char *magic : machO) {
        if (head.startsWith(QByteArray(magic, 4)))
            return OpenRisk::executable;
    }
    return OpenRisk::none;
}

} // namespace

// The steps depend on their order: cut the path, replace characters, trim the ends, fill in an
// empty name, limit the length. "C:\tmp\..a?b.txt " becomes "..a?b.txt ", then "..a_b.txt ", then
// "a_b.txt".
QString safeOpenFileName(const QString &serviceName, const QString &mimeType)
{
    QString name = serviceName;
    // Both separators count on every platform, and the later one wins; without either, the result
    // is -1 and the name stays whole.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    for (QChar &c : name) {
        // Replacement comes before trimming, so a leading tab turns into "_" and is then kept,
        // although a leading space is dropped.
        if (isRefusedChar(c))
            c = QLatin1Char('_');
    }
    qsizetype front = 0;
    while (front < name.size() && isTrimmedFront(name.at(front)))
        ++front;
    qsizetype back = name.size();
    // For a name such as ".." the front loop has already consumed everything, so back equals front
    // and the name comes out empty.
    while (back > front && isTrimmedBack(name.at(back - 1)))
        --back;
    name = name.mid(front, back - front);
    if (name.isEmpty()) {
        name = QStringLiteral("附件");
        const QString mime = mimeType.trimmed();
        if (!mime.isEmpty()) {
            const QString suffix = QMimeDatabase().mimeTypeForName(mime).preferredSuffix();
            if (!suffix.isEmpty())
                name += QLatin1Char('.') + suffix;
        }
    }
    // Comes last so that the limit is measured on the final text, with the fallback name and its
    // suffix included.
    return limited(name);
}

OpenRisk openRiskOf(const QString &fileName, const QString &mimeType, const QByteArray &head, bool executableBit)
{
    // The strongest sign wins: a program over a script over nothing.
    OpenRisk risk = OpenRisk::none;
    // Can only lift the grade: a script replaces none, a program replaces both, and none changes
    // nothing. The order of the checks below therefore does not affect the result.
    const auto raise = [&risk](OpenRisk r) {
        if (r == OpenRisk::executable || (r == OpenRisk::script && risk == OpenRisk::none))
            risk = r;
    };
    // Cleaning first matters for a name like "setup.exe. ": it is graded as "exe", where the raw
    // name would give just a blank as its extension.
    const QString ext = extensionOf(safeOpenFileName(fileName));
    if (executableExtensions().contains(ext))
        raise(OpenRisk::executable);
    else if (scriptExtensions().contains(ext))
        raise(OpenRisk::script);
    raise(riskOfMime(mimeType));
    raise(riskOfHead(head));
    if (executableBit)
        raise(OpenRisk::executable);
    return risk;
}

OpenRisk openRiskOfFile(const QString &path, const QString &fileName, const QString &mimeType)
{
    QByteArray head;
    QFile file(path);
    // If the file cannot be opened, the head stays empty and the content check adds nothing; the
    // name, the MIME type and the permissions still count.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(64);
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const bool exec =
        p & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeUser);
    return openRiskOf(fileName, mimeType, head, exec);
}

QString openRiskQuestion(OpenRisk risk, const QString &fileName)
{
    switch (risk) {
    case OpenRisk::none:
        return {};
    case OpenRisk::executable:
        return QStringLiteral("「") + fileName +
               QStringLiteral("」是可执行程序，打开后可能直接运行。只在确认来源可信时继续。");
    case OpenRisk::script:
        return QStringLiteral("「") + fileName +
               QStringLiteral("」是脚本文件，打开后可能直接运行。只在确认来源可信时继续。");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

} // namespace orvane
