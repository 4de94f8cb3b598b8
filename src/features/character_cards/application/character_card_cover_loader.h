#pragma once

// What a cover view shows. CharacterCardCoverAccess is the views' hold on the
// card repository (its media bridge downloads covers, its configuration makes
// their URLs). CharacterCardCoverLoader turns a cover id and its URL into the
// file to draw: a cover already on disk at once, else one fetch through the
// cover cache (none for a URL without a scheme), and the fallback while that
// runs, when it fails and when the file does not decode. A picture that
// replaces another is decoded behind it (`nextSource`) and takes its place
// only once it is ready, so the old one stays until then.

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
}

namespace orvane::charactercards {

class CharacterCardRepository;

class CharacterCardCoverAccess
    : public ORVANE_NOTIFIER(std::shared_ptr<orvane::charactercards::CharacterCardRepository>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CharacterCardCoverAccessHandle")

public:
    std::shared_ptr<CharacterCardRepository> build(Ref &ref) override;

    std::shared_ptr<MediaBridge> mediaBridge() const;
    // The download URL of a cover, as the repository makes it.
    Q_INVOKABLE QString coverUrl(const QString &coverId) const;
};

inline const NotifierProvider<CharacterCardCoverAccess> characterCardCoverAccessProvider{
    QStringLiteral("characterCardCoverAccess"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CharacterCardCoverAccessHandle, orvane::charactercards::CharacterCardCoverAccess,
                       characterCardCoverAccessProvider)

class CharacterCardCoverLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::charactercards::CharacterCardCoverAccess *access READ access WRITE setAccess NOTIFY accessChanged FINAL)
    Q_PROPERTY(QString coverId READ coverId WRITE setCoverId NOTIFY coverIdChanged FINAL)
    Q_PROPERTY(QString coverUrl READ coverUrl WRITE setCoverUrl NOTIFY coverUrlChanged FINAL)
    // The picture on screen (a local file URL), empty while there is none.
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged FINAL)
    // A picture decoding behind `source` to replace it; empty when none.
    Q_PROPERTY(QUrl nextSource READ nextSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool showsFallback READ showsFallback NOTIFY sourceChanged FINAL)

public:
    explicit CharacterCardCoverLoader(QObject *parent = nullptr);
    ~CharacterCardCoverLoader() override;

    CharacterCardCoverAccess *access() const { return m_access.data(); }
    void setAccess(CharacterCardCoverAccess *access);
    QString coverId() const { return m_coverId; }
    void setCoverId(const QString &coverId);
    QString coverUrl() const { return m_coverUrl; }
    void setCoverUrl(const QString &coverUrl);

    QUrl source() const { return m_source; }
    QUrl nextSource() const { return m_next; }
    bool showsFallback() const { return m_source.isEmpty() || m_undecodable; }
    // Loads started so far (a cover already on disk starts none).
    int loadsStarted() const { return m_loadsStarted; }

    // The view reports how decoding `url` ended (one of its pictures).
    Q_INVOKABLE void decoded(const QUrl &url, bool ok);

signals:
    void accessChanged();
    void coverIdChanged();
    void coverUrlChanged();
    void sourceChanged();

private:
    void restart();
    void show(const std::optional<QString> &file);
    QCoro::Task<> loadInto(quint64 generation, QString coverId, QUrl url, std::shared_ptr<MediaBridge> media);

    QPointer<CharacterCardCoverAccess> m_access;
    QMetaObject::Connection m_accessChanged;
    QString m_coverId;
    QString m_coverUrl;
    QUrl m_source;
    QUrl m_next;
    bool m_undecodable = false;
    quint64 m_generation = 0;
    int m_loadsStarted = 0;
};

} // namespace orvane::charactercards
