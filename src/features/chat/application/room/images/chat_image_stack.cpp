/*
 * Computes how a fanned stack of image cards looks at a point of a turn, and keeps the state of
 * that turn. The free functions are pure geometry; the model feeds them its count, front card,
 * progress and width. A gesture runs through dragBy, then dragEnd or dragCancel, then settle,
 * which alone advances the front card and ends the release. Since the cards are announced through
 * turnChanged, setters that alter them emit that signal too.
 */
#include "features/chat/application/room/images/chat_image_stack.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::chat {

namespace {

// Rest places by depth, front card first; the rotations below use the same index.
constexpr std::array<QPointF, 3> kSlots{QPointF(0, 0), QPointF(-10, 6), QPointF(10, 8)};
constexpr std::array<double, 3> kRotations{0, -0.075, 0.07};
// The progress at which the front card is furthest out, fully faded, and changes from the top of
// the stack to the bottom.
constexpr double kHalf = 0.52;

QPointF slotOf(int k)
{
    // Depths from 2 on share the last place, so a fourth card rests exactly behind the third.
    return kSlots[std::size_t(std::min(k, 2))];
}

double rotationOf(int k)
{
    return kRotations[std::size_t(std::min(k, 2))];
}

QPointF blend(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

double easeIn(double t)
{
    return t * t * t; // cubic
}

double easeOut(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

double imageStackCardWidth(double windowWidth)
{
    return std::clamp(windowWidth * 0.74, 150.0, 210.0);
}

QList<ImageStackCard> imageStackCards(int count, int frontIndex, double t, double cardWidth)
{
    QList<ImageStackCard> cards;
    if (count <= 0)
        return cards;
    // The second addition handles negative indices: -1 of 5 gives (-1 + 5) % 5 = 4.
    const int front = ((frontIndex % count) + count) % count;
    const int visible = std::min(count, 4);
    // The place where the front card ends its turn: 0 for one card, 1 for two, 2 for three or
    // four.
    const int back = std::clamp(visible, 1, 3) - 1;
    t = std::clamp(t, 0.0, 1.0);
    for (int k = 0; k < visible; ++k) {
        ImageStackCard card;
        card.index = (front + k) % count;
        card.front = k == 0;
        if (k == 0) {
            const QPointF peak(0.46 * cardWidth, -9);
            QPointF offset;
            if (t < kHalf) {
                const double f = t / kHalf;
                offset = blend(QPointF(0, 0), peak, f);
                card.rotation = 0.13 * f;
                // Reaches 0 at kHalf, so the jump in z from 10 to -1 happens while the card cannot
                // be seen.
                card.opacity = 1 - easeIn(f);
            } else {
                const double f = (t - kHalf) / (1 - kHalf);
                offset = blend(peak, slotOf(back), f);
                card.rotation = 0.13 + (rotationOf(back) - 0.13) * f;
                // With four cards the fourth fades in and takes the last place, so the old front
                // card stays hidden.
                card.opacity = visible == 4 ? 0.0 : easeOut(f);
            }
            card.x = offset.x();
            card.y = offset.y();
            card.shade = 0.12 * t;
            card.z = t < kHalf ? 10 : -1;
        } else {
            // Each back card moves up one place. At t = 1 it matches the rest position of the next
            // front index, so settle() causes no visible jump.
            const QPointF offset = blend(slotOf(k), slotOf(k - 1), t);
            card.x = offset.x();
            card.y = offset.y();
            card.rotation = rotationOf(k) * (1 - t) + rotationOf(k - 1) * t;
            card.opacity = k == 3 ? t : 1.0;
            card.shade = 0.12 * (k == 1 ? 1 - t : 1.0);
            card.z = 5 - k; // card 1 last of the back cards
        }
        cards.append(card);
    }
    return cards;
}

ChatImageStackModel::ChatImageStackModel(QObject *parent) : QObject(parent) {}

void ChatImageStackModel::setCount(int count)
{
    if (m_count == count)
        return;
    // The stored front index is not adjusted here; frontIndex() wraps it to the new count when
    // read.
    m_count = count;
    emit countChanged();
    emit frontChanged();
    emit turnChanged();
}

void ChatImageStackModel::setWindowWidth(double width)
{
    if (m_windowWidth == width)
        return;
    m_windowWidth = width;
    emit geometryChanged();
    emit turnChanged();
}

void ChatImageStackModel::setMotion(bool motion)
{
    if (m_motion == motion)
        return;
    m_motion = motion;
    emit geometryChanged();
    emit turnChanged();
}

int ChatImageStackModel::frontIndex() const
{
    return m_count > 0 ? ((m_front % m_count) + m_count) % m_count : 0;
}

void ChatImageStackModel::setTurn(double turn)
{
    turn = std::clamp(turn, 0.0, 1.0);
    if (m_turn == turn)
        return;
    m_turn = turn;
    emit turnChanged();
}

QList<ImageStackCard> ChatImageStackModel::cards() const
{
    // Without motion the cards are drawn at rest, though m_turn still follows the drag and decides
    // the release.
    return imageStackCards(m_count, m_front, m_motion ? m_turn : 0.0, cardWidth());
}

QString ChatImageStackModel::badgeText() const
{
    return QStringLiteral("%1/%2").arg(frontIndex() + 1).arg(m_count);
}

QString ChatImageStackModel::accessibleName() const
{
    return QStringLiteral("第 %1 张，共 %2 张，右滑换图，点按查看").arg(frontIndex() + 1).arg(m_count);
}

void ChatImageStackModel::dragBy(double dx)
{
    if (m_releasing)
        return;
    // At a card width of 200, a movement of 50 px adds 0.25. The cap of 0.5 lies below kHalf, so
    // dragging alone cannot send the card to the back.
    setTurn(std::clamp(m_turn + dx / cardWidth(), 0.0, 0.5));
}

bool ChatImageStackModel::dragEnd(double velocityX)
{
    return release(m_turn * cardWidth() > 24 || velocityX > 400);
}

bool ChatImageStackModel::dragCancel()
{
    return release(false);
}

bool ChatImageStackModel::release(bool commit)
{
    if (m_releasing)
        return false;
    m_releasing = true;
    // Set before the signal, which also announces commitPending.
    m_commit = commit;
    emit releasingChanged();
    if (m_motion)
        return true;
    settle();
    return false;
}

ImageStackCard ChatImageStackModel::cardOf(int index, double turn) const
{
    Q_UNUSED(turn)
    for (const ImageStackCard &card : cards())
        if (card.index == index)
            return card;
    ImageStackCard hidden;
    hidden.index = index;
    hidden.opacity = 0;
    hidden.shown = false;
    hidden.z = -10;
    return hidden;
}

void ChatImageStackModel::settle()
{
    // Makes a repeated call harmless: the front card advances at most once per release.
    if (!m_releasing)
        return;
    if (m_commit && m_count > 0) {
        m_front = (frontIndex() + 1) % m_count;
        emit frontChanged();
    }
    m_commit = false;
    m_turn = 0;
    emit turnChanged();
    // Cleared only after the turn is back at 0, so dragBy ignores movement until then.
    m_releasing = false;
    emit releasingChanged();
}

} // namespace orvane::chat
