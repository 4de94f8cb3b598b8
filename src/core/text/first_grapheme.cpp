#include "core/text/first_grapheme.h"

#include <QTextBoundaryFinder>

namespace orvane {

QString firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0)
        return text;
    return text.left(end);
}

QString initialOf(const QString &name, const QString &fallback)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    return firstGrapheme(trimmed);
}

} // namespace orvane
