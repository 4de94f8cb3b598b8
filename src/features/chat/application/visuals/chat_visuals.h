#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// One section of the emoji grid: its title and its emoji keys in order.
class EmojiSectionEntry {
    Q_GADGET
    QML_VALUE_TYPE(emojiSectionEntry)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QStringList keys MEMBER keys FINAL)
public:
    QString title;
    QStringList keys;
    bool operator==(const EmojiSectionEntry &) const = default;
};

// The chat's small lookups for its views: emoji and sticker texts, the
// sticker's mascot, the emoji sections and the conversation time label.
class ChatVisuals : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The sections for a view: as many as emojiSectionCount, each by emojiSectionAt(index).
    Q_PROPERTY(int emojiSectionCount READ emojiSectionCount CONSTANT FINAL)

public:
    using QObject::QObject;

    QList<EmojiSectionEntry> emojiSections() const;
    int emojiSectionCount() const { return int(emojiSections().size()); }
    // The section at `index`; an empty one out of range.
    Q_INVOKABLE orvane::chat::EmojiSectionEntry emojiSectionAt(int index) const;

    Q_INVOKABLE QString emojiLabel(const QString &key) const;
    Q_INVOKABLE QString emojiGlyph(const QString &key) const;
    Q_INVOKABLE QString stickerLabel(const QString &key) const;
    Q_INVOKABLE QString stickerMood(const QString &key) const;
    Q_INVOKABLE QString stickerAccessory(const QString &key) const;
    // The emoji-only text's emoji keys (one to three), else none.
    Q_INVOKABLE QStringList onlyEmojiKeys(const QString &text) const;
    // The size of each emoji of an emoji-only message of `count` emoji.
    Q_INVOKABLE double emojiOnlySize(int count) const;
    Q_INVOKABLE QString timeLabel(const QDateTime &time) const;
};

} // namespace orvane::chat
