#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace orvane::legal {

// A document the client carries: its id (also in the route name), title,
// the line under the title and the body in the line markup below.
struct LegalDocument {
    QString id;
    QString title;
    QString subtitle;
    QString body;
};

// "credits", "terms" and "privacy", in that order.
const std::vector<LegalDocument> &legalDocuments();
std::optional<LegalDocument> legalDocument(const QString &id);
// "legal-" followed by the document's id.
QString legalRouteName(const QString &id);
// The documents the sign-up consent line links to: the terms, then the privacy policy.
QList<QString> consentDocumentIds();

// One rendered line of a body. The markup: an empty line is a gap of 8,
// "## " a section heading, "### " a sub-heading, "- " a list item, anything
// else (an indented line too) a paragraph. Lines are trimmed at their end only.
struct LegalLine {
    enum class Kind { gap, heading, subheading, item, paragraph };
    Kind kind = Kind::paragraph;
    QString text;
    friend bool operator==(const LegalLine &, const LegalLine &) = default;
};
QList<LegalLine> parseLegalBody(const QString &body);

// A component the client ships with, for the licences page.
struct ShippedComponent {
    QString name;
    QString licence;
    QString use;
};
const QList<ShippedComponent> &shippedComponents();

} // namespace orvane::legal
