#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/report/api/report_registration.h"
#include "features/report/domain/report_models.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {
class ProviderRegistry;
}

namespace orvane::report {

// One reason of the sheet as its row reads it.
class ReportReasonRow {
    Q_GADGET
    QML_VALUE_TYPE(reportReasonRow)
    Q_PROPERTY(QString wire MEMBER wire FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString wire;
    QString label;
    bool selected = false;
    bool operator==(const ReportReasonRow &) const = default;
};

// The report sheet of one target, keyed "MESSAGE:<id>" or "USER:<id>": the
// chosen reason (SPAM until another is picked) and the one submission at a
// time. A failure shows the error toast and leaves the sheet as it was; a
// success tells `submitted` so the sheet closes.
class ReportSheetController : public ORVANE_NOTIFIER(int, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ReportSheetHandle")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString reason READ reason NOTIFY reasonChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *reasons READ reasons CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *submitting READ submitting CONSTANT FINAL)

public:
    ReportSheetController();
    int build(Ref &ref, QString target) override;

    QString title() const { return reportSheetTitle(m_type); }
    QString reason() const { return m_reason; }
    ListModelBase *reasons() { return &m_rows; }
    ActionState *submitting() { return &m_submitting; }

    Q_INVOKABLE QString subtitleFor(const QString &preview) const { return reportSheetSubtitle(preview); }
    // Ignored while a submission runs.
    Q_INVOKABLE void select(const QString &wire);
    // False (nothing sent) while one runs.
    Q_INVOKABLE bool submit(const QString &note);

    static QString key(ReportTargetType type, const QString &targetId);

signals:
    void reasonChanged();
    void submitted();

private:
    QCoro::Task<> send(QString note, QString reason);
    void onSent();
    void present();

    ReportTargetType m_type = ReportTargetType::message;
    QString m_targetId;
    QString m_reason;
    KeyedListModel<ReportReasonRow> m_rows;
    ActionState m_submitting;
};

inline const NotifierFamily<ReportSheetController, QString> reportSheetProvider{QStringLiteral("reportSheet"),
                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ReportSheetHandle, orvane::report::ReportSheetController, reportSheetProvider)

} // namespace orvane::report
