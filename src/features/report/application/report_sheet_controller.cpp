/*
 * Keeps the chosen reason of a report sheet and sends the report. build splits the family key made
 * by key() and picks the first reason; build and select both refresh the rows through present.
 * submit hands the note and current reason to send through runAction, and onSent announces the
 * success.
 */
#include "features/report/application/report_sheet_controller.h"

#include "core/providers/provider_registry.h"
#include "features/report/data/report_repository.h"

namespace orvane::report {

ReportSheetController::ReportSheetController()
    : m_rows([](const ReportReasonRow &r) { return r.wire; },
             {{"row", [](const ReportReasonRow &r) { return QVariant::fromValue(r); }}})
{}

QString ReportSheetController::key(ReportTargetType type, const QString &targetId)
{
    return reportTargetWire(type) + QLatin1Char(':') + targetId;
}

int ReportSheetController::build(Ref &ref, QString target)
{
    (void)ref;
    // Splits at the first colon, so "USER:a:b" gives the id "a:b". Without a colon the whole text
    // is tried as the type and the id is empty; an unknown type becomes message.
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    m_type = reportTargetFromWire(target.left(colon)).value_or(ReportTargetType::message);
    m_targetId = colon < 0 ? QString() : target.mid(colon + 1);
    m_reason = reportReasons().first().wire;
    present();
    return 0;
}

void ReportSheetController::select(const QString &wire)
{
    if (m_submitting.busy() || wire == m_reason)
        return;
    for (const ReportReason &r : reportReasons()) {
        if (r.wire == wire) {
            m_reason = wire;
            // The rows are updated before the signal, so its listeners see the new selection. An
            // unknown wire value changes nothing.
            present();
            emit reasonChanged();
            return;
        }
    }
}

bool ReportSheetController::submit(const QString &note)
{
    return runAction(m_submitting, this, &ReportSheetController::send, &ReportSheetController::onSent, note, m_reason);
}

QCoro::Task<> ReportSheetController::send(QString note, QString reason)
{
    const auto repository = ref().read(reportRepositoryProvider);
    co_await repository->submit(note, reason, m_targetId, m_type);
}

void ReportSheetController::onSent()
{
    // The sheet closes first; the confirmation follows it.
    emit submitted();
}

void ReportSheetController::present()
{
    std::vector<ReportReasonRow> rows;
    for (const ReportReason &r : reportReasons())
        rows.push_back({r.wire, r.label, r.wire == m_reason});
    m_rows.apply(std::move(rows));
}

void registerReportProviders(ProviderRegistry &registry)
{
    // The name checks let registration run repeatedly without adding a provider twice.
    if (!registry.contains(reportRepositoryProvider.name()))
        registry.add(reportRepositoryProvider);
    if (!registry.contains(reportSheetProvider.name()))
        registry.add(reportSheetProvider);
}

} // namespace orvane::report
