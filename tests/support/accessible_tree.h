#pragma once

// An accessibility tree as an assistive client reads it: every node, depth
// first, with what it says of itself.

#include <QAccessible>
#include <QString>
#include <vector>

namespace orvane::test {

struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    // The node's value and, where it has a text interface, its whole text ("value|text").
    QString text;
    bool passwordEdit = false;
};

inline void readAccessibleNodes(QAccessibleInterface *node, std::vector<AccessibleNode> &out, int depth = 0)
{
    if (!node || depth > 64)
        return;
    QString text = node->text(QAccessible::Value);
    if (QAccessibleTextInterface *t = node->textInterface())
        text += u'|' + t->text(0, t->characterCount());
    out.push_back({node->role(), node->text(QAccessible::Name), text, bool(node->state().passwordEdit)});
    for (int i = 0; i < node->childCount(); ++i)
        readAccessibleNodes(node->child(i), out, depth + 1);
}

// The tree below `root` (a window, or anything accessible).
inline std::vector<AccessibleNode> readAccessibleTree(QObject *root)
{
    std::vector<AccessibleNode> out;
    readAccessibleNodes(QAccessible::queryAccessibleInterface(root), out);
    return out;
}

// Whether a node is named `name`; whether any node's text holds `text`.
inline bool anyNamed(const std::vector<AccessibleNode> &nodes, const QString &name)
{
    for (const AccessibleNode &n : nodes)
        if (n.name == name)
            return true;
    return false;
}
inline bool anyTextHolds(const std::vector<AccessibleNode> &nodes, const QString &text)
{
    for (const AccessibleNode &n : nodes)
        if (n.text.contains(text))
            return true;
    return false;
}

} // namespace orvane::test
