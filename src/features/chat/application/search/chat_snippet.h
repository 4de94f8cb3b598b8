#pragma once

// The line a search hit shows: a window around the first match of the query,
// or the start of the text when it does not contain the query.

#include "features/chat/api/chat_models.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

struct ChatSnippet {
    QString before; // with a leading "…" when the window starts after the text's start
    QString match;  // empty: nothing to highlight
    QString after;  // with a trailing "…" when the window ends before the text's end
    bool operator==(const ChatSnippet &) const = default;
};

// The text a hit is searched in: a task card's title (else the preview), a
// text message's text when not empty, else the preview; line breaks as spaces.
QString snippetSource(const ChatMessage &message);

// The window runs from 20 code units before the match to 42 after its end;
// without a match, the first 80 code units and "…" when there are more.
// The query is matched case-insensitively; it is used as given (the caller trims).
ChatSnippet snippetOf(const QString &text, const QString &query);

// A snippet as styled text for a result row: every part escaped, so text
// from other people never reads as markup, and the match bold in `accent`.
class SearchSnippets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString styled(const QString &before, const QString &match, const QString &after,
                                      const QColor &accent);
};

} // namespace orvane::chat
