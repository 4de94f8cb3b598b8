#pragma once

#include "core/providers/list_model.h"
#include "features/chat/application/markdown/chat_markdown_blocks.h"
#include "features/chat/application/markdown/chat_markdown_stream.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::chat {

// The blocks of one chat text, for the view that stacks them. It lays the
// text out again when the text or its style changes, and keeps which of its
// details blocks are open (closed at first, open across relayouts). A
// details block's body is a view of its own, from detailsBody(). Once the
// text grows (a reply while it streams) it is laid out in pieces
// (ChatMarkdownStream): the blocks before the one that changed keep their
// rows untouched, so their items and text documents stay as they are, and
// a text block that grows by lines has only its new lines measured.
class ChatMarkdownView : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY styleChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY styleChanged FINAL)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY styleChanged FINAL)
    // The text sits on an accent-filled bubble (QML reserves names beginning "on").
    Q_PROPERTY(bool accentBubble READ accentBubble WRITE setAccentBubble NOTIFY styleChanged FINAL)
    Q_PROPERTY(bool linksTappable READ linksTappable WRITE setLinksTappable NOTIFY styleChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *blocks READ blocks CONSTANT FINAL)
    // The length of the text shown that the next text goes on from, when the
    // one who sets it appended to it (-1: not known). A text set while this
    // is the length of the text shown is laid out as that text with more
    // at its end, without comparing the two.
    Q_PROPERTY(int grownFrom READ grownFrom WRITE setGrownFrom NOTIFY grownFromChanged FINAL)
    // The widest natural width the view's blocks reported.
    Q_PROPERTY(qreal widest READ widest NOTIFY widestChanged FINAL)

public:
    explicit ChatMarkdownView(QObject *parent = nullptr);
    ~ChatMarkdownView() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    int grownFrom() const { return m_grownFrom; }
    void setGrownFrom(int length);
    qreal fontSize() const { return m_style.fontSize; }
    void setFontSize(qreal size);
    QColor textColor() const { return m_style.color; }
    void setTextColor(const QColor &color);
    qreal lineHeight() const { return m_style.lineHeight; }
    void setLineHeight(qreal lineHeight);
    QColor accent() const { return m_style.accent; }
    void setAccent(const QColor &accent);
    bool accentBubble() const { return m_style.onAccent; }
    void setAccentBubble(bool accentBubble);
    bool linksTappable() const { return m_style.linksTappable; }
    void setLinksTappable(bool tappable);
    // The body of a details block inside a details block shows as text.
    void setNested(bool nested) { m_nested = nested; }

    ListModelBase *blocks() const;
    const std::vector<ChatMarkdownBlock> &rows() const;

    // The target of a link anchor of the current blocks, or "" when the
    // anchor is not one of them (or links are not tappable).
    Q_INVOKABLE QString linkTarget(const QString &anchor) const;
    Q_INVOKABLE void toggleDetails(const QString &key);
    // A block's natural width, as its view measured it.
    Q_INVOKABLE void reportWidth(const QString &key, qreal width);
    qreal widest() const { return m_widest; }
    Q_INVOKABLE orvane::chat::ChatMarkdownView *detailsBody(const QString &key) const;

    void classBegin() override { m_deferred = true; }
    void componentComplete() override;

signals:
    void textChanged();
    void grownFromChanged();
    void styleChanged();
    void widestChanged();

private:
    // `appended`: the text is the one the rows show with more at its end.
    void relayout(bool appended = false);
    void applyLayout(ChatMarkdownLayout layout);
    // The stream's blocks from `from` on into the rows; those before stay.
    void patchRows(int from);
    void setStyle(ChatMarkdownStyle style);
    // The row `at` made the stream's block `b`, which grew from the row by
    // what follows its kept part; false when the row is not what it grew from.
    bool patchGrowing(int at, const ChatMarkdownBlock &b, const ChatMarkdownStream::Kept &kept);
    // The natural width of a text block the stream laid out. The first
    // `keptHtml` characters of its rich text are as they were when it was
    // measured last (-1: not known, the text measured then is compared).
    qreal growingWidth(const ChatMarkdownBlock &b, qsizetype keptHtml = -1);
    void updateWidest();

    QString m_text;
    int m_grownFrom = -1;
    // The text the rows show.
    QString m_laidOut;
    std::unique_ptr<ChatMarkdownStream> m_stream;
    // The rows are the stream's blocks, keyed by their places.
    bool m_streamRows = false;
    // The widest of a growing text block's lines up to a line break: the
    // rich text `html` measured up to `upTo` (empty for a block that grows
    // in place, whose kept part says what stayed).
    struct LineWidths {
        // The rich text from `from` to `upTo` at least.
        QString html;
        qsizetype from = 0;
        qsizetype upTo = 0;
        qreal widest = 0;
        qreal fontSize = 0;
        int fontWeight = 0;
    };
    QHash<QString, LineWidths> m_lineWidths;
    ChatMarkdownStyle m_style;
    bool m_nested = false;
    bool m_deferred = false;
    QStringList m_links;
    QSet<QString> m_expanded;
    QHash<QString, qreal> m_widths;
    qreal m_widest = 0;
    QHash<QString, QPointer<ChatMarkdownView>> m_bodies;
    std::unique_ptr<KeyedListModel<ChatMarkdownBlock>> m_blocks;
};

} // namespace orvane::chat
