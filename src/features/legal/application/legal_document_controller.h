#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/legal/domain/legal_documents.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {
class ProviderRegistry;
}

namespace orvane::legal {

class LegalLineRow {
    Q_GADGET
    QML_VALUE_TYPE(legalLineRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    // A LegalDocumentController::LineKind, as a number (QML reads value types' enums through the controller).
    Q_PROPERTY(int kind READ kindValue FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    // The text escaped, in a block of line height 1.7, for the selectable body.
    Q_PROPERTY(QString html MEMBER html FINAL)

public:
    enum class Kind { Gap, Heading, Subheading, Item, Paragraph };
    QString key;
    Kind kind = Kind::Paragraph;
    QString text;
    QString html;
    int kindValue() const { return int(kind); }
    bool operator==(const LegalLineRow &) const = default;
};

class ShippedComponentRow {
    Q_GADGET
    QML_VALUE_TYPE(shippedComponentRow)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString licence MEMBER licence FINAL)
    Q_PROPERTY(QString use MEMBER use FINAL)

public:
    QString name;
    QString licence;
    QString use;
    bool operator==(const ShippedComponentRow &) const = default;
};

// One document's page, keyed by the document id: its title, the line under
// it and the body as rendered lines. Only the credits offer the licences.
class LegalDocumentController : public ORVANE_NOTIFIER(int, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LegalDocumentHandle")
    Q_PROPERTY(QString documentId READ documentId CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT FINAL)
    Q_PROPERTY(bool offersLicences READ offersLicences CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *lines READ lines CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *components READ components CONSTANT FINAL)

public:
    // The kinds of a line, as rows carry them.
    enum class LineKind { Gap, Heading, Subheading, Item, Paragraph };
    Q_ENUM(LineKind)

    LegalDocumentController();
    int build(Ref &ref, QString documentId) override;

    QString documentId() const { return m_document.id; }
    QString title() const { return m_document.title; }
    QString subtitle() const { return m_document.subtitle; }
    bool offersLicences() const { return m_document.id == QLatin1String("credits"); }
    ListModelBase *lines() { return &m_lines; }
    ListModelBase *components() { return &m_components; }

private:
    LegalDocument m_document;
    KeyedListModel<LegalLineRow> m_lines;
    KeyedListModel<ShippedComponentRow> m_components;
};

inline const NotifierFamily<LegalDocumentController, QString> legalDocumentProvider{QStringLiteral("legalDocument"),
                                                                                    AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LegalDocumentHandle, orvane::legal::LegalDocumentController, legalDocumentProvider)

void registerLegalProviders(ProviderRegistry &registry);

} // namespace orvane::legal
