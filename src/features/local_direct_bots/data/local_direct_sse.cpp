/*
 * Cuts a byte stream that arrives in arbitrary pieces into whole lines and passes on the payload
 * of the data lines. feed() hands a line straight out of the chunk when it lies entirely inside
 * it, and stores only an unfinished tail in m_partial for the next call to complete. finish()
 * flushes that tail once the input has ended. Both send lines through takeLine(), and the first
 * failure stays in m_failure, so later calls return it without doing any work.
 */
#include "features/local_direct_bots/data/local_direct_sse.h"

#include <simdjson.h>

namespace orvane::localdirect {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

SseLineReader::SseLineReader(std::function<void(std::string_view)> onPayload, std::function<void()> onLine,
                             qsizetype maxLineBytes)
    : m_onPayload(std::move(onPayload)), m_onLine(std::move(onLine)), m_maxLine(maxLineBytes)
{}

SseLineReader::Result SseLineReader::takeLine(std::string_view line)
{
    // The check sees the joined line, so a multi-byte character split between two chunks is whole
    // again here. A line that fails reaches neither callback.
    if (!simdjson::validate_utf8(line.data(), line.size()))
        return Result::malformedUtf8;
    // Blank lines and lines without "data:" count here too.
    if (m_onLine)
        m_onLine();
    const std::string_view t = trim(line);
    if (t.substr(0, 5) != "data:")
        return Result::ok;
    const std::string_view payload = trim(t.substr(5));
    if (payload.empty() || payload == "[DONE]")
        return Result::ok;
    m_onPayload(payload);
    return Result::ok;
}

SseLineReader::Result SseLineReader::feed(QByteArrayView chunk)
{
    if (m_failure != Result::ok)
        return m_failure;
    const char *data = chunk.data();
    qsizetype size = chunk.size();
    qsizetype start = 0;
    // A CR at the end of the last chunk already ended its line, so an LF opening this one belongs
    // to the same line end. Without the skip, "a\r" followed by "\nb" would report an extra empty
    // line.
    if (m_pendingCr && size > 0) {
        m_pendingCr = false;
        if (data[0] == '\n')
            start = 1;
    }
    for (qsizetype i = start; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        Result r;
        if (m_partial.isEmpty()) {
            if (i - start > m_maxLine)
                return m_failure = Result::lineTooLong;
            r = takeLine(std::string_view(data + start, size_t(i - start)));
        } else {
            // Checked before the append, so the buffer does not grow past the cap.
            if (m_partial.size() + (i - start) > m_maxLine)
                return m_failure = Result::lineTooLong;
            m_partial.append(data + start, i - start);
            r = takeLine(std::string_view(m_partial.constData(), size_t(m_partial.size())));
            m_partial.clear();
        }
        if (r != Result::ok)
            return m_failure = r;
        if (c == '\r') {
            if (i + 1 < size) {
                if (data[i + 1] == '\n')
                    ++i;
            } else {
                m_pendingCr = true;
            }
        }
        start = i + 1;
    }
    if (start < size) {
        if (m_partial.size() + (size - start) > m_maxLine)
            return m_failure = Result::lineTooLong;
        m_partial.append(data + start, size - start);
    }
    return Result::ok;
}

SseLineReader::Result SseLineReader::finish()
{
    if (m_failure != Result::ok)
        return m_failure;
    if (m_partial.isEmpty())
        return Result::ok;
    // The buffer is emptied before the callbacks run, so a second call finds nothing to deliver.
    const QByteArray last = std::exchange(m_partial, {});
    return m_failure = takeLine(std::string_view(last.constData(), size_t(last.size())));
}

} // namespace orvane::localdirect
