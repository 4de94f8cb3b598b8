// The new-bot page's work on a keystroke, each against a naive peer run here:
//   model filter   typing a 10-letter query over 1,000 fetched models, per keystroke;
//                  the peer lower-cases copies of every id and name, as a plain filter would
//   checks         the 24 ordered checks and the row summaries of a filled hosted form
//                  after one typed character; the peer copies the whole form first, as a
//                  state holder that copies on every change would
// One run; figures are for the build type it is compiled in.

#include "features/bot_config/domain/create_bot_form.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace orvane;
using namespace orvane::botconfig;
using Steady = std::chrono::steady_clock;

namespace {

template <typename F> double bestUs(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
    }
    return best;
}

QList<int> naiveFilter(const QList<bots::ByokModelOption> &models, const QString &filter)
{
    const QString query = filter.trimmed().toLower();
    QList<int> out;
    for (int i = 0; i < models.size(); ++i) {
        if (query.isEmpty() || models[i].id.toLower().contains(query) ||
            models[i].displayName.toLower().contains(query))
            out.append(i);
    }
    return out;
}

volatile qsizetype sink = 0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<bots::ByokModelOption> models;
    const char *families[] = {"deepseek", "gpt", "claude", "gemini", "qwen", "llama", "mistral", "glm"};
    for (int i = 0; i < 1000; ++i) {
        const QString id = QString::fromLatin1(families[i % 8]) + QStringLiteral("-%1-preview-%2").arg(i / 8).arg(i);
        models.append({id, QStringLiteral("Model ") + id.toUpper(), 131072});
    }
    const QString query = QStringLiteral("DeepSeek-1");
    const auto typing = [&](auto filter) {
        for (qsizetype n = 1; n <= query.size(); ++n)
            sink = sink + filter(models, query.left(n)).size();
    };
    const double filterUs = bestUs(200, [&] { typing(&filterModelOptions); }) / double(query.size());
    const double naiveFilterUs = bestUs(200, [&] { typing(&naiveFilter); }) / double(query.size());

    CreateBotForm form = newCreateBotForm({QStringLiteral("o"), QStringLiteral("岚"), false, true, true});
    form.name = QStringLiteral("值班助手");
    form.description = QString(180, QChar(0x4e00));
    form.personaPrompt = QString(20000, QChar(0x4eba));
    form.toolCategories = {QStringLiteral("chat"), QStringLiteral("tasks")};
    form.apiKey = QStringLiteral("sk-bench");
    form.modelOptions = models;
    form.modelsVerified = true;
    form.selectedModel = QStringLiteral("deepseek-chat");
    const auto keystroke = [&](CreateBotForm &f) {
        f.name += QLatin1Char('a');
        f.name.chop(1);
        const auto result = checkCreateForm(f, true, {});
        sink = sink + qsizetype(result.index()) + createBehaviorSummary(f, true).size() +
               createParamsSummary(f).size() + capabilitiesRow(f).value.size();
    };
    const double checksUs = bestUs(500, [&] { keystroke(form); });
    const double naiveChecksUs = bestUs(500, [&] {
        CreateBotForm copy = form;
        copy.personaPrompt.detach();
        copy.modelOptions.detach();
        keystroke(copy);
    });

    bench::Figures figures("bot_config_bench");
    figures.lower("model filter over 1000 models per keystroke", filterUs / 1000.0, "ms", 1);
    figures.lower("model filter, naive peer", naiveFilterUs / 1000.0, "ms");
    figures.lower("create checks and summaries per keystroke", checksUs / 1000.0, "ms", 1);
    figures.lower("create checks and summaries, naive peer", naiveChecksUs / 1000.0, "ms");
    figures.print();
    std::printf("naive peers: model filter %.4f ms (ours %.2fx faster), checks %.6f ms (ours %.2fx faster)\n",
                naiveFilterUs / 1000.0, naiveFilterUs / filterUs, naiveChecksUs / 1000.0, naiveChecksUs / checksUs);
    return 0;
}
