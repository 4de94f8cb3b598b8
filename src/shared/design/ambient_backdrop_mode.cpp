/*
 * Maps backdrop modes to their stored ids and labels through one table, and builds the shared mode
 * holder from the saved preference.
 */
#include "shared/design/ambient_backdrop_mode.h"

#include "core/storage/ui_prefs.h"

namespace orvane {
namespace {

struct ModeRow {
    const char *id;
    const char *label;
};

// Rows follow the order of Value, because id() and label() index by m_value and fromId() casts the
// row number back: row 1 is home.
constexpr ModeRow kRows[AmbientBackdropMode::count] = {
    {"off", "关闭"},
    {"home", "主页面"},
    {"all", "全部页面"},
};

} // namespace

QString AmbientBackdropMode::id() const
{
    return QString::fromLatin1(kRows[m_value].id);
}
QString AmbientBackdropMode::label() const
{
    return QString::fromUtf8(kRows[m_value].label);
}

AmbientBackdropMode AmbientBackdropMode::fromId(const std::optional<QString> &id)
{
    // An absent id skips the search and ends at off, as an unknown one does.
    if (id) {
        for (int i = 0; i < count; ++i) {
            if (*id == QLatin1String(kRows[i].id))
                return AmbientBackdropMode(Value(i));
        }
    }
    return AmbientBackdropMode(off);
}

const std::array<AmbientBackdropMode, AmbientBackdropMode::count> &AmbientBackdropMode::values()
{
    static const std::array<AmbientBackdropMode, count> modes = {off, home, all};
    return modes;
}

Observable<AmbientBackdropMode> &ambientBackdropMode()
{
    // The preference is read once, when this static is first initialised.
    static Observable<AmbientBackdropMode> mode(AmbientBackdropMode::fromId(UiPrefs::readAmbientBackdrop()));
    return mode;
}

} // namespace orvane
