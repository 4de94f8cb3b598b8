#include "core/providers/list_model.h"

#include <QSet>
#include <algorithm>

namespace orvane::detail {
namespace {

// Indices into `seq` of one longest strictly increasing subsequence.
std::vector<int> longestIncreasingRun(const std::vector<int> &seq)
{
    std::vector<int> tails; // index into seq of the smallest tail of each length
    std::vector<int> previous(seq.size(), -1);
    for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                   [&seq](int index, int value) { return seq[index] < value; });
        if (it != tails.begin())
            previous[i] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<int> out;
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<ListEdit> planListEdits(const std::vector<QString> &before, const std::vector<QString> &after)
{
    std::vector<ListEdit> edits;
    QHash<QString, int> target;
    target.reserve(static_cast<qsizetype>(after.size()));
    for (int i = 0; i < static_cast<int>(after.size()); ++i)
        target.insert(after[i], i);

    // Removals, from the end, one edit per run of adjacent rows.
    std::vector<QString> model = before;
    for (int i = static_cast<int>(model.size()) - 1; i >= 0;) {
        if (target.contains(model[i])) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !target.contains(model[first - 1]))
            --first;
        edits.push_back({ListEdit::Remove, first, i});
        model.erase(model.begin() + first, model.begin() + i + 1);
        i = first - 1;
    }

    // The survivors that keep their relative order stay where they are.
    std::vector<int> order;
    order.reserve(model.size());
    for (const QString &key : model)
        order.push_back(target.value(key));
    QSet<QString> stable;
    for (int index : longestIncreasingRun(order))
        stable.insert(model[index]);
    QSet<QString> surviving(model.begin(), model.end());

    // Walk the new order: every row lands right after the row before it.
    int q = -1; // where the previous row of the new order stands now
    for (int t = 0; t < static_cast<int>(after.size());) {
        const QString &key = after[t];
        if (!surviving.contains(key)) {
            int count = 1;
            while (t + count < static_cast<int>(after.size()) && !surviving.contains(after[t + count]))
                ++count;
            edits.push_back({ListEdit::Insert, q + 1, q + count, 0, t});
            model.insert(model.begin() + (q + 1), after.begin() + t, after.begin() + (t + count));
            q += count;
            t += count;
            continue;
        }
        if (stable.contains(key)) {
            int p = q + 1;
            while (model[p] != key)
                ++p;
            q = p;
            ++t;
            continue;
        }
        const int j = static_cast<int>(std::find(model.begin(), model.end(), key) - model.begin());
        if (j != q + 1) {
            edits.push_back({ListEdit::Move, j, j, q + 1});
            QString moved = model[j];
            model.erase(model.begin() + j);
            const int landing = j > q ? q + 1 : q;
            model.insert(model.begin() + landing, moved);
            q = landing;
        } else {
            q = j;
        }
        ++t;
    }
    return edits;
}

} // namespace orvane::detail
