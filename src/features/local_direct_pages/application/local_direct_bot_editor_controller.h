#pragma once

// The editor of one standalone bot (an empty key: a new bot). It holds the
// fields as typed until "保存" stores the bot through the bot-list state;
// checks and save failures go to its error line, never to a toast.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bot_config/api/create_bot_page_view.h"
#include "features/character_cards/api/character_card_import_payload.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

// The eight avatar presets of the editor, in their order.
QStringList localBotAvatarPresets();

// The fields of the editor form and what a save makes of them.
struct LocalDirectBotDraft {
    QString name;
    LocalDirectProvider provider = LocalDirectProvider::deepseek;
    QString baseUrl;
    QString apiKey;
    QString model;
    QString persona;
    QString avatarPreset;
    bool reasoningEnabled = false;

    static LocalDirectBotDraft forNew();
    static LocalDirectBotDraft of(const LocalDirectBot &bot);
    // The provider becomes `next`; the base URL and the model follow it when
    // they are blank or still the previous provider's defaults.
    void selectProvider(LocalDirectProvider next);
    // The first failed check's sentence, or none.
    std::optional<QString> check() const;
    // A new bot (no `editing`) or the edited one, as stored at `now`.
    LocalDirectBot toBot(const std::optional<LocalDirectBot> &editing, Instant now) const;
    // A character card's persona: the name only into a blank name field, the
    // card's avatar when it has one, the persona always.
    void applyCard(const QString &cardName, const QString &cardAvatar, const QString &systemPrompt);
};

class LocalDirectBotEditorController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LocalDirectBotEditorHandle")
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY formChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY baseUrlChanged FINAL)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged FINAL)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(QString persona READ persona WRITE setPersona NOTIFY personaChanged FINAL)
    Q_PROPERTY(QString providerWire READ providerWire NOTIFY formChanged FINAL)
    Q_PROPERTY(QString providerLabel READ providerLabel NOTIFY formChanged FINAL)
    Q_PROPERTY(QString baseUrlHint READ baseUrlHint NOTIFY formChanged FINAL)
    Q_PROPERTY(QString keyHint READ keyHint NOTIFY formChanged FINAL)
    Q_PROPERTY(QString modelHint READ modelHint NOTIFY formChanged FINAL)
    Q_PROPERTY(QString avatarPreset READ avatarPreset NOTIFY formChanged FINAL)
    // The name the presets are drawn with, as of the last change that is not typing.
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY formChanged FINAL)
    Q_PROPERTY(QStringList avatarPresets READ avatarPresets CONSTANT FINAL)
    Q_PROPERTY(bool reasoningEnabled READ reasoningEnabled NOTIFY formChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged FINAL)
    Q_PROPERTY(QVariantList providerOptions READ providerOptions CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    LocalDirectBotEditorController();
    QCoro::Task<quint64> build(Ref ref, QString botId) override;

    bool editing() const { return m_editing.has_value(); }
    QString title() const { return editing() ? QStringLiteral("编辑端侧 Bot") : QStringLiteral("新建端侧 Bot"); }
    QString name() const { return m_draft.name; }
    void setName(const QString &v);
    QString baseUrl() const { return m_draft.baseUrl; }
    void setBaseUrl(const QString &v);
    QString apiKey() const { return m_draft.apiKey; }
    void setApiKey(const QString &v);
    QString model() const { return m_draft.model; }
    void setModel(const QString &v);
    QString persona() const { return m_draft.persona; }
    void setPersona(const QString &v);
    QString providerWire() const { return providerWireId(m_draft.provider); }
    QString providerLabel() const { return orvane::localdirect::providerLabel(m_draft.provider); }
    QString baseUrlHint() const { return providerDefaultBaseUrl(m_draft.provider); }
    QString keyHint() const { return providerKeyHint(m_draft.provider); }
    QString modelHint() const { return providerDefaultModel(m_draft.provider); }
    QString avatarPreset() const { return m_draft.avatarPreset; }
    QString avatarName() const { return m_avatarName; }
    QStringList avatarPresets() const { return localBotAvatarPresets(); }
    bool reasoningEnabled() const { return m_draft.reasoningEnabled; }
    bool saving() const { return m_saving; }
    QString errorText() const { return m_error; }
    QVariantList providerOptions() const;
    ActionState *deleting() { return &m_deleting; }
    const LocalDirectBotDraft &draft() const { return m_draft; }

    // The picker's answer (a wire id).
    Q_INVOKABLE void selectProvider(const QString &wireId);
    Q_INVOKABLE void selectAvatar(const QString &preset);
    Q_INVOKABLE void toggleReasoning();
    Q_INVOKABLE void importCard(const QString &cardName, const QString &cardAvatar, const QString &systemPrompt);
    // The persona the library picker answered, imported into the form.
    Q_INVOKABLE void importCharacterCard(const orvane::charactercards::CharacterCardImportPayload &payload);
    // Ignored while saving; closeRequested(true) once stored.
    Q_INVOKABLE void save();
    // After the page's confirmation; ignored while saving. closeRequested("deleted") once removed.
    Q_INVOKABLE void remove();

signals:
    void formChanged();
    void nameChanged();
    void baseUrlChanged();
    void apiKeyChanged();
    void modelChanged();
    void personaChanged();
    void savingChanged();
    void errorChanged();
    void closeRequested(const QVariant &result);

private:
    QCoro::Task<> store(LocalDirectBot bot);
    QCoro::Task<> removeBot(QString botId);
    void onRemoved();
    void setError(const QString &text);
    void redraw();
    void fillFrom(const AsyncValue<QList<LocalDirectBot>> &value, const QString &botId);

    std::optional<LocalDirectBot> m_editing;
    bool m_filled = false;
    LocalDirectBotDraft m_draft;
    QString m_avatarName;
    bool m_saving = false;
    QString m_error;
    ActionState m_deleting;
    quint64 m_revision = 0;
};

inline const AsyncNotifierFamily<LocalDirectBotEditorController, QString> localDirectBotEditorProvider{
    "localDirectBotEditor", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LocalDirectBotEditorHandle, orvane::localdirect::LocalDirectBotEditorController,
                       localDirectBotEditorProvider)

} // namespace orvane::localdirect
