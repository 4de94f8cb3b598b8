/*
 * Holds the working copy of a list's name, colour key and icon key while the editor sheet is open,
 * and sends it to the repository on save. The two option models are derived from those keys: a
 * changed key or a new theme rebuilds both and then announces the style change. Saving builds a
 * draft, hands it to a coroutine that creates or updates the list, and reloads the reminder state.
 * The result is kept for the opener, and a signal then reports its id.
 */
#include "features/reminders/application/reminder_list_editor_controller.h"

#include "core/providers/provider_container.h"
#include "core/text/first_grapheme.h"
#include "features/reminders/application/reminder_list_style.h"
#include "features/reminders/application/reminder_state.h"
#include "features/reminders/application/reminders_hub_controller.h"
#include "shared/design/app_theme.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QHash>
#include <QPointer>

namespace orvane::reminders {

// The order here is the order of the swatches, and the same list decides which keys chooseColor
// accepts. A key added here also needs an entry in spokenName, or its raw key becomes the label.
const QStringList &reminderListColorKeys()
{
    static const QStringList keys{QStringLiteral("iris"), QStringLiteral("coral"), QStringLiteral("amber"),
                                  QStringLiteral("mint"), QStringLiteral("sky"),   QStringLiteral("plum")};
    return keys;
}

const QStringList &reminderListIconKeys()
{
    static const QStringList keys{QStringLiteral("list"), QStringLiteral("work"),     QStringLiteral("home"),
                                  QStringLiteral("star"), QStringLiteral("bookmark"), QStringLiteral("shopping"),
                                  QStringLiteral("idea"), QStringLiteral("heart")};
    return keys;
}

// "  Work " gives a draft named "Work", while "   " gives none, which save() turns into a toast.
std::optional<ReminderListDraft> reminderListDraft(const QString &name, const QString &color, const QString &icon)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return ReminderListDraft{trimmed, color, icon};
}

namespace {

// The key alone identifies a row, so a new tint or choice changes a row's content but not its
// identity.
KeyedListModel<ReminderListStyleOption>::KeyOf optionKey()
{
    return [](const ReminderListStyleOption &o) { return o.key; };
}

std::vector<KeyedListModel<ReminderListStyleOption>::Role> optionRoles()
{
    return {{"option", [](const ReminderListStyleOption &o) { return QVariant::fromValue(o); }}};
}

QString spokenName(const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("iris"), QStringLiteral("主题色")},   {QStringLiteral("coral"), QStringLiteral("珊瑚红")},
        {QStringLiteral("amber"), QStringLiteral("琥珀黄")},  {QStringLiteral("mint"), QStringLiteral("薄荷绿")},
        {QStringLiteral("sky"), QStringLiteral("天蓝")},      {QStringLiteral("plum"), QStringLiteral("梅紫")},
        {QStringLiteral("list"), QStringLiteral("清单")},     {QStringLiteral("work"), QStringLiteral("公文包")},
        {QStringLiteral("home"), QStringLiteral("房子")},     {QStringLiteral("star"), QStringLiteral("星标")},
        {QStringLiteral("bookmark"), QStringLiteral("书签")}, {QStringLiteral("shopping"), QStringLiteral("购物袋")},
        {QStringLiteral("idea"), QStringLiteral("灯泡")},     {QStringLiteral("heart"), QStringLiteral("爱心")}};
    return names.value(key, key);
}

// At most 40 UTF-16 units, never splitting a user-perceived character; a
// half pair the field left at its end (it cuts by units) goes too.
QString cutName(const QString &text)
{
    // With 39 letters followed by a two-unit emoji the text has 41 units, so the whole emoji goes
    // and 39 units remain.
    QString cut = graphemesWithinUnits(text, kReminderListNameMax);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

ReminderListEditorController::ReminderListEditorController(ProviderContainer &container,
                                                           std::optional<ReminderList> initial, QObject *parent)
    : QObject(parent), m_container(container), m_initial(std::move(initial)), m_colors(optionKey(), optionRoles()),
      m_icons(optionKey(), optionRoles())
{
    // A longer stored name is cut on opening, so saving sends the cut name even if the user never
    // edits it.
    m_name = m_initial ? cutName(m_initial->name) : QString();
    m_colorKey = m_initial ? m_initial->color : QStringLiteral("iris");
    m_iconKey = m_initial ? m_initial->icon : QStringLiteral("list");
    // saveLabel depends on the busy state, so its notify signal has to follow busyChanged.
    connect(&m_saving, &ActionState::busyChanged, this, &ReminderListEditorController::savingChanged);
    // The keys must be set by now, since the rows take their chosen marks and tint from them.
    present();
    QPointer<ReminderListEditorController> self(this);
    m_themeToken = AppTheme::appliedTokens().subscribe([self](const auto &) {
        if (self) {
            self->present();
            emit self->styleChanged();
        }
    });
}

ReminderListEditorController::~ReminderListEditorController()
{
    // Ends the theme callback together with the editor; the QPointer captured there covers a call
    // that finds the editor already gone.
    AppTheme::appliedTokens().unsubscribe(m_themeToken);
}

QString ReminderListEditorController::title() const
{
    return editing() ? QStringLiteral("编辑列表") : QStringLiteral("新建列表");
}

void ReminderListEditorController::setName(const QString &name)
{
    const QString cut = cutName(name);
    // Compares the cut text, not the input: typing a 41st letter after 40 yields the same name,
    // yet the signal is still needed to make the field read it back.
    if (cut == m_name) {
        // The field shows what was cut off again.
        if (cut != name)
            emit nameChanged();
        return;
    }
    m_name = cut;
    emit nameChanged();
}

QColor ReminderListEditorController::chosenColor() const
{
    // Looked up on every read, so a theme change shows only because the subscription emits
    // styleChanged.
    return reminderAccentColor(currentReminderPalette(), m_colorKey);
}

QString ReminderListEditorController::saveLabel() const
{
    return m_saving.busy() ? QStringLiteral("保存中") : QStringLiteral("保存");
}

// Rebuilds both lists in full because they share state: choosing "mint" moves the mark among the
// swatches and also tints all the icon tiles.
void ReminderListEditorController::present()
{
    const AppV2Palette &palette = currentReminderPalette();
    std::vector<ReminderListStyleOption> colors;
    for (const QString &key : reminderListColorKeys())
        colors.push_back({key, reminderAccentColor(palette, key), QString(), key == m_colorKey, spokenName(key)});
    const QColor chosen = reminderAccentColor(palette, m_colorKey);
    std::vector<ReminderListStyleOption> icons;
    for (const QString &key : reminderListIconKeys())
        icons.push_back({key, chosen, reminderListIcon(key), key == m_iconKey, spokenName(key)});
    m_colors.apply(std::move(colors));
    m_icons.apply(std::move(icons));
}

void ReminderListEditorController::chooseColor(const QString &key)
{
    if (!reminderListColorKeys().contains(key))
        return;
    // Played before the equality check, so tapping the chosen swatch again still gives feedback
    // but rebuilds nothing.
    Haptics::play(Haptics::Kind::selectionClick);
    if (key == m_colorKey)
        return;
    m_colorKey = key;
    present();
    emit styleChanged();
}

void ReminderListEditorController::chooseIcon(const QString &key)
{
    if (!reminderListIconKeys().contains(key))
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    if (key == m_iconKey)
        return;
    m_iconKey = key;
    present();
    emit styleChanged();
}

// Returns false without starting anything when a save is running or the name is blank; otherwise
// the result is that of runAction.
bool ReminderListEditorController::save()
{
    if (m_saving.busy())
        return false;
    std::optional<ReminderListDraft> draft = reminderListDraft(m_name, m_colorKey, m_iconKey);
    if (!draft) {
        // A refusal the user must see: the error tone is the one that shows.
        OrvaneToast::show(QStringLiteral("请输入列表名称"), std::nullopt, OrvaneTone::coral);
        return false;
    }
    return runAction(m_saving, this, &ReminderListEditorController::send, &ReminderListEditorController::onSaved,
                     std::move(*draft));
}

// The editor may be destroyed while the request is pending, so all it needs from members is copied
// into locals first and nothing after co_await touches this. An exception from the repository
// leaves before the reload.
QCoro::Task<ReminderList> ReminderListEditorController::send(ReminderListDraft draft)
{
    ProviderContainer *container = &m_container;
    const std::shared_ptr<ReminderRepository> repository = container->read(reminderRepositoryProvider);
    std::optional<QString> editedId;
    if (m_initial)
        editedId = m_initial->id;
    ReminderList list;
    if (editedId)
        list = co_await repository->updateList(*editedId, std::move(draft));
    else
        list = co_await repository->createList(std::move(draft));
    // The container outlives the sheet: everything reloads even when it closed meanwhile.
    container->read(reminderSyncProvider)->invalidateAll();
    co_return list;
}

void ReminderListEditorController::onSaved(ReminderList list)
{
    // Stored before the signal, so a handler of saved() can already read savedList().
    m_saved = list;
    Haptics::play(Haptics::Kind::lightImpact);
    emit saved(list.id);
}

} // namespace orvane::reminders
