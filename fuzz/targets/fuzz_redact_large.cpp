// The log redactor on long texts (up to 1 MB): the input picks a piece of
// text (from pieces that open quotes, URLs, escapes and brackets, but name no
// secret of their own), repeated up to a length its first two bytes choose,
// with a secret planted after it in one of the secret forms. The redactor returns (libFuzzer's
// time-out catches one that is not linear enough), the secret is gone and a
// second pass changes nothing.
#include "core/logging/redact.h"
#include "fuzz_support.h"

#include <iterator>

using namespace orvane;

namespace {

struct Form {
    const char *before;
    const char *after;
};

const Form kForms[] = {
    {"token=", ""},
    {"{\"accessToken\":\"", "\"}"},
    {"Bearer ", ""},
    {"botToken: ", ""},
    {"QMap((\"accessToken\", QVariant(QString, \"", "\")))"},
    {"https://h/x?sig=", ""},
    {"x-api-key: ", ""},
};

const char *const kPieces[] = {"a", "Zb", " ", "\"", "'",    "\\", "https://", "h.example/", "{id}", "{", "}",
                               "(", ")",  "[", "]",  ":",    "=",  ",",        ";",          "?",    "#", "&",
                               "%", "\n", "@", "//", "下载", "，", "x)",       "]",          "eyJ",  ".", "-"};

QString pieceOf(const uint8_t *data, size_t size)
{
    QString out;
    for (size_t i = 0; i < size; ++i)
        out += QString::fromUtf8(kPieces[data[i] % std::size(kPieces)]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const qsizetype length = qsizetype((size_t(data[0]) << 8 | data[1]) % 1025) * 1024; // up to 1 MB
    const Form &form = kForms[data[2] % std::size(kForms)];
    const QString piece = pieceOf(data + 3, size - 3);
    if (piece.isEmpty())
        return 0;
    QString text;
    text.reserve(length + 64);
    while (text.size() < length)
        text += piece;
    const QString secret = QStringLiteral("Q7zSecretValue9");
    // The form starts after a blank, as text around a form is separated from it.
    text += QStringLiteral(" ") + QString::fromUtf8(form.before) + secret + QString::fromUtf8(form.after);

    const QString once = redactSecrets(text);
    if (once.contains(QStringLiteral("zSecretValue")))
        fuzz::fail("no planted secret is left", text.right(400) + QStringLiteral("\n=> ") + once.right(400));
    if (redactSecrets(once) != once)
        fuzz::fail("a second pass changes nothing", text.left(400));
    return 0;
}
