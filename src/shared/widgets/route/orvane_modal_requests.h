#pragma once

#include "shared/widgets/route/lazy_component.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>
#include <vector>

namespace orvane {

class OrvaneNavigator;

// One entry of a declared action sheet, menu, picker or dialog button row.
// `checked`, once given (true or false), makes the entry one of a choice;
// an entry whose `shown` is false is left out when the modal opens.
class OrvaneModalEntry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ModalEntry)
    Q_PROPERTY(QVariant value MEMBER m_value NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString key MEMBER m_key NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString subtitle MEMBER m_subtitle NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString variant MEMBER m_variant NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString section MEMBER m_section NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool destructive MEMBER m_destructive NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool requireOnline MEMBER m_requireOnline NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool shown MEMBER m_shown NOTIFY entryChanged FINAL)

public:
    explicit OrvaneModalEntry(QObject *parent = nullptr) : QObject(parent) {}

    bool checked() const { return m_checked; }
    void setChecked(bool on);
    bool isShown() const { return m_shown; }
    // The entry as the kit's views read it (only the fields it was given).
    QVariantMap toMap() const;

signals:
    void entryChanged();

private:
    QVariant m_value;
    QString m_key, m_name, m_label, m_icon, m_subtitle, m_description, m_variant, m_section;
    bool m_destructive = false;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_requireOnline = false;
    bool m_shown = true;
};

// One property handed to a dialog's or a sheet's content component when it
// is made (declared beside the entries: `ModalProperty { name: "picker";
// value: controller.picker }`).
class OrvaneModalProperty : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ModalProperty)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY propertyChanged FINAL)
    Q_PROPERTY(QVariant value MEMBER m_value NOTIFY propertyChanged FINAL)

public:
    explicit OrvaneModalProperty(QObject *parent = nullptr) : QObject(parent) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }

signals:
    void propertyChanged();

private:
    QString m_name;
    QVariant m_value;
};

// How a modal closed, for C++ callers that await it: the chosen value, or
// nothing when it closed without a decision (the barrier, Escape, the close
// button, a swipe).
using ModalAnswer = std::optional<QVariant>;

// Waits for a modal's promise to complete; nothing for a dismissal or a
// promise that is gone.
QCoro::Task<ModalAnswer> awaitModal(QPointer<OrvanePromise> promise);

// A modal declared in QML with typed options. open(context) shows it from
// the calling item with the options as they are then; it answers exactly
// once per opening: with its typed decided(...) signal, or with dismissed()
// when it closed without a decision; closed() follows either. A request may
// be open more than once (a page pushed over its own kind); `key` and `tag`
// hold what the latest opening was for.
class OrvaneModalRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("declare OrvaneDialog, OrvaneConfirm, OrvanePopconfirm, OrvaneTextInput, OrvaneActionSheet, "
                    "OrvaneAnchoredMenu, OrvaneBottomSheet or VurirePicker")
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged FINAL)
    // What the caller remembers of the opening (the row it was opened for).
    Q_PROPERTY(QString key MEMBER m_key NOTIFY keyChanged FINAL)
    Q_PROPERTY(QVariant tag MEMBER m_tag NOTIFY keyChanged FINAL)
    // The declared ModalEntry and ModalProperty objects.
    Q_PROPERTY(QQmlListProperty<QObject> data READ data CONSTANT FINAL)
    // Entries a controller gives ({value, label, icon, ...} maps), after the declared ones.
    Q_PROPERTY(QVariantList items MEMBER m_items NOTIFY itemsChanged FINAL)
    Q_CLASSINFO("DefaultProperty", "data")

public:
    explicit OrvaneModalRequest(QObject *parent = nullptr) : QObject(parent) {}
    ~OrvaneModalRequest() override;

    bool isActive() const { return !m_open.empty(); }
    QQmlListProperty<QObject> data();
    // The declared entries still shown, then `items`.
    QVariantList entryList() const;
    // The declared properties that have a value, over `base`.
    QVariantMap contentProperties(QVariantMap base) const;
    // The promise of the latest open modal (C++ callers await it with awaitModal).
    OrvanePromise *promise() const { return m_open.empty() ? nullptr : m_open.back().promise.data(); }

    // Closes every open modal of this request without a decision.
    Q_INVOKABLE void dismiss();

signals:
    void activeChanged();
    void keyChanged();
    void itemsChanged();
    void dismissed();
    void closed();

protected:
    // Follows the modal's promise on `navigator`; false (after dismissed())
    // when it opened nothing.
    bool follow(OrvaneNavigator *navigator, OrvanePromise *promise);
    // The same on the window's root navigator, where modals go.
    bool follow(QQuickItem *context, OrvanePromise *promise);
    // The typed answer of a decision.
    virtual void decide(const QVariant &value) = 0;

private:
    struct Opening {
        QPointer<OrvanePromise> promise;
        QPointer<OrvaneNavigator> navigator;
    };
    void settle(OrvanePromise *promise, const QVariant &value, bool decided);
    void answer(const QVariant &value, bool decided);

    std::vector<Opening> m_open;
    QString m_key;
    QVariant m_tag;
    QVariantList m_items;
    QList<QObject *> m_data;
};

// A dialog: a titled card with a message or a content component, and a row
// of buttons (the entries: label, value, variant, requireOnline) or an
// actions component; the content gets the declared ModalProperty objects
// over `contentProperties`. confirmed() follows a decision of `true` (the
// "yes" of a two-button question). decided(value) carries the chosen button's value, or
// what the content closed the dialog with.
class OrvaneDialogRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneDialog)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString subtitle MEMBER m_subtitle NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString message MEMBER m_message NOTIFY optionsChanged FINAL)
    Q_PROPERTY(double maxWidth MEMBER m_maxWidth NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool barrierDismissible MEMBER m_barrierDismissible NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QQmlComponent *content MEMBER m_content NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QQmlComponent *actions MEMBER m_actions NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantMap contentProperties MEMBER m_contentProperties NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneDialogRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);
    // The options as the dialog view reads them.
    QVariantMap options() const;

signals:
    void optionsChanged();
    void decided(const QVariant &value);
    void confirmed();

protected:
    void decide(const QVariant &value) override;

private:
    QString m_title, m_subtitle, m_message;
    double m_maxWidth = 460;
    bool m_barrierDismissible = true;
    QPointer<QQmlComponent> m_content;
    QPointer<QQmlComponent> m_actions;
    QVariantMap m_contentProperties;
};

// A yes-or-no question: "取消" and the confirm button (red unless
// `destructive` is false). decided(confirmed) follows a button; confirmed()
// follows the confirm button alone.
class OrvaneConfirmRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneConfirm)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString message MEMBER m_message NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER m_confirmLabel NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool destructive MEMBER m_destructive NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneConfirmRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);
    QVariantMap options() const;

signals:
    void optionsChanged();
    void decided(bool confirmed);
    void confirmed();

protected:
    void decide(const QVariant &value) override;

private:
    QString m_title, m_message;
    QString m_confirmLabel = QStringLiteral("确定");
    bool m_destructive = true;
};

// The pop-confirm bubble beside the item that opens it; answers like OrvaneConfirm.
// It opens nothing (and answers decided(false)) while that item has no laid-out size.
class OrvanePopconfirmRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvanePopconfirm)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString message MEMBER m_message NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER m_confirmLabel NOTIFY optionsChanged FINAL)

public:
    explicit OrvanePopconfirmRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);

signals:
    void optionsChanged();
    void decided(bool confirmed);
    void confirmed();

protected:
    void decide(const QVariant &value) override;

private:
    QString m_title, m_message;
    QString m_confirmLabel = QStringLiteral("确定");
};

// A dialog asking for one line of text; decided(text) carries it.
class OrvaneTextInputRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneTextInput)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString hint MEMBER m_hint NOTIFY optionsChanged FINAL)
    Q_PROPERTY(int maxLength MEMBER m_maxLength NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString initialValue MEMBER m_initialValue NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER m_confirmLabel NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool allowEmpty MEMBER m_allowEmpty NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneTextInputRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);
    QVariantMap options() const;

signals:
    void optionsChanged();
    void decided(const QString &text);

protected:
    void decide(const QVariant &value) override { emit decided(value.toString()); }

private:
    QString m_title, m_hint, m_initialValue;
    int m_maxLength = 100;
    QString m_confirmLabel = QStringLiteral("确定");
    bool m_allowEmpty = false;
};

// The action sheet of the entries (value, label, icon, subtitle,
// destructive); decided(value) carries the chosen entry's value.
class OrvaneActionSheetRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneActionSheet)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString message MEMBER m_message NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneActionSheetRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);

signals:
    void optionsChanged();
    void decided(const QVariant &value);

protected:
    void decide(const QVariant &value) override { emit decided(value); }

private:
    QString m_title, m_message;
};

// The anchored menu of the entries (value, label, icon, destructive,
// checked, section, name) beside the item that opens it (open) or at a
// rectangle in window coordinates (openAt; an empty one for none).
class OrvaneAnchoredMenuRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneAnchoredMenu)
    Q_PROPERTY(bool alignRight MEMBER m_alignRight NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QQmlComponent *header MEMBER m_header NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QQmlComponent *preview MEMBER m_preview NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneAnchoredMenuRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);
    Q_INVOKABLE bool openAt(QQuickItem *context, const QRectF &anchor);

signals:
    void optionsChanged();
    void decided(const QVariant &value);

protected:
    void decide(const QVariant &value) override { emit decided(value); }

private:
    bool m_alignRight = false;
    QPointer<QQmlComponent> m_header;
    QPointer<QQmlComponent> m_preview;
};

// A modal bottom sheet whose content component (usually a VurireSheet) gets
// `route` and the content properties (the declared ModalProperty objects
// over `contentProperties`); decided(value)
// carries what the content closed it with. A sheet of its own file may be
// given as `lazyContent` instead: it is compiled when the sheet first opens,
// so that a page which never opens it never loads it.
class OrvaneBottomSheetRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneBottomSheet)
    Q_PROPERTY(QQmlComponent *content MEMBER m_content NOTIFY optionsChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *lazyContent MEMBER m_lazyContent NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantMap contentProperties MEMBER m_contentProperties NOTIFY optionsChanged FINAL)
    // How dark the barrier over the page gets (0.32 unless a sheet asks otherwise).
    Q_PROPERTY(double barrierOpacity MEMBER m_barrierOpacity NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneBottomSheetRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);

signals:
    void optionsChanged();
    void decided(const QVariant &value);

protected:
    void decide(const QVariant &value) override { emit decided(value); }

private:
    QPointer<QQmlComponent> m_content;
    QPointer<LazyComponent> m_lazyContent;
    QVariantMap m_contentProperties;
    double m_barrierOpacity = OrvaneModals::kSheetBarrierOpacity;
};

// The picker sheet of the entries (key or value, label, description), the
// `current` one marked; decided(value) carries the picked one's value.
class VurirePickerRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(VurirePicker)
    Q_PROPERTY(QVariant current MEMBER m_current NOTIFY optionsChanged FINAL)

public:
    explicit VurirePickerRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context);

signals:
    void optionsChanged();
    void decided(const QVariant &value);

protected:
    void decide(const QVariant &value) override { emit decided(value); }

private:
    QVariant m_current;
};

// A page pushed from QML: its component, its route name (kebab case) and the
// declared ModalProperty objects over `properties`. push(context) pushes it
// on the navigator `context` lies in, or, when `modal` (a component with an
// OrvaneModalRoute at its root), on the window's root navigator, over every
// pane, as the other modals are shown; decided(result) follows a
// pop with a result, dismissed() one without (back, a swipe). A page of
// its own file may be given as `lazyPage` instead, compiled at the first push.
class OrvanePushRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvanePush)
    Q_PROPERTY(QQmlComponent *pageComponent MEMBER m_page NOTIFY optionsChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *lazyPage MEMBER m_lazyPage NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantMap properties MEMBER m_properties NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool modal MEMBER m_modal NOTIFY optionsChanged FINAL)

public:
    explicit OrvanePushRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool push(QQuickItem *context);

signals:
    void optionsChanged();
    void decided(const QVariant &result);

protected:
    void decide(const QVariant &value) override { emit decided(value); }

private:
    QPointer<QQmlComponent> m_page;
    QPointer<LazyComponent> m_lazyPage;
    QString m_name;
    QVariantMap m_properties;
    bool m_modal = false;
};

} // namespace orvane
