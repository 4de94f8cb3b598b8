// The log redactor. Any text: a second pass changes nothing (and no input
// hangs: libFuzzer's time-out catches one). Texts built from a secret wrapped
// in one of the secret forms, with text around it: the secret is gone.
#include "core/logging/redact.h"
#include "fuzz_support.h"

#include <iterator>

using namespace orvane;

namespace {

struct Form {
    const char *before;
    const char *after;
    const char *alphabet; // what the secret may hold in this form
};

const char *const kAscii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~+/";
const char *const kPunctuated = "abcXYZ0189-._~+/;:!@#$%^*()[]{},?=";
const char *const kQuoted = "abc XYZ 0189-._~+/;:!@#$%^*()[]{},?=&<>";

const Form kForms[] = {
    {"token=", "", kPunctuated},
    {"access_token = ", "", kPunctuated},
    {"auth.refresh_token=", "", kPunctuated},
    {"token=\"", "\"", kQuoted},
    {"token='", "'", kQuoted},
    {"{\"accessToken\":\"", "\"}", kQuoted},
    {"{\\\"botToken\\\":\\\"", "\\\"}", kQuoted},
    {"{'password': '", "'}", kQuoted},
    {"QMap((\"accessToken\", QVariant(QString, \"", "\")))", kQuoted},
    {"--token ", "", kPunctuated},
    {"Bearer ", "", kAscii},
    {"Bearer: ", "", kAscii},
    {"authorization: Basic ", "", kAscii},
    {"x-api-key: ", "", kAscii},
    {"token%3D", "%26a%3D1", kAscii},
    // Sentence punctuation after a URL is not part of it, so a query value here
    // does not end in one.
    {"https://h/附件/a.pdf?X-Amz-Signature=", "", "abcXYZ0189-_~+/%"},
    {"ws://user:", "@h/p", "abc0189-._~"},
    {"{\"token:\":\"", "\"}", kQuoted},
    {"{\"password\":", "}", "0123456789"},
};

// Text around a form: words, blanks, Chinese text and punctuation that does
// not open a quote or an escape.
QString surrounding(const QByteArray &bytes)
{
    static const QString alphabet = QStringLiteral("abz AZ09 _-.:=,;!?()[]{}&@#%/\n\t下载失败，。：（）");
    QString out;
    for (char b : bytes)
        out += alphabet[int(uchar(b)) % alphabet.size()];
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] < 0x80) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
        const QString once = redactSecrets(text);
        if (redactSecrets(once) != once)
            fuzz::fail("a second pass changes nothing", text);
        return 0;
    }

    const Form &form = kForms[size_t(data[0] - 0x80) % std::size(kForms)];
    const QList<QByteArray> parts = fuzz::split(data + 1, size - 1, 3);
    const std::string alphabet = form.alphabet;
    std::string secret = "Q7";
    for (char b : parts[1])
        secret += alphabet[size_t(uchar(b)) % alphabet.size()];
    if (secret.size() < 8)
        return 0;
    const QString prefix = surrounding(parts[0]);
    const QString suffix = surrounding(parts[2]);
    const QString text = prefix + QStringLiteral(" ") + QString::fromUtf8(form.before) +
                         QString::fromStdString(secret) + QString::fromUtf8(form.after) + QStringLiteral(" ") + suffix;
    const QString tail = QString::fromStdString(secret.substr(2));
    const QString once = redactSecrets(text);
    if (once.contains(tail) && !(prefix + suffix).contains(tail))
        fuzz::fail("no secret is left", text + QStringLiteral("\n=> ") + once);
    if (redactSecrets(once) != once)
        fuzz::fail("a second pass changes nothing", text);
    return 0;
}
