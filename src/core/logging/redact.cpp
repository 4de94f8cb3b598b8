#include "core/logging/redact.h"

namespace orvane {
namespace {

// The redactor is one left-to-right scanner. Every rule looks ahead at most to
// the end of the run it masks (a word, a quoted text, a URL, a line), and the
// scanner then continues after that run, so a text of any length is handled
// in time proportional to its length and no rule can give up half-way.

using Pos = qsizetype;

constexpr char16_t kEllipsis = u'\u2026';
const QString kMask = QStringLiteral("***");

bool isAsciiAlnum(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// Characters of a name ("auth.refresh_token", "x-api-key", "--token").
bool isNameChar(char16_t c)
{
    return isAsciiAlnum(c) || c == '_' || c == '.' || c == '-';
}
bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t';
}
bool isSpace(char16_t c)
{
    return QChar::isSpace(char32_t(c));
}
bool isLineEnd(char16_t c)
{
    return c == '\n' || c == '\r';
}
// CJK symbols and punctuation, full-width forms: "，" "。" "（" "）" "；".
bool isCjkPunctuation(char16_t c)
{
    return (c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xffef);
}
// Characters of an RFC 6750 credential.
bool isTokenChar(char16_t c)
{
    return isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
}
bool isBase64UrlChar(char16_t c)
{
    return isAsciiAlnum(c) || c == '_' || c == '-';
}
char16_t asciiLower(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

bool equalsCi(QStringView s, QLatin1StringView word)
{
    if (s.size() != word.size())
        return false;
    for (Pos i = 0; i < s.size(); ++i) {
        if (asciiLower(s[i].unicode()) != char16_t(word[i].unicode()))
            return false;
    }
    return true;
}

bool endsWithCi(QStringView s, QLatin1StringView suffix)
{
    return s.size() >= suffix.size() && equalsCi(s.right(suffix.size()), suffix);
}

// A name whose value is a secret: anything ending in token, secret, password,
// passwd or api key. The suffix must end the name, so "max_tokens",
// "tokenPrefix" or "apiKeyMask" are not secrets.
bool isSecretName(QStringView name)
{
    static const QLatin1StringView suffixes[] = {QLatin1StringView("token"),    QLatin1StringView("secret"),
                                                 QLatin1StringView("password"), QLatin1StringView("passwd"),
                                                 QLatin1StringView("apikey"),   QLatin1StringView("api_key"),
                                                 QLatin1StringView("api-key")};
    for (QLatin1StringView s : suffixes) {
        if (endsWithCi(name, s))
            return true;
    }
    return false;
}

bool isHeaderName(QStringView name)
{
    return equalsCi(name, QLatin1StringView("authorization")) ||
           equalsCi(name, QLatin1StringView("proxy-authorization"));
}

// "key" alone (also as the last part of a dotted name) counts in the "=" form.
bool isBareKeyName(QStringView name)
{
    const Pos dot = name.lastIndexOf(u'.');
    QStringView last = dot < 0 ? name : name.mid(dot + 1);
    while (last.startsWith(u'-'))
        last = last.mid(1);
    return equalsCi(last, QLatin1StringView("key"));
}

// The name a quoted member name ends in: "token", "auth token" and "token:"
// all name a token.
bool isSecretMemberName(QStringView content)
{
    Pos end = content.size();
    while (end > 0 && (isSpace(content[end - 1].unicode()) || content[end - 1] == u':' || content[end - 1] == u'='))
        --end;
    Pos start = end;
    while (start > 0 && isNameChar(content[start - 1].unicode()))
        --start;
    const QStringView name = content.mid(start, end - start);
    return !name.isEmpty() && (isSecretName(name) || isHeaderName(name));
}

// What is still open on the line before a bare value: a bracket or a quote
// that the value may close ("(token=S)", "<key=S>", "'token: S'"). Only such
// a closer ends a bare value early; any other quote, bracket or angle belongs
// to the value, so a secret with punctuation in it is masked whole.
struct OpenBefore {
    bool paren = false, bracket = false, brace = false, angle = false;
    bool doubleQuote = false, singleQuote = false, backtick = false;

    bool closes(char16_t c) const
    {
        switch (c) {
        case ')':
            return paren;
        case ']':
            return bracket;
        case '}':
            return brace;
        case '>':
            return angle;
        case '"':
            return doubleQuote;
        case '\'':
            return singleQuote;
        case '`':
            return backtick;
        default:
            return false;
        }
    }
};

// How far back a value's openers are looked for: enough for any log line's
// prefix, and it keeps the scan linear. An opener further back is missed,
// and the value then runs on to the next blank: more is masked, never less.
constexpr qsizetype kOpenerLookBack = 512;

class Redactor {
public:
    explicit Redactor(QStringView text) : s(text) { out.reserve(text.size() + 16); }

    QString run()
    {
        scan(0, s.size());
        return std::move(out);
    }

private:
    QStringView s;
    QString out;
    // The openers before the bare value being masked.
    OpenBefore open;

    char16_t at(Pos i) const { return s[i].unicode(); }
    void put(Pos from, Pos to) { out += s.mid(from, to - from); }
    void putChar(char16_t c) { out += QChar(c); }
    bool startsWithAt(Pos i, Pos end, QLatin1StringView what, bool ci) const
    {
        if (end - i < what.size())
            return false;
        for (Pos k = 0; k < what.size(); ++k) {
            const char16_t c = ci ? asciiLower(at(i + k)) : at(i + k);
            if (c != char16_t(what[k].unicode()))
                return false;
        }
        return true;
    }
    Pos skipBlanks(Pos i, Pos end) const
    {
        while (i < end && isBlank(at(i)))
            ++i;
        return i;
    }
    Pos skipSpaces(Pos i, Pos end) const
    {
        while (i < end && isSpace(at(i)))
            ++i;
        return i;
    }
    bool escapedQuoteAt(Pos i, Pos end) const { return i + 1 < end && at(i) == '\\' && at(i + 1) == '"'; }

    // The URL the scanner is inside: its path is scanned as ordinary text, so
    // that a name glued to it ("…/x)Bearer <credential>") keeps its rules;
    // from `cut` (its "?" or "#") to `end` it is dropped.
    struct Url {
        bool active = false;
        Pos cut = 0;
        Pos end = 0;
    };

    // One loop over [begin, end): every rule returns where it stopped, and no
    // rule calls back into the loop except for a quoted member name, whose
    // text holds no quote and so nests no further.
    void scan(Pos begin, Pos end)
    {
        Url u;
        Pos i = begin;
        while (i < end) {
            if (u.active) {
                if (i >= u.end) {
                    u.active = false;
                } else if (i >= u.cut) {
                    // At the query, or inside it after an escaped pair took its "?".
                    i = dropQuery(u, i);
                    u.active = false;
                    continue;
                }
            }
            // In a path with a query, a value stops where the query starts:
            // the query goes whole.
            const Pos limit = u.active && u.cut < u.end ? u.cut : end;
            const char16_t c = at(i);
            if (isNameChar(c)) {
                i = word(i, limit, end, u);
            } else if (c == '"') {
                i = doubleQuoted(i, end);
            } else if (c == '\'') {
                i = singleQuoted(i, end);
            } else if (c == '\\' && i + 1 < end) {
                if (at(i + 1) == '"') {
                    i = escapedMember(i, end);
                } else {
                    // An escaped character is never the start of anything.
                    put(i, i + 2);
                    i += 2;
                }
            } else {
                putChar(c);
                ++i;
            }
        }
    }

    // ---- words: names with their values, URLs, Bearer credentials, JWTs ----

    // A word at i. Its value may run to `limit`; a Bearer credential or a
    // header value glued to the end of a URL may run past the URL, to `end`.
    Pos word(Pos i, Pos limit, Pos end, Url &u)
    {
        Pos j = i;
        while (j < limit && isNameChar(at(j)))
            ++j;
        const QStringView w = s.mid(i, j - i);

        if (j < limit && at(j) == ':' && slashesAt(j + 1, limit) && isUrlScheme(w)) {
            put(i, j);
            return url(j, end, u);
        }
        if (isBearerWord(w)) {
            if (const Pos next = bearer(i, j, end); next > 0)
                return next;
        }
        if (limit < end)
            end = limit;
        const bool secret = isSecretName(w);
        const bool header = isHeaderName(w);
        const bool bareKey = !secret && isBareKeyName(w);
        if (secret || header || bareKey) {
            open = openBefore(i);
            const Pos p = skipBlanks(j, end);
            if (p < end && at(p) == '=' && (secret || bareKey)) {
                putWord(i, j);
                put(j, p + 1);
                const Pos v = skipBlanks(p + 1, end);
                put(p + 1, v);
                return assignedValue(v, end);
            }
            if (secret && startsWithAt(j, end, QLatin1StringView("%3d"), true)) {
                putWord(i, j);
                put(j, j + 3);
                return percentValue(j + 3, end);
            }
            if (p < end && at(p) == ':' && (secret || header)) {
                putWord(i, j);
                put(j, p + 1);
                const Pos v = skipSpaces(p + 1, end);
                put(p + 1, v);
                return colonValue(v, end);
            }
            if (secret && w.startsWith(QLatin1StringView("--")) && p > j && p < end && !isLineEnd(at(p))) {
                putWord(i, j);
                put(j, p);
                return flagValue(p, end);
            }
        }
        putWord(i, j);
        return j;
    }

    // A word as it stands, with any JSON web token in it masked.
    void putWord(Pos i, Pos j)
    {
        Pos from = i;
        Pos k = i;
        while (k + 3 <= j) {
            if (at(k) == 'e' && at(k + 1) == 'y' && at(k + 2) == 'J' &&
                (k == i || !(isAsciiAlnum(at(k - 1)) || at(k - 1) == '_'))) {
                // eyJ<4 or more>.<4 or more>.<any>
                Pos p = k + 3;
                const Pos first = p;
                while (p < j && isBase64UrlChar(at(p)))
                    ++p;
                const Pos firstEnd = p;
                bool ok = firstEnd - first >= 4 && p < j && at(p) == '.';
                if (ok) {
                    const Pos second = ++p;
                    while (p < j && isBase64UrlChar(at(p)))
                        ++p;
                    ok = p - second >= 4 && p < j && at(p) == '.';
                }
                if (ok) {
                    ++p;
                    while (p < j && isBase64UrlChar(at(p)))
                        ++p;
                    put(from, k);
                    out += kMask;
                    from = k = p;
                    continue;
                }
                // Every later start inside the same first run fails the same way.
                k = std::max(k + 1, firstEnd);
                continue;
            }
            ++k;
        }
        put(from, j);
    }

    // The brackets and quotes left open on the line before i.
    OpenBefore openBefore(Pos i) const
    {
        Pos start = i;
        const Pos limit = std::max<Pos>(0, i - kOpenerLookBack);
        while (start > limit && !isLineEnd(at(start - 1)))
            --start;
        constexpr int depth = 32;
        char16_t stack[depth];
        int n = 0;
        for (Pos k = start; k < i; ++k) {
            const char16_t c = at(k);
            if (c == '\\') {
                ++k;
                continue;
            }
            if (c == '(' || c == '[' || c == '{' || c == '<') {
                if (n < depth)
                    stack[n++] = c;
            } else if (c == ')' || c == ']' || c == '}' || c == '>') {
                const char16_t opener = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : '<';
                if (n > 0 && stack[n - 1] == opener)
                    --n;
            } else if (c == '"' || c == '\'' || c == '`') {
                if (n > 0 && stack[n - 1] == c)
                    --n;
                else if (n < depth)
                    stack[n++] = c;
            }
        }
        OpenBefore o;
        for (int k = 0; k < n; ++k) {
            switch (stack[k]) {
            case '(':
                o.paren = true;
                break;
            case '[':
                o.bracket = true;
                break;
            case '{':
                o.brace = true;
                break;
            case '<':
                o.angle = true;
                break;
            case '"':
                o.doubleQuote = true;
                break;
            case '\'':
                o.singleQuote = true;
                break;
            default:
                o.backtick = true;
                break;
            }
        }
        return o;
    }

    // ---- values ----

    // A quoted value at i (quote q): its text becomes "***". Without a closing
    // quote on the line, the rest of the line is masked.
    Pos quotedValue(Pos i, Pos end)
    {
        const char16_t q = at(i);
        Pos c = i + 1;
        while (c < end && at(c) != q && !isLineEnd(at(c)))
            c += (at(c) == '\\' && c + 1 < end && !isLineEnd(at(c + 1))) ? 2 : 1;
        const bool closed = c < end && at(c) == q;
        putChar(q);
        out += kMask;
        if (closed)
            putChar(q);
        return closed ? c + 1 : c;
    }

    // \"value\" inside a JSON text that is itself a JSON string.
    Pos escapedQuotedValue(Pos i, Pos end)
    {
        Pos c = i + 2;
        while (c < end && !escapedQuoteAt(c, end) && !isLineEnd(at(c)))
            ++c;
        out += QLatin1StringView("\\\"");
        out += kMask;
        if (escapedQuoteAt(c, end)) {
            out += QLatin1StringView("\\\"");
            return c + 2;
        }
        return c;
    }

    Pos maskRun(Pos i, Pos runEnd)
    {
        if (runEnd > i)
            out += kMask;
        return runEnd;
    }

    // name=value, name = value, name="value": the value runs to a blank, an
    // "&", Chinese punctuation, or a quote or angle bracket that closes one
    // opened before it; other punctuation, brackets among it, belongs to it
    // ("password=p;rest" and "api_key=Qz%<L([C)" are one secret each).
    Pos assignedValue(Pos i, Pos end)
    {
        if (i < end && (at(i) == '"' || at(i) == '\''))
            return quotedValue(i, end);
        return maskRun(i, run(i, end, [&](Pos j) { return endsAssignedValue(j, end); }));
    }

    // The end of a value's run: up to where stop() holds. An escaped pair is
    // taken whole, and a value never ends between a backslash and the quote
    // it escapes: the mask would leave that quote unescaped.
    template <typename Stop> Pos run(Pos j, Pos end, Stop stop) const
    {
        while (j < end && !stop(j)) {
            if (at(j) != '\\') {
                ++j;
                continue;
            }
            if (j + 1 < end && (at(j + 1) == '"' || at(j + 1) == '\''))
                break;
            j += j + 1 < end ? 2 : 1;
        }
        return j;
    }

    bool endsAssignedValue(Pos j, Pos end) const
    {
        const char16_t c = at(j);
        return isSpace(c) || c == '&' || isCjkPunctuation(c) || escapedQuoteAt(j, end) ||
               (open.closes(c) && !isCloser(c));
    }

    // name%3Dvalue: as "=", and an encoded "&" (%26) also ends the value.
    Pos percentValue(Pos i, Pos end)
    {
        return maskRun(i, run(i, end, [&](Pos j) {
                           return endsAssignedValue(j, end) || startsWithAt(j, end, QLatin1StringView("%26"), false);
                       }));
    }

    // name: value, as in header dumps and printed maps. The value is quoted or
    // a run of ASCII, so "token: 已过期" stays readable. An authorization
    // value keeps its scheme word inside the mask.
    Pos colonValue(Pos i, Pos end)
    {
        if (i >= end)
            return i;
        if (at(i) == '"' || at(i) == '\'') {
            // The mask takes the quotes, so ASCII right after the closing
            // quote would join the value on the next pass: it goes now.
            Pos j = i + 1;
            while (j < end && at(j) != at(i) && !isLineEnd(at(j)))
                j += (at(j) == '\\' && j + 1 < end && !isLineEnd(at(j + 1))) ? 2 : 1;
            if (j < end && at(j) == at(i))
                j = colonRun(j + 1, end);
            out += kMask;
            return j;
        }
        Pos j = i;
        while (j < end && isAsciiAlnum(at(j)))
            ++j;
        const QStringView scheme = s.mid(i, j - i);
        if (!scheme.isEmpty() && j < end && isSpace(at(j)) &&
            (equalsCi(scheme, QLatin1StringView("bearer")) || equalsCi(scheme, QLatin1StringView("basic")) ||
             equalsCi(scheme, QLatin1StringView("token")) || equalsCi(scheme, QLatin1StringView("digest")))) {
            const Pos k = skipSpaces(j, end);
            const Pos credentialEnd = colonRun(k, end);
            return maskRun(i, credentialEnd > k ? credentialEnd : j);
        }
        const Pos runEnd = colonRun(i, end);
        // "token: botToken: S": the value is the next name's, which masks its own.
        if (runEnd > i && at(runEnd - 1) == ':' && isSecretOrHeader(s.mid(i, runEnd - 1 - i)))
            return i;
        return maskRun(i, runEnd);
    }

    static bool isSecretOrHeader(QStringView name) { return isSecretName(name) || isHeaderName(name); }

    // A value in the "name: value" form runs to a blank, a character outside
    // ASCII, or a quote or angle bracket that closes one opened before it. A
    // comma, a semicolon or a closing bracket ends it only where the text goes
    // on with a blank (or ends): "{token: a, user: u}" ends at ",",
    // "token: Qz,YF(?2:S" and "id_token: Qz%>R?{=K" are one value each.
    Pos colonRun(Pos i, Pos end) const
    {
        Pos j = i;
        while (j < end) {
            const char16_t c = at(j);
            if (c > 0x7f || isSpace(c) || (open.closes(c) && !isCloser(c)))
                break;
            if (c == '\\') {
                if (j + 1 < end && (at(j + 1) == '"' || at(j + 1) == '\''))
                    break;
                j += j + 1 < end ? 2 : 1;
                continue;
            }
            if (isCloser(c)) {
                Pos k = j;
                while (k < end && isCloser(at(k)))
                    ++k;
                if (k == end || endsAfterCloser(k, end))
                    break;
                j = k;
                continue;
            }
            ++j;
        }
        return j;
    }

    static bool isCloser(char16_t c) { return c == ',' || c == ';' || c == ')' || c == ']' || c == '}'; }

    bool endsAfterCloser(Pos k, Pos end) const
    {
        const char16_t c = at(k);
        return c > 0x7f || isSpace(c) || escapedQuoteAt(k, end) || open.closes(c);
    }

    // --token value: the next blank-separated word, unless it is another option.
    Pos flagValue(Pos i, Pos end)
    {
        if (at(i) == '-')
            return i;
        if (at(i) == '"' || at(i) == '\'')
            return quotedValue(i, end);
        return maskRun(i, run(i, end, [&](Pos j) { return isSpace(at(j)); }));
    }

    // ---- Bearer credentials ----

    bool isBearerWord(QStringView w) const
    {
        if (!endsWithCi(w, QLatin1StringView("bearer")))
            return false;
        return w.size() == 6 || !isAsciiAlnum(w[w.size() - 7].unicode());
    }

    // "Bearer <credential>" and "Bearer: <credential>"; 0 when there is none.
    Pos bearer(Pos i, Pos j, Pos end)
    {
        Pos p = j;
        if (p < end && at(p) == ':')
            p = skipBlanks(p + 1, end);
        else if (p < end && isSpace(at(p)))
            p = skipSpaces(p, end);
        else
            return 0;
        Pos k = p;
        while (k < end && isTokenChar(at(k)))
            ++k;
        if (k == p)
            return 0;
        // Another "Bearer", or a name with its own value ("Bearer token: S"),
        // is no credential: the scanner takes it by its own rule.
        const QStringView credential = s.mid(p, k - p);
        if (isBearerWord(credential))
            return 0;
        if (isSecretName(credential) || isHeaderName(credential)) {
            const Pos q = skipBlanks(k, end);
            if (q < end && (at(q) == ':' || at(q) == '='))
                return 0;
        }
        // The padding, and whatever is glued after it ("Bearer a=b").
        while (k < end && (isTokenChar(at(k)) || at(k) == '='))
            ++k;
        putWord(i, j);
        put(j, p);
        out += kMask;
        return k;
    }

    // ---- quoted member names ----

    // A JSON string at i: taken whole. When a ":" follows, it is a member name
    // and a secret name masks the member's value; "(" "name", value ")" is a
    // printed pair (Qt's debug output of maps and variants).
    Pos doubleQuoted(Pos i, Pos end)
    {
        const Pos c = closingQuote(i, end);
        // A quote closes a text when no word is glued to it: in
        // 'a"b {"token":"S"}' the quote at "b" is a stray one, and pairing it
        // would take '{' for a text and "token" for what follows one.
        if (c < 0 || (c + 1 < end && isNameChar(at(c + 1)))) {
            putChar('"');
            return i + 1;
        }
        const bool openedPair = out.endsWith(u'(');
        putChar('"');
        const QString name = scanned(i + 1, c);
        putChar('"');
        return afterQuotedName(c, name, end, openedPair);
    }

    // A single-quoted text is taken whole only as a member name: an apostrophe
    // in prose must not swallow the rest of the line.
    Pos singleQuoted(Pos i, Pos end)
    {
        const Pos c = closingQuote(i, end);
        const bool openedPair = out.endsWith(u'(');
        if (c < 0 || !isMemberNameAt(c, end, openedPair)) {
            putChar('\'');
            return i + 1;
        }
        putChar('\'');
        const QString name = scanned(i + 1, c);
        putChar('\'');
        return afterQuotedName(c, name, end, openedPair);
    }

    // The closing quote of the quoted text at i on the same line, or -1.
    Pos closingQuote(Pos i, Pos end) const
    {
        const char16_t q = at(i);
        Pos c = i + 1;
        while (c < end) {
            const char16_t ch = at(c);
            if (ch == q)
                return c;
            if (isLineEnd(ch))
                return -1;
            c += (ch == '\\' && c + 1 < end && !isLineEnd(at(c + 1))) ? 2 : 1;
        }
        return -1;
    }

    bool isMemberNameAt(Pos c, Pos end, bool openedPair) const
    {
        const Pos p = skipSpaces(c + 1, end);
        if (p >= end)
            return false;
        // The "(" is looked for in what was written, which is what a second
        // pass sees: a mask may have taken the "(" of the input.
        return at(p) == ':' || (at(p) == ',' && openedPair);
    }

    // Scans [from, to) and returns what it gave. Whether a member name is a
    // secret is decided on this redacted form, which is what a second pass
    // sees, so that both passes take the same way.
    QString scanned(Pos from, Pos to)
    {
        const qsizetype start = out.size();
        scan(from, to);
        return out.mid(start);
    }

    // After a quoted text closed at c: the value of a secret member, or nothing.
    Pos afterQuotedName(Pos c, const QString &name, Pos end, bool openedPair)
    {
        const Pos after = c + 1;
        if (!isMemberNameAt(c, end, openedPair) || !isSecretMemberName(name))
            return after;
        Pos p = skipSpaces(after, end);
        const bool pair = at(p) == ',';
        put(after, p + 1);
        const Pos v = skipSpaces(p + 1, end);
        put(p + 1, v);
        return pair ? pairValue(v, end) : memberValue(v, end);
    }

    // The value of a JSON (or printed map) member: a string, or a bare scalar
    // other than null, true and false. Objects and arrays are left as they are.
    Pos memberValue(Pos i, Pos end)
    {
        if (i >= end)
            return i;
        if (at(i) == '"' || at(i) == '\'')
            return quotedValue(i, end);
        if (escapedQuoteAt(i, end))
            return escapedQuotedValue(i, end);
        Pos j = i;
        while (j < end) {
            const char16_t c = at(j);
            if (isSpace(c) || c == ',' || c == '}' || c == ']' || c == '"' || c == '\'' || c == '[' || c == '{' ||
                c == '\\' || c == ')')
                break;
            ++j;
        }
        const QStringView v = s.mid(i, j - i);
        if (v == u"null" || v == u"true" || v == u"false") {
            put(i, j);
            return j;
        }
        return maskRun(i, j);
    }

    // ("name", QVariant(QString, "value")) or ("name", "value").
    Pos pairValue(Pos i, Pos end)
    {
        if (startsWithAt(i, end, QLatin1StringView("QVariant("), false)) {
            Pos t = i + 9;
            while (t < end && at(t) != ',' && at(t) != ')' && !isLineEnd(at(t)))
                ++t;
            if (t >= end || at(t) != ',') {
                put(i, t);
                return t;
            }
            const Pos v = skipSpaces(t + 1, end);
            put(i, v);
            return pairScalar(v, end);
        }
        return pairScalar(i, end);
    }

    Pos pairScalar(Pos i, Pos end)
    {
        if (i >= end)
            return i;
        if (at(i) == '"' || at(i) == '\'')
            return quotedValue(i, end);
        // A bare scalar (a number, a flag) that the pair closes; anything else,
        // such as a nested printed value, is left to the scanner.
        Pos j = i;
        while (j < end && (isNameChar(at(j)) || at(j) == '+' || at(j) == ':'))
            ++j;
        if (j < end && at(j) != ')' && at(j) != ',')
            return i;
        return maskRun(i, j);
    }

    // \"name\": value in JSON that was itself put into a JSON string.
    Pos escapedMember(Pos i, Pos end)
    {
        Pos c = i + 2;
        while (c < end && !escapedQuoteAt(c, end) && !isLineEnd(at(c)))
            ++c;
        const Pos p = escapedQuoteAt(c, end) ? skipSpaces(c + 2, end) : end;
        if (p >= end || at(p) != ':') {
            put(i, i + 2);
            return i + 2;
        }
        put(i, i + 2);
        const QString name = scanned(i + 2, c);
        put(c, c + 2);
        if (!isSecretMemberName(name))
            return c + 2;
        put(c + 2, p + 1);
        const Pos v = skipSpaces(p + 1, end);
        put(p + 1, v);
        return memberValue(v, end);
    }

    // ---- URLs ----

    bool slashesAt(Pos i, Pos end) const
    {
        return startsWithAt(i, end, QLatin1StringView("//"), false) ||
               startsWithAt(i, end, QLatin1StringView("\\/\\/"), false);
    }

    static bool isUrlScheme(QStringView w)
    {
        return endsWithCi(w, QLatin1StringView("http")) || endsWithCi(w, QLatin1StringView("https")) ||
               endsWithCi(w, QLatin1StringView("ws")) || endsWithCi(w, QLatin1StringView("wss"));
    }

    bool endsUrl(Pos i, Pos end) const
    {
        const char16_t c = at(i);
        return isSpace(c) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
               c == '|' || c == '^' || isCjkPunctuation(c) || escapedQuoteAt(i, end) ||
               (c == '\\' && i + 1 < end && at(i + 1) == '\'');
    }

    static bool isTrailingPunctuation(char16_t c)
    {
        return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == ')' || c == ']';
    }

    // "{name}" at i, as in a path template ("/api/{id}"): the position after
    // it, or i when there is none.
    Pos templateSegment(Pos i, Pos end) const
    {
        Pos k = i + 1;
        while (k < end && isNameChar(at(k)))
            ++k;
        return k > i + 1 && k < end && at(k) == '}' ? k + 1 : i;
    }

    // The end of a URL whose host starts at `start`: punctuation that ends a
    // sentence is not part of it.
    Pos urlEndFrom(Pos start, Pos end) const
    {
        Pos j = start;
        while (j < end) {
            if (at(j) == '{') {
                const Pos after = templateSegment(j, end);
                if (after == j)
                    break;
                j = after;
                continue;
            }
            if (endsUrl(j, end))
                break;
            ++j;
        }
        while (j > start && isTrailingPunctuation(at(j - 1)))
            --j;
        return j;
    }

    // From the ":" after the scheme: writes the scheme's slashes and the host,
    // with user info masked, and leaves the scanner in the path, which it
    // scans as ordinary text up to the query. A URL inside the path of
    // another one ends where that one ends.
    Pos url(Pos colon, Pos end, Url &u)
    {
        const Pos start = colon + 1 + (at(colon + 1) == '/' ? 2 : 4);
        put(colon, start);
        const bool outer = !u.active;
        if (outer) {
            u.end = urlEndFrom(start, end);
            u.active = true;
        }
        Pos authorityEnd = start;
        while (authorityEnd < u.end) {
            const char16_t c = at(authorityEnd);
            if (c == '/' || c == '\\' || c == '?' || c == '#')
                break;
            ++authorityEnd;
        }
        const Pos atSign = s.mid(start, authorityEnd - start).lastIndexOf(u'@');
        if (atSign >= 0) {
            out += kMask;
            put(start + atSign, authorityEnd);
        } else {
            put(start, authorityEnd);
        }
        // The first "?" or "#" after the outer host is also the first after
        // the host of a URL in its path: the path ends there for both.
        if (outer) {
            Pos cut = authorityEnd;
            while (cut < u.end && at(cut) != '?' && at(cut) != '#')
                ++cut;
            u.cut = cut;
        }
        return authorityEnd;
    }

    // The query (and fragment) of the URL: "?…" (or "#…"). A name glued to
    // the end of it that takes a value ("?x]bearer <credential>") is left to
    // the scanner, which masks what follows it.
    Pos dropQuery(const Url &u, Pos from)
    {
        const Pos first = from == u.cut ? u.cut + 1 : from;
        Pos tail = u.end;
        while (tail > first && isNameChar(at(tail - 1)))
            --tail;
        const QStringView w = s.mid(tail, u.end - tail);
        const Pos next = skipBlanks(u.end, s.size());
        const bool named = !w.isEmpty() && next < s.size() &&
                           ((isBearerWord(w) && next > u.end && isTokenChar(at(next))) ||
                            ((isSecretName(w) || isHeaderName(w)) && (at(next) == ':' || at(next) == '=')));
        const Pos until = named ? tail : u.end;
        if (from == u.cut)
            putChar(at(u.cut));
        if (first < until)
            out += QChar(kEllipsis);
        return until;
    }
};

QString redactOnce(const QString &text)
{
    return Redactor(text).run();
}

} // namespace

QString redactSecrets(const QString &text)
{
    QString once = redactOnce(text);
    // Masking can, in contrived texts with unbalanced quotes, change how the
    // quotes further on pair up; another pass then masks what the new pairing
    // shows. Ordinary texts are stable after one pass. A text that is still
    // changing after many passes is withheld whole: applying the result again
    // must change nothing, and nothing of it may leak.
    for (int pass = 0; pass < 16; ++pass) {
        QString again = redactOnce(once);
        if (again == once)
            return once;
        once = std::move(again);
    }
    return kMask;
}

} // namespace orvane
