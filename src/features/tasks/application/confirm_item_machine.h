#pragma once

// Where one item's confirmation stands: the press of the card, the request,
// and the service's answer. Changed in place, only by the task detail
// controller; a call in a phase its transition does not start from leaves the
// machine as it was, which is what keeps a second release from sending twice.

#include "core/errors/api_exception.h"

#include <QString>
#include <optional>

namespace orvane {

enum class ConfirmPhase { idle, pressing, submitting, authoritativeConfirmed, failed };

QString confirmPhaseName(ConfirmPhase phase);

class ConfirmItemMachine {
public:
    explicit ConfirmItemMachine(QString itemId) : m_itemId(std::move(itemId)) {}

    const QString &itemId() const { return m_itemId; }
    ConfirmPhase phase() const { return m_phase; }
    const std::optional<ApiException> &error() const { return m_error; }

    void beginPress();
    void cancelPress();
    // True when the request may go out (the machine was pressing).
    bool beginSubmit();
    void markAuthoritative();
    void markFailed(const ApiException &error);
    void reset();

    // "ConfirmItemMachine(<item id>, <phase>)".
    QString toString() const;

private:
    QString m_itemId;
    ConfirmPhase m_phase = ConfirmPhase::idle;
    std::optional<ApiException> m_error;
};

} // namespace orvane
