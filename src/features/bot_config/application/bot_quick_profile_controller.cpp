/*
 * Loads one bot's name, description and avatar for quick editing and sends changes back through
 * the bot repository. Saving the text and changing the avatar are separate actions, but each start
 * is refused while busy() holds, and failures of both go to one error text. The bot returned by a
 * finished action is kept as the updated bot, and the signals go out after that.
 */
#include "features/bot_config/application/bot_quick_profile_controller.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/application/space_bot_lookup.h"
#include "features/bots/api/bot_repository.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QPointer>

namespace orvane::botconfig {

using namespace bots;

BotQuickProfileController::BotQuickProfileController()
{
    for (ActionState *state : {&m_saving, &m_avatar}) {
        // Either action's change is passed on as the controller's own busyChanged.
        connect(state, &ActionState::busyChanged, this, &BotQuickProfileController::busyChanged);
        // A failure lands on the one error line under the fields.
        connect(state, &ActionState::failed, this, &BotQuickProfileController::setErrorText);
    }
}

BotQuickProfileController::~BotQuickProfileController() = default;

QCoro::Task<quint64> BotQuickProfileController::build(Ref ref, QString key)
{
    // The controller may be destroyed while the lookup is awaited; the guarded pointer shows that
    // afterwards.
    QPointer<BotQuickProfileController> self(this);
    // The key is split at its first slash: "a/b" gives "a" and "b", and "a/b/c" gives "a" and
    // "b/c". Without a slash the whole key is the first id and the bot id is empty.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    m_orvaneId = key.left(slash);
    m_botId = slash < 0 ? QString() : key.mid(slash + 1);
    const std::shared_ptr<BotRepository> repository = ref.read(botRepositoryProvider);
    const SpaceBot found = co_await findSpaceBot(repository, m_orvaneId, m_botId);
    // No member may be touched once the object is gone, so the 0 is returned without reading the
    // revision.
    if (!self)
        co_return quint64(0);
    const OrvaneBot *bot = &found.bot;
    m_name = bot->name;
    m_description = bot->description;
    m_avatarPreset = bot->avatarPreset;
    emit formChanged();
    // The number grows with every finished load, so loading the same bot again still gives a new
    // value.
    co_return ++m_revision;
}

QString BotQuickProfileController::avatarName() const
{
    // Trims for display only. A name of nothing but spaces counts as empty and shows as "Bot".
    const QString trimmed = m_name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Bot") : trimmed;
}

void BotQuickProfileController::setName(const QString &text)
{
    if (busy())
        return;
    // Cut to length but not trimmed, as trimming on each edit would swallow the space typed
    // between two words. submit() trims instead.
    m_name = text.left(nameMaxLength);
    emit formChanged();
}

void BotQuickProfileController::setDescription(const QString &text)
{
    if (busy())
        return;
    m_description = text.left(descriptionMaxLength);
    emit formChanged();
}

void BotQuickProfileController::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

bool BotQuickProfileController::submit()
{
    if (busy())
        return false;
    const QString name = m_name.trimmed();
    // Checked after trimming, so a name of spaces is refused before any request is made.
    if (name.isEmpty()) {
        setErrorText(QStringLiteral("请输入 Bot 名称"));
        return false;
    }
    setErrorText(QString());
    return runQuietAction(m_saving, this, &BotQuickProfileController::saveTask, &BotQuickProfileController::onSaved,
                          name, m_description.trimmed());
}

// The texts are taken by value: a coroutine keeps its own copy of such parameters, while a
// reference could dangle once it suspends.
QCoro::Task<OrvaneBot> BotQuickProfileController::saveTask(QString name, QString description)
{
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    BotUpdateRequest request;
    request.name = name;
    // An empty description is sent as an empty text.
    request.description = description;
    try {
        co_return co_await repository->update(m_orvaneId, m_botId, request);
    } catch (const ApiException &) {
        // API errors go on unlogged; other exceptions are logged first. Both are rethrown, so the
        // action still ends as failed.
        throw;
    } catch (const std::exception &e) {
        AppLogger::instance().error(QStringLiteral("编辑 Bot 资料失败"), QString::fromUtf8(e.what()));
        throw;
    }
}

void BotQuickProfileController::onSaved(OrvaneBot bot)
{
    // Stored before the signals, so a listener to saved() already finds the new bot.
    m_updatedBot = std::move(bot);
    emit formChanged();
    emit saved();
}

bool BotQuickProfileController::uploadAvatar(const QString &croppedPath)
{
    if (busy() || croppedPath.isEmpty())
        return false;
    setErrorText(QString());
    return runQuietAction(m_avatar, this, &BotQuickProfileController::uploadTask,
                          &BotQuickProfileController::onAvatarChanged, croppedPath);
}

QCoro::Task<OrvaneBot> BotQuickProfileController::uploadTask(QString path)
{
    const std::shared_ptr<BotAvatarPreparer> preparer = ref().read(botAvatarPreparerProvider);
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    // Copied into the coroutine before the first await, because the upload still needs both ids
    // after preparing the image, when the controller may be gone.
    const QString orvaneId = m_orvaneId;
    const QString botId = m_botId;
    QPointer<BotQuickProfileController> self(this);
    try {
        const PreparedUpload upload = co_await preparer->prepare(path);
        OrvaneBot bot = co_await repository->uploadAvatar(orvaneId, botId, upload);
        // The request may outlive the controller, so the success note is set only if it is still
        // there.
        if (self)
            m_avatar.setNote(QStringLiteral("头像已更新"));
        co_return bot;
    } catch (const ApiException &) {
        throw;
    } catch (const std::exception &e) {
        AppLogger::instance().error(QStringLiteral("上传 Bot 头像失败"), QString::fromUtf8(e.what()));
        throw;
    }
}

bool BotQuickProfileController::removeAvatar()
{
    if (busy() || !hasImage())
        return false;
    setErrorText(QString());
    return runQuietAction(m_avatar, this, &BotQuickProfileController::removeTask,
                          &BotQuickProfileController::onAvatarChanged);
}

QCoro::Task<OrvaneBot> BotQuickProfileController::removeTask()
{
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    co_return co_await repository->removeAvatar(m_orvaneId, m_botId);
}

// Takes over only the avatar from the reply, so name and description edits not yet saved stay in
// the form.
void BotQuickProfileController::onAvatarChanged(OrvaneBot bot)
{
    // Has to be read before the move below, which leaves `bot` without its contents.
    m_avatarPreset = bot.avatarPreset;
    m_updatedBot = std::move(bot);
    // Every page that shows the space reloads it.
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
    emit formChanged();
}

} // namespace orvane::botconfig
