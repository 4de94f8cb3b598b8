/*
 * Serves the QML sign-in fields through one shared object: it filters edits in place, supplies
 * input-method hints, scrolls a focused field into view and passes the secure-input switch to the
 * host. The scroll target comes from two plain functions, which reveal feeds with geometry read
 * from the enclosing Flickable.
 */
#include "features/identity/presentation/auth_page/auth_fields.h"

#include "core/diagnostics/uncaught.h"
#include "core/platform/platform_channels.h"
#include "features/identity/presentation/auth_page/ascii_password_filter.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace orvane::identity {

namespace {

QCoro::Task<> sendSecureInput(bool enabled)
{
    try {
        QVariantMap args;
        args.insert(QStringLiteral("enabled"), enabled);
        co_await ChannelRegistry::instance().invokeMethod(QStringLiteral("orvane/macos_setup"),
                                                          QStringLiteral("setSecureTextInput"), args);
    } catch (...) {
        // No host, or a host without the method: the page needs no answer.
    }
}

} // namespace

double revealAlignment(double screenHeight, double keyboardInset)
{
    // The floor of 1 prevents a division by zero and keeps the next clamp's bounds in order. With
    // a height of 800 and an inset of 300, V is 500 and the result 0.28125.
    const double h = std::max(1.0, screenHeight);
    const double v = std::clamp(h - keyboardInset, 1.0, h);
    return std::clamp(v * 0.45 / h, 0.12, 0.5);
}

double revealContentY(double fieldTop, double viewportHeight, double contentHeight, double screenHeight,
                      double keyboardInset)
{
    const double target = fieldTop - revealAlignment(screenHeight, keyboardInset) * viewportHeight;
    // The inner max matters for content shorter than the viewport: the upper bound would be
    // negative, and std::clamp needs its bounds in order. Such content stays at offset 0.
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewportHeight));
}

void AuthFields::reveal(QQuickItem *field, double keyboardInset)
{
    if (!field || !field->window())
        return;
    QQuickItem *flickable = field->parentItem();
    // The class is matched by name because Qt keeps its header private; inherits also accepts
    // subclasses such as ListView.
    while (flickable && !flickable->inherits("QQuickFlickable"))
        flickable = flickable->parentItem();
    if (!flickable)
        return;
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const double top = field->mapToItem(content, QPointF(0, 0)).y();
    const double to = revealContentY(top, flickable->height(), flickable->property("contentHeight").toDouble(),
                                     field->window()->height(), keyboardInset);
    // Less than half a pixel to go is treated as already there, so no animation starts.
    if (std::abs(to - flickable->property("contentY").toDouble()) < 0.5)
        return;
    // No start value is set, so the scroll begins at the current offset. The Flickable is the
    // parent, so the animation cannot outlive its target.
    auto *scroll = new QPropertyAnimation(flickable, "contentY", flickable);
    scroll->setDuration(240);
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->setEndValue(to);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

int AuthFields::passwordHints() const
{
    return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
}

int AuthFields::digitHints() const
{
    return Qt::ImhDigitsOnly;
}

int AuthFields::emailHints() const
{
    return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
}

bool AuthFields::filterEdit(QObject *input, bool password, bool digitsOnly)
{
    // With both flags set, the password filter wins.
    if (!input || (!password && !digitsOnly))
        return false;
    const QString text = input->property("text").toString();
    const int caret = input->property("cursorPosition").toInt();
    const AsciiFilterResult r = password ? filterAsciiPassword(text, caret) : filterDigits(text, caret);
    if (!r.rejected)
        return false;
    // The text goes first, since replacing it moves the cursor and the new caret position refers
    // to the filtered text. Filtering the result again drops nothing, so a repeated call ends at
    // the check above.
    input->setProperty("text", r.text);
    input->setProperty("cursorPosition", r.caret);
    return password;
}

void AuthFields::syncSecureInput(bool enabled)
{
    spawnDetached(sendSecureInput(enabled));
}

AuthFields *AuthFields::instance()
{
    static AuthFields *fields = new AuthFields;
    return fields;
}

AuthFields *AuthFields::create(QQmlEngine *, QJSEngine *)
{
    AuthFields *fields = instance();
    // The static pointer in instance() outlives the engine, so the engine must not delete the
    // object.
    QQmlEngine::setObjectOwnership(fields, QQmlEngine::CppOwnership);
    return fields;
}

} // namespace orvane::identity
