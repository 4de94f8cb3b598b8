// The reminder editor's rebuild on a keystroke: the title set on the editor
// recomputes the quick times, their match to the remind time, the time row
// and the pills of the quick times and the lists. Its quick-time part is
// also measured against its obvious form in the same run: the quick times
// built and matched once per rebuild, against once for each of the four
// pills. The summary is given at once, so nothing waits on a network. One
// run; on a loaded machine compare the ratios, not the times.

#include "core/providers/list_model.h"
#include "core/providers/provider_container.h"
#include "core/time/clock.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::bench;

namespace {

ReminderSummary threeLists()
{
    ReminderSummary s;
    s.lists = {
        {QStringLiteral("rml_1"), QStringLiteral("提醒"), QStringLiteral("iris"), QStringLiteral("list"), true, 4},
        {QStringLiteral("rml_2"), QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work"), false, 7},
        {QStringLiteral("rml_3"), QStringLiteral("家"), QStringLiteral("mint"), QStringLiteral("home"), false, 2}};
    return s;
}

KeyedListModel<ReminderPresetPill> pillModel()
{
    return KeyedListModel<ReminderPresetPill>(
        [](const ReminderPresetPill &p) { return QString::number(p.index); },
        {{"index", [](const ReminderPresetPill &p) { return QVariant(p.index); }},
         {"text", [](const ReminderPresetPill &p) { return QVariant(p.text); }},
         {"selected", [](const ReminderPresetPill &p) { return QVariant(p.selected); }}});
}

// The quick-time pills with the quick times built and matched once.
void pillsOnce(KeyedListModel<ReminderPresetPill> &model, std::optional<Instant> remindAt)
{
    const QList<ReminderQuickPreset> presets = ReminderQuickPreset::build(nowInstant());
    const int matched = matchReminderPreset(presets, remindAt);
    std::vector<ReminderPresetPill> pills;
    for (int i = 0; i < presets.size(); ++i)
        pills.push_back({i, presets[i].label + QLatin1Char(' ') + presets[i].timeText, i == matched});
    model.apply(std::move(pills));
}

// The same with each pill building the quick times and matching them itself.
void pillsPerPill(KeyedListModel<ReminderPresetPill> &model, std::optional<Instant> remindAt)
{
    std::vector<ReminderPresetPill> pills;
    for (int i = 0; i < 4; ++i) {
        const QList<ReminderQuickPreset> presets = ReminderQuickPreset::build(nowInstant());
        const int matched = matchReminderPreset(presets, remindAt);
        pills.push_back({i, presets[i].label + QLatin1Char(' ') + presets[i].timeText, i == matched});
    }
    model.apply(std::move(pills));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    bench::Figures figures("reminder_editor_bench");

    const Instant remindAt = nowInstant() + std::chrono::hours(20);
    constexpr int kKeystrokes = 2000;

    // ---- the editor's keystroke ----
    {
        ProviderContainer container;
        registerReminderProviders(container.registry());
        container.override(reminderSummaryProvider, threeLists());
        ReminderItem item;
        item.id = QStringLiteral("rem_1");
        item.title = QStringLiteral("交周报");
        item.listId = QStringLiteral("rml_2");
        item.remindAt = remindAt;
        item.repeatRule = ReminderRepeatRule::weekly;
        ReminderEditorController editor(container, {.initial = item});
        QCoreApplication::processEvents();
        if (editor.lists()->rowCount() != 3 || editor.presets()->rowCount() != 4)
            return 1;
        std::vector<double> keystrokes;
        QString title = editor.title();
        for (int i = 0; i < kKeystrokes; ++i) {
            title += QChar(u'周' + (i % 7));
            if (title.size() > 150)
                title = QStringLiteral("交周报");
            const auto t0 = Steady::now();
            editor.setTitle(title);
            keystrokes.push_back(us(Steady::now() - t0));
        }
        if (editor.title() != title)
            return 1;
        figures.lower("editor: rebuild on a keystroke", p50(keystrokes), "us", 1000);
    }

    // ---- the quick-time pills: built once per rebuild, against once per pill ----
    {
        KeyedListModel<ReminderPresetPill> ours = pillModel();
        KeyedListModel<ReminderPresetPill> naive = pillModel();
        std::vector<double> once, perPill;
        for (int i = 0; i < kKeystrokes; ++i) {
            auto t0 = Steady::now();
            pillsOnce(ours, remindAt);
            once.push_back(us(Steady::now() - t0));
            t0 = Steady::now();
            pillsPerPill(naive, remindAt);
            perPill.push_back(us(Steady::now() - t0));
        }
        if (ours.rows().size() != naive.rows().size())
            return 1;
        figures.lower("editor: quick-time pills, built once", p50(once), "us");
        figures.lower("editor: quick-time pills, built per pill (naive)", p50(perPill), "us");
        figures.higher("editor pills: per pill / once", p50(perPill) / std::max(p50(once), 1e-3), "x", 1);
    }
    figures.print();
    return 0;
}
