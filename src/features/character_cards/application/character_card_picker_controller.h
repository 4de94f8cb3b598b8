#pragma once

// The library picker of the bot editors: the user's own cards and the
// service's templates as two lists of rows, following the library state
// (its loading, its error, its value) without asking for a reload when it
// opens. A chosen row answers with its persona payload.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/character_cards/api/character_card_import_payload.h"
#include "features/character_cards/api/character_card_records.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::charactercards {

class CharacterCardRepository;

// One row of either section.
class CharacterCardPickerRow {
    Q_GADGET
    QML_VALUE_TYPE(characterCardPickerRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString coverId MEMBER coverId FINAL)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl FINAL)
    Q_PROPERTY(orvane::charactercards::CharacterCardImportPayload payload MEMBER payload FINAL)
public:
    // "pick-character-card-<id>" or "pick-character-template-<id>".
    QString key;
    // The name, then " · " and the role tag when there is one.
    QString title;
    // The description trimmed; empty: no subtitle.
    QString subtitle;
    QString name;
    QString avatarPreset;
    // Cards with a cover only (the thumbnail); empty for templates.
    QString coverId;
    QString coverUrl;
    CharacterCardImportPayload payload;
    bool operator==(const CharacterCardPickerRow &) const = default;

    static CharacterCardPickerRow of(const CharacterCard &card, const QString &coverUrl);
    static CharacterCardPickerRow of(const CharacterCardTemplate &preset);
};

class CharacterCardPickerController : public ORVANE_ASYNC_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CharacterCardPickerHandle")
    Q_PROPERTY(Mode mode READ mode NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *cards READ cards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *templates READ templates CONSTANT FINAL)

public:
    enum class Mode { Loading, Failed, Loaded };
    Q_ENUM(Mode)

    CharacterCardPickerController();
    QCoro::Task<quint64> build(Ref ref) override;

    Mode mode() const { return m_mode; }
    ErrorInfo errorInfo() const { return m_errorInfo; }
    ListModelBase *cards() { return &m_cards; }
    ListModelBase *templates() { return &m_templates; }
    const std::vector<CharacterCardPickerRow> &cardRows() const { return m_cards.rows(); }
    const std::vector<CharacterCardPickerRow> &templateRows() const { return m_templates.rows(); }

    // The error view's retry: the library loads again.
    Q_INVOKABLE void retry();

signals:
    void listChanged();

private:
    void follow(const AsyncValue<CharacterCardLibrary> &value);

    std::shared_ptr<CharacterCardRepository> m_repository;
    Mode m_mode = Mode::Loading;
    ErrorInfo m_errorInfo;
    KeyedListModel<CharacterCardPickerRow> m_cards;
    KeyedListModel<CharacterCardPickerRow> m_templates;
    quint64 m_revision = 0;
};

inline const AsyncNotifierProvider<CharacterCardPickerController> characterCardPickerProvider{"characterCardPicker",
                                                                                              AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CharacterCardPickerHandle, orvane::charactercards::CharacterCardPickerController,
                       characterCardPickerProvider)

} // namespace orvane::charactercards
