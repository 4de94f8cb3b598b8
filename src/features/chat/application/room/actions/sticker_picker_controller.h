#pragma once

// The sticker panel's picker: its tab and the recently used emoji, which
// persist in the preference file (newest first, 14 at most).

#include "core/providers/list_model.h"
#include "features/chat/domain/chat_emoji.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace orvane::chat {

class RecentEmojiRow {
    Q_GADGET
    QML_VALUE_TYPE(recentEmojiRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString glyph MEMBER glyph FINAL)
public:
    QString key, label, glyph;
    bool operator==(const RecentEmojiRow &) const = default;
};

class StickerPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a part of the room's page")
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *recent READ recent CONSTANT FINAL)
    Q_PROPERTY(bool hasRecent READ hasRecent NOTIFY recentChanged FINAL)
    Q_PROPERTY(QStringList stickerKeys READ stickerKeys CONSTANT FINAL)
    // The tabs' titles: the emoji, then the stickers.
    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT FINAL)
public:
    explicit StickerPickerController(QObject *parent = nullptr);

    int tab() const { return m_tab; }
    void setTab(int tab);
    ListModelBase *recent();
    bool hasRecent() const { return !m_recentList.isEmpty(); }
    const QList<ChatEmoji> &recentList();
    // The 24 stickers in catalogue order.
    QStringList stickerKeys() const;
    QStringList tabTitles() const { return {QStringLiteral("动态表情"), QStringLiteral("岚驿小球")}; }

    // An emoji: handed on, then first in the recent list and saved.
    QCoro::Task<> pickEmoji(QString key);
    Q_INVOKABLE void pickEmojiNow(const QString &key);
    // A sticker: handed on; stickers stay out of the recent list.
    Q_INVOKABLE void pickSticker(const QString &key);

signals:
    void tabChanged();
    void recentChanged();
    // The picked emoji's or sticker's key, for the page to send.
    void picked(const QString &key);

private:
    void ensureRead();
    void applyRows();

    int m_tab = 0;
    bool m_read = false;
    QList<ChatEmoji> m_recentList;
    KeyedListModel<RecentEmojiRow> m_rows;
};

} // namespace orvane::chat
