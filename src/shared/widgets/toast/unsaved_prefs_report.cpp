#include "shared/widgets/toast/unsaved_prefs_report.h"

#include "core/storage/ui_prefs.h"
#include "shared/widgets/toast/orvane_toast.h"

namespace orvane {

QCoro::Task<> reportUnsavedPrefs()
{
    if (co_await UiPrefs::whenWritten())
        co_return;
    // Several waiters of one failed attempt, or a failure already reported.
    static quint64 reported = 0;
    const quint64 failed = UiPrefs::writeStats().failedWrites;
    if (failed <= reported)
        co_return;
    reported = failed;
    OrvaneToast::show(QStringLiteral("设置没有保存，请稍后重试"), std::nullopt, OrvaneTone::coral);
}

} // namespace orvane
