// Saves state.json through the store over and over, alternating between two
// states of <records> and <records> + 1 marks, until it is killed.
#include "features/photo_annotate/api/annotated_history_store.h"

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

using namespace orvane::photoannotate;

namespace {

// Ids are padded to five digits, such as IMG_00007.jpg, and each record has its own time, so a
// state is fully determined by its count.
AnnotatedStoreData stateOf(int records)
{
    AnnotatedStoreData data;
    for (int i = 0; i < records; ++i) {
        const QString id = QStringLiteral("file:/photos/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        data.records.insert(id, {id, std::nullopt, QStringLiteral("/out/IMG_%1-标注-1.png").arg(i), 1790000000000 + i});
    }
    return data;
}

// The store is taken by value: the coroutine's own shared_ptr keeps it alive across each
// suspension.
QCoro::Task<> saveForever(std::shared_ptr<AnnotatedHistoryStore> store, int records)
{
    for (int round = 0;; ++round) {
        // Awaiting each save before the next keeps writes from overlapping. With 100 records the
        // saved counts run 100, 101, 100 and so on.
        auto saving = store->save(stateOf(records + round % 2));
        co_await std::move(saving);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    auto store = std::make_shared<AnnotatedHistoryStore>(QString::fromLocal8Bit(argv[1]));
    // atoi turns text that is no number into 0.
    const int records = std::atoi(argv[2]);
    QCoro::Task<> task = saveForever(store, records);
    return app.exec();
}
