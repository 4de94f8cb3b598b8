#pragma once

// The line reader under every streamed model response: bytes in any chunks,
// lines split at LF, CR or CR LF, each checked as UTF-8, "data:" payloads
// handed on. A line longer than the cap fails the stream instead of growing
// without bound.

#include <QByteArray>
#include <QString>
#include <functional>
#include <string_view>

namespace orvane::localdirect {

inline constexpr qsizetype kMaxSseLineBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kMaxErrorBodyBytes = 64 * 1024;

class SseLineReader {
public:
    enum class Result { ok, lineTooLong, malformedUtf8 };

    // onLine gets each line without its end; onPayload the trimmed text after
    // "data:" of data lines that are neither empty nor "[DONE]".
    SseLineReader(std::function<void(std::string_view payload)> onPayload, std::function<void()> onLine = {},
                  qsizetype maxLineBytes = kMaxSseLineBytes);

    // Feeds the next chunk; stops at the first failure and keeps it.
    Result feed(QByteArrayView chunk);
    // The body ended: a last line without a line end counts too.
    Result finish();

private:
    Result takeLine(std::string_view line);
    std::function<void(std::string_view)> m_onPayload;
    std::function<void()> m_onLine;
    qsizetype m_maxLine;
    QByteArray m_partial;
    bool m_pendingCr = false;
    Result m_failure = Result::ok;
};

} // namespace orvane::localdirect
