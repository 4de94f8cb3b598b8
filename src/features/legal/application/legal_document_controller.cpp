#include "features/legal/application/legal_document_controller.h"

#include "core/providers/provider_registry.h"

namespace orvane::legal {

namespace {

LegalLineRow::Kind rowKind(LegalLine::Kind kind)
{
    switch (kind) {
    case LegalLine::Kind::gap:
        return LegalLineRow::Kind::Gap;
    case LegalLine::Kind::heading:
        return LegalLineRow::Kind::Heading;
    case LegalLine::Kind::subheading:
        return LegalLineRow::Kind::Subheading;
    case LegalLine::Kind::item:
        return LegalLineRow::Kind::Item;
    case LegalLine::Kind::paragraph:
        break;
    }
    return LegalLineRow::Kind::Paragraph;
}

} // namespace

LegalDocumentController::LegalDocumentController()
    : m_lines([](const LegalLineRow &r) { return r.key; },
              {{"line", [](const LegalLineRow &r) { return QVariant::fromValue(r); }}}),
      m_components([](const ShippedComponentRow &r) { return r.name; },
                   {{"component", [](const ShippedComponentRow &r) { return QVariant::fromValue(r); }}})
{}

int LegalDocumentController::build(Ref &ref, QString documentId)
{
    (void)ref;
    m_document = legalDocument(documentId).value_or(LegalDocument{documentId, {}, {}, {}});
    std::vector<LegalLineRow> rows;
    int i = 0;
    for (const LegalLine &line : parseLegalBody(m_document.body)) {
        const QString html =
            QStringLiteral("<div style=\"line-height:170%\">") + line.text.toHtmlEscaped() + QStringLiteral("</div>");
        rows.push_back({QString::number(i++), rowKind(line.kind), line.text, html});
    }
    m_lines.apply(std::move(rows));
    std::vector<ShippedComponentRow> components;
    if (offersLicences()) {
        for (const ShippedComponent &c : shippedComponents())
            components.push_back({c.name, c.licence, c.use});
    }
    m_components.apply(std::move(components));
    return 0;
}

void registerLegalProviders(ProviderRegistry &registry)
{
    if (!registry.contains(legalDocumentProvider.name()))
        registry.add(legalDocumentProvider);
}

} // namespace orvane::legal
