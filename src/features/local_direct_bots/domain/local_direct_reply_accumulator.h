#pragma once

// What a streamed reply has brought so far: text, reasoning and signature are
// the pieces joined in order, the stop reason is the last one that is not
// blank (trimmed), the usage the last one given. Adding a piece costs that
// piece only: nothing here re-reads what came before, so a long reply grows
// in time proportional to its length.

#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QString>
#include <optional>

namespace orvane::localdirect {

class LocalDirectReplyAccumulator {
public:
    void add(const LocalDirectStreamDelta &delta);

    const QString &text() const { return m_text; }
    const QString &reasoning() const { return m_reasoning; }
    const QString &signature() const { return m_signature; }
    const QString &finishReason() const { return m_finishReason; }
    const std::optional<LocalDirectTurnUsage> &usage() const { return m_usage; }
    // Whether the text holds anything but white space (text().trimmed() is not empty).
    bool hasVisibleText() const { return m_visibleText; }

private:
    QString m_text;
    QString m_reasoning;
    QString m_signature;
    QString m_finishReason;
    std::optional<LocalDirectTurnUsage> m_usage;
    bool m_visibleText = false;
};

} // namespace orvane::localdirect
