#pragma once

// The create form of the personal tokens page: the name, the lifetime, the
// spaces the token reaches, the personal scope and the scopes, checked in a
// fixed order before anything is sent; one creation at a time. The token the
// service answers with is shown at once on the window's root navigator, and
// the form's own dialog closes, even when the page went meanwhile.

#include "core/providers/list_model.h"
#include "features/identity/api/identity_face.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {
class OrvaneNavigator;
class OrvaneRoute;
} // namespace orvane

namespace orvane::settings {

// One scope as its check row reads it.
class PatScopeRow {
    Q_GADGET
    QML_VALUE_TYPE(patScopeRow)
    Q_PROPERTY(QString wire MEMBER wire FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(bool sensitive MEMBER sensitive FINAL)
    Q_PROPERTY(bool checked MEMBER checked FINAL)

public:
    QString wire, label, description;
    bool sensitive = false;
    bool checked = false;
    bool operator==(const PatScopeRow &) const = default;
};

// One of the user's spaces as its chip reads it.
class PatSpaceRow {
    Q_GADGET
    QML_VALUE_TYPE(patSpaceRow)
    Q_PROPERTY(QString spaceId MEMBER spaceId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString spaceId, name;
    bool selected = false;
    bool operator==(const PatSpaceRow &) const = default;
};

class PatCreateForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the personal tokens page's create form")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *scopes READ scopes CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *spaces READ spaces CONSTANT FINAL)
    Q_PROPERTY(bool hasSpaces READ hasSpaces NOTIFY reachChanged FINAL)
    Q_PROPERTY(bool allSpaces READ allSpaces WRITE setAllSpaces NOTIFY reachChanged FINAL)
    Q_PROPERTY(bool allowPersonalScope READ allowPersonalScope WRITE setAllowPersonalScope NOTIFY reachChanged FINAL)
    Q_PROPERTY(int expiresInDays READ expiresInDays NOTIFY expiryChanged FINAL)
    // The lifetime tray's segments: {key, label, selected, value}.
    Q_PROPERTY(QVariantList expiryItems READ expiryItems NOTIFY expiryChanged FINAL)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)

public:
    struct Space {
        QString id;
        QString name;
    };

    explicit PatCreateForm(QObject *parent = nullptr);

    // Where creations go and the API base the configuration names.
    void setService(std::shared_ptr<PatRepository> repository, QString apiBase);
    // A fresh form over the user's spaces (the state every opening starts from).
    void reset(const QList<Space> &spaces);

    QString name() const { return m_name; }
    void setName(const QString &name);
    ListModelBase *scopes() { return &m_scopeRows; }
    ListModelBase *spaces() { return &m_spaceRows; }
    bool hasSpaces() const { return !m_spaces.isEmpty(); }
    bool allSpaces() const { return m_allSpaces; }
    void setAllSpaces(bool on);
    bool allowPersonalScope() const { return m_allowPersonalScope; }
    void setAllowPersonalScope(bool on);
    int expiresInDays() const { return m_expiresInDays; }
    QVariantList expiryItems() const;
    bool submitting() const { return m_submitting; }
    QString errorText() const { return m_errorText; }
    // The chosen scopes in table order.
    QStringList chosenScopes() const;

    Q_INVOKABLE void toggleScope(const QString &wire);
    Q_INVOKABLE void toggleSpace(const QString &spaceId);
    // One of 7, 30, 90 and 365; anything else is ignored.
    Q_INVOKABLE void chooseExpiry(int days);

    // The first rule the form breaks, in order (name, its length, a scope,
    // the personal scope without spaces), or empty.
    QString validationError() const;
    // What is sent: the trimmed name, the chosen scopes, no space list while
    // every space is covered, else the chosen ids in the order listed.
    PatRepository::CreateRequest request() const;

    // Validates and creates. `context` is an item of the form's dialog: its
    // route closes and the token shows on its window's root navigator. False
    // when nothing was sent (a creation is running, or a rule failed: see
    // errorText).
    Q_INVOKABLE bool submit(QQuickItem *context);

signals:
    void nameChanged();
    void reachChanged();
    void expiryChanged();
    void submittingChanged();
    void errorTextChanged();
    // A token was created (and is shown).
    void created();

private:
    QCoro::Task<> create(PatRepository::CreateRequest request, QPointer<OrvaneRoute> formRoute,
                         QPointer<OrvaneNavigator> root);
    void setSubmitting(bool on);
    void setErrorText(const QString &text);
    void applyScopes();
    void applySpaces();

    std::shared_ptr<PatRepository> m_repository;
    QString m_apiBase;
    QString m_name;
    QSet<QString> m_scopes;
    QList<Space> m_spaces;
    QSet<QString> m_selectedSpaces;
    bool m_allSpaces = true;
    bool m_allowPersonalScope = true;
    int m_expiresInDays = 90;
    bool m_submitting = false;
    QString m_errorText;
    KeyedListModel<PatScopeRow> m_scopeRows;
    KeyedListModel<PatSpaceRow> m_spaceRows;
};

} // namespace orvane::settings
