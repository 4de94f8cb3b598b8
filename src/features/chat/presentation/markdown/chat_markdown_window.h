#pragma once

#include "core/providers/list_model.h"
#include "features/chat/application/markdown/chat_markdown_blocks.h"

#include <QAbstractListModel>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::chat {

class ChatMarkdownView;

// The height a block takes at `width` as the block's view draws it: its gap
// above and its text laid out the way a rich text item lays it out. A
// details block is given its closed height; its view reports the real one.
qreal chatMarkdownBlockHeight(const ChatMarkdownBlock &block, qreal width);

// The natural width of a block's view, for bubbles that fit their text.
qreal chatMarkdownBlockWidth(const ChatMarkdownBlock &block);

// The rows of a chat text's blocks that exist as items: for a long text
// only those near the part of the window it shows (with a margin above and
// below, and the block that holds the keyboard focus or takes it by Tab),
// for a short one all of them. Each row carries the block and where it
// stands (`blockTop`), so the blocks are placed without a positioner and the
// text keeps the height of all its blocks. A block's height is the one its
// item reported, or, before it had an item, the height its text is laid
// out to in C++ at the item's width.
class ChatMarkdownWindowRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { BlockRole = Qt::UserRole + 1, TopRole };
    struct Row {
        ChatMarkdownBlock block;
        qreal top = 0;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row> &rows() const { return m_rows; }
    // Makes the rows `next`: rows of the same key stay (changed in place),
    // others are removed or inserted in runs.
    void show(std::vector<Row> next);

private:
    std::vector<Row> m_rows;
};

class ChatMarkdownBlockWindow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::chat::ChatMarkdownView *view READ view WRITE setView NOTIFY viewChanged FINAL)
    // Off, every block is an item: `wholeBlocks` are the view's blocks and
    // `rows` stay empty.
    Q_PROPERTY(bool windowed READ windowed WRITE setWindowed NOTIFY windowedChanged FINAL)
    Q_PROPERTY(orvane::chat::ChatMarkdownWindowRows *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *wholeBlocks READ wholeBlocks NOTIFY windowedChanged FINAL)
    // The height of all the blocks, and the widest block's natural width.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged FINAL)
    Q_PROPERTY(qreal widest READ widest NOTIFY widestChanged FINAL)

public:
    // Texts with fewer blocks than this keep all of them as items.
    static constexpr int windowFrom = 24;
    // How far above and below the shown part blocks are made ahead.
    static constexpr qreal margin = 600;

    explicit ChatMarkdownBlockWindow(QQuickItem *parent = nullptr);
    ~ChatMarkdownBlockWindow() override;

    ChatMarkdownView *view() const { return m_view; }
    void setView(ChatMarkdownView *view);
    bool windowed() const { return m_windowed; }
    void setWindowed(bool windowed);
    ChatMarkdownWindowRows *rows() const { return m_rows; }
    ListModelBase *wholeBlocks() const;
    qreal contentHeight() const { return m_contentHeight; }
    qreal widest() const { return m_widest; }

    // The height a block's item takes, as it measured it.
    Q_INVOKABLE void reportHeight(const QString &key, qreal height);
    // Brings the rows up to date now (they are otherwise made at the next frame).
    Q_INVOKABLE void refresh();

signals:
    void viewChanged();
    void windowedChanged();
    void contentHeightChanged();
    void widestChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    void layOut();
    void follow();
    void connectFrames();
    void sourceChanged(int from, bool structure);
    void schedule();
    void frameBegins();
    // The part of this item the window shows, with the margin: false when none.
    bool shownSpan(qreal &top, qreal &bottom) const;
    QString focusedKey() const;

    QPointer<ChatMarkdownView> m_view;
    bool m_windowed = false;
    QList<QMetaObject::Connection> m_viewConnections;
    QMetaObject::Connection m_frameConnection;
    ChatMarkdownWindowRows *m_rows;
    // Per block of the view: where it starts (one more entry: the end).
    std::vector<qreal> m_tops;
    QHash<QString, int> m_indexOfKey;
    QHash<QString, qreal> m_measured;
    int m_dirtyFrom = 0;
    bool m_keysDirty = true;
    qreal m_laidOutWidth = -1;
    qreal m_contentHeight = 0;
    qreal m_widest = 0;
    // The span the rows were last chosen for.
    qreal m_shownTop = 0;
    qreal m_shownBottom = -1;
    bool m_pending = false;
    bool m_inPass = false;
    bool m_again = false;
};

} // namespace orvane::chat
