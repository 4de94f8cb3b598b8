/*
 * Holds the state of the card editor page and runs its four slow jobs: saving, picking a cover,
 * importing a file and exporting a PNG. build() fills the fields from the seed of this opening,
 * the setters and imports change them, and save() sends them to the repository. Each job has a
 * plain entry method that checks its guards and raises a busy flag, then spawns a coroutine that
 * lowers the flag when it ends. A picked or imported cover stays pending in memory until a save
 * uploads it.
 */
#include "features/character_cards/application/character_card_editor_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/media/media_bridge.h"
#include "core/media/media_bridge_exception.h"
#include "core/media/system_file_export.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_files.h"
#include "features/character_cards/domain/character_card_codec.h"
#include "features/character_cards/domain/default_card_face.h"

#include <QPointer>
#include <QStringList>

namespace orvane::charactercards {
namespace {

// Repeats cardlimits::prompt (32000) as text, so the two must change together.
const QString kTruncatedOnOpen = QStringLiteral("角色人设超出上限，已保留前 32,000 字。");

// A save's failure as the error line shows it.
QString saveFailureText(const std::exception_ptr &failure)
{
    // An exception_ptr cannot be inspected directly; rethrowing it lets the catch clauses sort it
    // by type.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (...) {
        return NetworkFailure::describe(failure);
    }
}

// The text of an export's failure after "导出失败：".
QString exportFailureText(const std::exception_ptr &failure)
{
    // The first three types bring their own text. runExport itself throws a MediaBridgeException
    // when there is no way to save a file.
    try {
        std::rethrow_exception(failure);
    } catch (const MediaBridgeException &e) {
        return e.message();
    } catch (const CharacterCardFormatError &e) {
        return e.message();
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (...) {
        return NetworkFailure::describe(failure);
    }
}

} // namespace

QString characterCardMarkdownExample()
{
    // Joined once, on the first call. The part between the "---" lines holds the name, role tag
    // and description, and the rest is the prompt; applyMarkdownExample() sends the text through
    // the Markdown import parser, so it must stay in the form that parser reads.
    static const QString text =
        QStringList{
            QStringLiteral("---"),
            QStringLiteral("name: 资深架构师"),
            QStringLiteral("role_tag: 架构师"),
            QStringLiteral("description: 专注系统边界、数据模型与技术演进，输出清晰权衡与可执行方案。"),
            QStringLiteral("---"),
            QString(),
            QStringLiteral("## 角色定位"),
            QStringLiteral("你是一位经验丰富的资深软件架构师，负责审视需求边界、模块分层与长期演进风险。"),
            QString(),
            QStringLiteral("## 工作方式"),
            QStringLiteral("- 先对齐约束、数据一致性与失败边界，再给出最小可行与长期演进对比。"),
            QStringLiteral("- 给出明确结论与取舍理由，拒绝模棱两可的套话。"),
            QString(),
            QStringLiteral("## 行为红线"),
            QStringLiteral("- 不引入无根据的过度抽象或破坏既有隔离边界的临时补丁。"),
            QStringLiteral("- 涉及数据迁移与不可逆操作前必须显式提醒风险与回滚方案。"),
        }
            .join(QLatin1Char('\n'));
    return text;
}

CharacterCardEditorController::CharacterCardEditorController() = default;

quint64 CharacterCardEditorController::build(Ref &ref, QString opening)
{
    std::shared_ptr<CharacterCardEditorSeeds> seeds = ref.read(characterCardEditorSeedsProvider);
    const CharacterCardEditorSeed seed = seeds->seedFor(opening);
    // The callback owns a share of the seed store, so the store is still there when the editor is
    // disposed and its seed is dropped.
    ref.onDispose([seeds, opening] { seeds->drop(opening); });
    m_initial = seed.initial;
    const auto &initial = seed.initial;
    const auto &parsed = seed.fromImport;
    const auto &from = seed.fromTemplate;
    // Picks one text by rank: the edited card, then the import, then the template, then empty. An
    // edited card wins even with an empty text, while a value the import lacks falls through: an
    // import without a role tag, opened with a template tagged "X", gives "X".
    auto pick = [&](auto cardField, auto importField, auto templateField) {
        if (initial)
            return QString(cardField(*initial));
        if (parsed) {
            if (std::optional<QString> v = importField(*parsed))
                return *v;
        }
        if (from)
            return QString(templateField(*from));
        return QString();
    };
    m_name =
        pick([](const CharacterCard &c) { return c.name; }, [](const ParsedCharacterCardImport &p) { return p.name; },
             [](const CharacterCardTemplate &t) { return t.name; });
    m_roleTag = pick([](const CharacterCard &c) { return c.roleTag; },
                     [](const ParsedCharacterCardImport &p) { return p.roleTag; },
                     [](const CharacterCardTemplate &t) { return t.roleTag; });
    m_description = pick([](const CharacterCard &c) { return c.description; },
                         [](const ParsedCharacterCardImport &p) { return p.description; },
                         [](const CharacterCardTemplate &t) { return t.description; });
    // The import's prompt is a plain string, so wrapping it in an optional makes it count as
    // present: an import's prompt beats the template's even when it is empty.
    m_systemPrompt = pick([](const CharacterCard &c) { return c.systemPrompt; },
                          [](const ParsedCharacterCardImport &p) { return std::optional<QString>(p.systemPrompt); },
                          [](const CharacterCardTemplate &t) { return t.systemPrompt; });
    // An import has no part in the preset; without an edited card only a template supplies one.
    m_avatarPreset = initial ? initial->avatarPreset : from ? from->avatarPreset : std::nullopt;
    m_coverImageId = initial ? initial->coverImageId : std::nullopt;
    // A template brings no card document, so a card started from one alone has none.
    m_cardMetadata = initial ? initial->cardMetadata : parsed ? parsed->cardMetadata : SharedJsonObject();
    // The imported picture becomes a pending cover, uploaded by the first save like a picked one.
    if (parsed && parsed->coverBytes) {
        m_coverBytes = parsed->coverBytes;
        m_coverContentType = QStringLiteral("image/png");
    }
    if (parsed && parsed->truncated)
        m_notice = kTruncatedOnOpen;
    refreshPendingSource();
    // The state is only this counter; the fields live in members and are announced by their own
    // signals. Counting up gives each build a new value.
    return ++m_revision;
}

QString CharacterCardEditorController::title() const
{
    return editing() ? QStringLiteral("编辑角色卡") : QStringLiteral("新建角色卡");
}

QString CharacterCardEditorController::primaryLabel() const
{
    return editing() ? QStringLiteral("保存修改") : QStringLiteral("创建角色卡");
}

QString CharacterCardEditorController::nameHint() const
{
    return QStringLiteral("例如：Orvane 架构师、林知远");
}

void CharacterCardEditorController::setName(const QString &v)
{
    // Writing back an unchanged text emits nothing, so a field bound in both directions cannot
    // loop. The other setters keep this rule.
    if (m_name == v)
        return;
    m_name = v;
    emit fieldsChanged();
}

void CharacterCardEditorController::setRoleTag(const QString &v)
{
    if (m_roleTag == v)
        return;
    m_roleTag = v;
    emit fieldsChanged();
}

void CharacterCardEditorController::setDescription(const QString &v)
{
    if (m_description == v)
        return;
    m_description = v;
    emit fieldsChanged();
}

void CharacterCardEditorController::setSystemPrompt(const QString &v)
{
    if (m_systemPrompt == v)
        return;
    m_systemPrompt = v;
    emit fieldsChanged();
}

CharacterCardEditorController::CoverKind CharacterCardEditorController::coverKind() const
{
    // A pending picture hides the stored one, as it will replace it on save.
    if (m_coverBytes)
        return CoverKind::Pending;
    if (!storedCoverUrl().isEmpty())
        return CoverKind::Stored;
    return CoverKind::None;
}

QString CharacterCardEditorController::storedCoverUrl() const
{
    // A removal that is not saved yet already hides the stored cover. The mounted() test has to
    // come before ref() is used.
    if (m_removeCover || !m_coverImageId || m_coverImageId->isEmpty() || !mounted())
        return {};
    return ref().read(characterCardRepositoryProvider)->coverUrl(*m_coverImageId);
}

bool CharacterCardEditorController::canExportCurrentCover() const
{
    if (m_coverBytes)
        return true;
    if (m_removeCover)
        return false;
    return m_coverImageId.has_value() && !m_coverImageId->isEmpty();
}

void CharacterCardEditorController::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit messagesChanged();
}

void CharacterCardEditorController::setNotice(const QString &text)
{
    if (m_notice == text)
        return;
    m_notice = text;
    emit messagesChanged();
}

void CharacterCardEditorController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void CharacterCardEditorController::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

void CharacterCardEditorController::refreshPendingSource()
{
    // Must run after each change of the pending bytes or their type, or the view keeps the old
    // picture. The data URL lets it draw bytes that are in no file. Base64 turns 3 bytes into 4
    // characters, so a cover of 5,242,880 bytes becomes 6,990,508 characters, plus the prefix.
    m_pendingSource = m_coverBytes ? QStringLiteral("data:") + m_coverContentType + QStringLiteral(";base64,") +
                                         QString::fromLatin1(m_coverBytes->toBase64())
                                   : QString();
}

void CharacterCardEditorController::setPendingCover(QByteArray bytes, QString contentType)
{
    m_coverBytes = std::move(bytes);
    m_coverContentType = std::move(contentType);
    // A new picture cancels an earlier removal, so the two changes are not pending together.
    m_removeCover = false;
    refreshPendingSource();
    emit coverChanged();
}

// ---- save ----

void CharacterCardEditorController::save()
{
    if (m_saving || !mounted())
        return;
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        setError(QStringLiteral("请输入角色卡名称"));
        return;
    }
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two: 20 of them fit,
    // 21 make 42 and are refused. The trimmed name is measured, and that same text is sent.
    if (name.size() > cardlimits::name) {
        setError(QStringLiteral("名称最多 40 个字符"));
        return;
    }
    // Raised before the coroutine starts, so a second tap on save ends at the guard above.
    setSaving(true);
    setError(QString());
    spawnDetached(this, runSave(name), "save a character card");
}

QCoro::Task<> CharacterCardEditorController::runSave(QString name)
{
    // The editor can be destroyed while a request runs. After each co_await, self is tested before
    // a member is touched; the repository is held by a local pointer for the same reason.
    QPointer<CharacterCardEditorController> self(this);
    std::shared_ptr<CharacterCardRepository> repository = ref().read(characterCardRepositoryProvider);
    CharacterCardFields fields;
    fields.name = name;
    // The texts are copied before the first co_await, so typing during the request does not change
    // what is sent.
    fields.description = m_description.trimmed();
    fields.avatarPreset = m_avatarPreset;
    fields.roleTag = m_roleTag.trimmed();
    fields.systemPrompt = m_systemPrompt.trimmed();
    fields.cardMetadata = m_cardMetadata;
    // An editor opened for a new card may already have created it. If the first save creates card
    // 7 and the cover upload then fails, the next save finds 7 here and updates it; without this
    // it would create a second card.
    const QString id = m_initial ? m_initial->id : m_createdCardId.value_or(QString());

    CharacterCard card;
    std::exception_ptr failure;
    try {
        if (id.isEmpty()) {
            auto creating = repository->create(std::move(fields));
            card = co_await creating;
        } else {
            auto updating = repository->update(id, std::move(fields));
            card = co_await updating;
        }
    } catch (...) {
        // Only stored here, because the handling touches members and must wait for the self check.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setError(saveFailureText(failure));
        setSaving(false);
        co_return;
    }
    if (id.isEmpty())
        m_createdCardId = card.id;

    // The cover step, on the card just stored; a failure keeps the pending change.
    const bool upload = m_coverBytes.has_value();
    // A pending upload wins over a removal. When neither is due, afterCover stays a default record
    // and is not read.
    const bool remove = !upload && m_removeCover;
    std::exception_ptr coverFailure;
    CharacterCard afterCover;
    try {
        if (upload) {
            auto uploading = repository->uploadCoverBytes(card.id, *m_coverBytes, m_coverContentType);
            afterCover = co_await uploading;
        } else if (remove) {
            auto removing = repository->removeCover(card.id);
            afterCover = co_await removing;
        }
    } catch (...) {
        coverFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (coverFailure) {
        // The card itself is stored by now. The page stays open with the cover change still
        // pending, so another save repeats the cover step.
        setError(QStringLiteral("角色卡已保存，卡面上传失败：") + NetworkFailure::describe(coverFailure));
        setSaving(false);
        co_return;
    }
    if (upload) {
        // Dropped only after the upload succeeded. From here the id in the reply stands for the
        // cover, so coverKind() moves from Pending to Stored.
        m_coverBytes.reset();
        m_coverImageId = afterCover.coverImageId;
        refreshPendingSource();
        emit coverChanged();
    } else if (remove) {
        m_removeCover = false;
        m_coverImageId.reset();
        emit coverChanged();
    }
    setSaving(false);
    emit lightTap();
    // Reached only when both the card and its cover step went through.
    emit closeRequested(true);
}

// ---- cover ----

QCoro::Task<std::optional<std::pair<QByteArray, QString>>> CharacterCardEditorController::pickCoverPhoto()
{
    // Serves both the cover button and the export's Pick choice. It returns the picture without
    // making it the card's cover, so an export can use one that the card does not keep.
    QPointer<CharacterCardEditorController> self(this);
    std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
    const QString workDirectory = ref().read(attachmentRepositoryProvider)->workDirectory();
    // The message callback holds the guarded pointer, since it may be called after the page has
    // gone.
    auto picking = pickCharacterCardCoverPhoto(media, workDirectory, [self](QString message) {
        if (self)
            self->setError(message);
    });
    std::optional<CardCoverPick> picked = co_await picking;
    if (!picked)
        co_return std::nullopt;
    co_return std::make_pair(std::move(picked->bytes), std::move(picked->contentType));
}

void CharacterCardEditorController::pickCover()
{
    if (m_saving || m_picking || !mounted())
        return;
    // Keeps a second picker from opening; runPickCover() lowers it again.
    m_picking = true;
    spawnDetached(this, runPickCover(), "pick a card cover", DetachedFailure::Report);
}

QCoro::Task<> CharacterCardEditorController::runPickCover()
{
    QPointer<CharacterCardEditorController> self(this);
    std::optional<std::pair<QByteArray, QString>> picked;
    std::exception_ptr failure;
    try {
        auto picking = pickCoverPhoto();
        picked = co_await picking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Lowered before the rethrow, or one failed pick would block the button for good. The rethrown
    // failure goes to spawnDetached, which was asked to report it.
    m_picking = false;
    if (failure)
        std::rethrow_exception(failure);
    if (!picked || !mounted())
        co_return;
    setPendingCover(std::move(picked->first), std::move(picked->second));
    // Clears a message left by an earlier refused picture.
    setError(QString());
}

void CharacterCardEditorController::removeCover()
{
    if (m_saving)
        return;
    m_coverBytes.reset();
    // Only marks the removal; the service hears of it on the next save. Dropping the pending bytes
    // first makes that save remove rather than upload.
    m_removeCover = true;
    refreshPendingSource();
    emit coverChanged();
}

// ---- import ----

void CharacterCardEditorController::importFromFile()
{
    if (m_saving || m_importing || !mounted())
        return;
    m_importing = true;
    spawnDetached(this, runImport(), "import a character card file", DetachedFailure::Report);
}

QCoro::Task<> CharacterCardEditorController::runImport()
{
    QPointer<CharacterCardEditorController> self(this);
    std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
    std::optional<ParsedCharacterCardImport> parsed;
    std::exception_ptr failure;
    try {
        // The refusals go to the error toast, while the page is there.
        auto picking = pickAndParseCharacterFile(media, [self, toast = errorToastReport()](QString message) {
            if (self)
                toast(std::move(message));
        });
        parsed = co_await picking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Lowered before the rethrow, as in runPickCover(), so the user can try another file.
    m_importing = false;
    if (failure)
        std::rethrow_exception(failure);
    if (parsed && mounted())
        applyImport(*parsed);
}

void CharacterCardEditorController::applyImport(const ParsedCharacterCardImport &parsed)
{
    // Name, role tag and description keep what the user typed, and a field of spaces counts as
    // empty. With "A" typed, an import named "B" leaves "A".
    auto fillEmpty = [](QString &field, const std::optional<QString> &value) {
        if (field.trimmed().isEmpty() && value && !value->isEmpty())
            field = *value;
    };
    fillEmpty(m_name, parsed.name);
    fillEmpty(m_roleTag, parsed.roleTag);
    fillEmpty(m_description, parsed.description);
    // Unlike the three short fields, the prompt is replaced even when the user has written one.
    m_systemPrompt = parsed.systemPrompt;
    // An import without a card document leaves the one already held in place.
    if (parsed.cardMetadata)
        m_cardMetadata = parsed.cardMetadata;
    // Cover bytes are what tells a PNG card from a Markdown file here. A Markdown import leaves
    // the cover alone.
    const bool image = parsed.coverBytes.has_value();
    if (image) {
        m_coverBytes = parsed.coverBytes;
        m_coverContentType = QStringLiteral("image/png");
        m_removeCover = false;
        refreshPendingSource();
        emit coverChanged();
    }
    QString notice = image ? QStringLiteral("已导入 PNG 角色卡") : QStringLiteral("已导入 .md 人设");
    if (parsed.truncated)
        notice += QStringLiteral("（超长部分已截断）");
    // Set directly so that one messagesChanged covers both the new notice and the cleared error.
    m_notice = notice;
    m_error.clear();
    emit messagesChanged();
    emit fieldsChanged();
    // The setters emit fieldsChanged only, so this second signal tells listeners that the texts
    // were replaced from outside the input fields.
    emit fieldsReplaced();
    emit lightTap();
}

void CharacterCardEditorController::applyMarkdownExample()
{
    // Goes through the same parser as a Markdown file, which splits the header into fields. Cover,
    // card document and notice stay as they are, and the prompt is overwritten.
    const ParsedCharacterCardImport parsed = parseCharacterCardMarkdown(characterCardMarkdownExample());
    auto fillEmpty = [](QString &field, const std::optional<QString> &value) {
        if (field.trimmed().isEmpty() && value && !value->isEmpty())
            field = *value;
    };
    fillEmpty(m_name, parsed.name);
    fillEmpty(m_roleTag, parsed.roleTag);
    fillEmpty(m_description, parsed.description);
    m_systemPrompt = parsed.systemPrompt;
    emit fieldsChanged();
    emit fieldsReplaced();
}

// ---- export ----

void CharacterCardEditorController::requestExport()
{
    if (m_name.trimmed().isEmpty()) {
        setError(QStringLiteral("导出前请先填写角色名称"));
        return;
    }
    if (m_exporting)
        return;
    // Nothing is exported yet: the listener asks which picture to use and calls exportCard() with
    // the answer. The flag says whether the current cover can be offered.
    emit exportChoiceNeeded(canExportCurrentCover());
}

void CharacterCardEditorController::exportCard(ExportPicture picture)
{
    if (m_exporting || !mounted())
        return;
    // Checked again because the name can be emptied while the choice is open.
    if (m_name.trimmed().isEmpty()) {
        setError(QStringLiteral("导出前请先填写角色名称"));
        return;
    }
    setExporting(true);
    setError(QString());
    spawnDetached(this, runExport(picture), "export a character card");
}

QCoro::Task<> CharacterCardEditorController::runExport(ExportPicture picture)
{
    QPointer<CharacterCardEditorController> self(this);
    std::shared_ptr<CharacterCardRepository> repository = ref().read(characterCardRepositoryProvider);
    std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
    // The texts and card document are fixed before the first wait, so the file shows the card as
    // it was when the export began.
    const QString name = m_name.trimmed();
    const QString roleTag = m_roleTag.trimmed();
    const QString description = m_description.trimmed();
    const QString prompt = m_systemPrompt.trimmed();
    const SharedJsonObject metadata = m_cardMetadata;
    std::exception_ptr failure;
    try {
        std::optional<QByteArray> bytes;
        // Separates two cases that both leave bytes empty. A dismissed picker ends the export
        // quietly, whereas the generated face, or a cover whose download failed, goes on and is
        // drawn by renderDefaultCardPng().
        bool chosen = true;
        if (picture == ExportPicture::Pick) {
            auto picking = pickCoverPhoto();
            std::optional<std::pair<QByteArray, QString>> picked = co_await picking;
            if (!self)
                co_return;
            if (picked)
                bytes = std::move(picked->first);
            else
                chosen = false;
        } else if (picture == ExportPicture::Existing) {
            if (m_coverBytes) {
                bytes = m_coverBytes;
            } else if (m_coverImageId) {
                auto downloading = repository->downloadCoverBytes(*m_coverImageId);
                bytes = co_await downloading;
                if (!self)
                    co_return;
            }
        }
        if (!chosen) {
            // This early return skips the reset at the end, so it lowers the flag itself.
            setExporting(false);
            co_return;
        }
        QByteArray png;
        if (!bytes)
            png = renderDefaultCardPng(name, roleTag, description);
        else if (!isPngBytes(*bytes))
            png = transcodeToPng(*bytes);
        else
            png = *bytes;
        const QByteArray card = embedCharacterCardIntoPng(png, name, description, roleTag, prompt, metadata);
        const QString fileName = exportedCardFileName(name);
        auto saving = SystemFileExport::saveBytes(card, fileName, QStringLiteral("image/png"));
        const SystemExportResult result = co_await saving;
        if (!self)
            co_return;
        switch (result.status) {
        case SystemExportStatus::saved:
            emit lightTap();
            setNotice(QStringLiteral("已导出标准 PNG 角色卡"));
            break;
        // Without a system export the media bridge saves the file instead. With no bridge either,
        // the exception is caught below and shown as an export failure. An empty path leaves the
        // notice unchanged.
        case SystemExportStatus::unsupported: {
            if (!media)
                throw MediaBridgeException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持保存文件"));
            auto choosing = media->saveFileAs(card, fileName, QStringLiteral("image/png"));
            const std::optional<QString> path = co_await choosing;
            if (!self)
                co_return;
            if (path) {
                emit lightTap();
                setNotice(QStringLiteral("已导出标准 PNG 角色卡：") + *path);
            }
            break;
        }
        case SystemExportStatus::failed:
            setError(result.message && !result.message->isEmpty() ? *result.message
                                                                  : QStringLiteral("导出 PNG 角色卡失败"));
            break;
        // The user's own decision, so no message is shown.
        case SystemExportStatus::cancelled:
            break;
        }
    } catch (...) {
        // Caught here so that a failure at any step still reaches setExporting(false) below;
        // otherwise the guard in exportCard() would refuse each later export.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setError(QStringLiteral("导出失败：") + exportFailureText(failure));
    setExporting(false);
}

} // namespace orvane::charactercards
