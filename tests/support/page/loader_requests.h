#pragma once

// What the type loader of an engine asks for: set on the engine as its URL
// interceptor, it sees every qmldir and QML file the loader requests.

#include <QQmlAbstractUrlInterceptor>
#include <QSet>
#include <QString>
#include <QUrl>

namespace orvane::test {

// The modules of ours (by URI), the files (by name) and the paths of every
// qmldir and QML file the type loader asked for: an import probes its qmldir
// on every import path, a file of a module sits at the module's root.
class LoaderRequests : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type != QmlFile && type != QmldirFile)
            return url;
        const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return url;
        files.insert(parts.last());
        paths.insert(url.path());
        const qsizetype at = parts.lastIndexOf(QStringLiteral("Orvane"));
        if (at >= 0 && at + 2 < parts.size())
            modules.insert(QStringLiteral("Orvane.") + parts.at(at + 1));
        return url;
    }
    QSet<QString> modules;
    QSet<QString> files;
    QSet<QString> paths;

    bool askedForPathWith(QStringView part) const
    {
        for (const QString &p : paths)
            if (p.contains(part))
                return true;
        return false;
    }
};

} // namespace orvane::test
