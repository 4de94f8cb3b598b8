#pragma once

// 角色卡库: the signed-in user's cards as a grid of faces and the service's
// templates, as the library state holds them. Cards are created here from a
// template at once, opened in the editor (new, from a file, from a template,
// or to edit) and deleted; every change reaches the page through a reload of
// the library.

#include "core/actions/action_state.h"
#include "core/providers/async_value.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/character_cards/api/character_card_records.h"
#include "features/character_cards/application/character_card_editor_seed.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::charactercards {

// The grid's columns for the width it has: 4 from 820, 3 from 580, else 2.
int characterCardGridColumns(double width);
// A face's monogram: the first UTF-16 unit of the trimmed name, "?" for a blank one.
QString characterCardMonogram(const QString &name);
// The typographic face's excerpt of a card without a cover: its description,
// else its prompt on one run (line feeds turned into blanks).
QString characterCardExcerpt(const CharacterCard &card);

class CharacterCardTileRow {
    Q_GADGET
    QML_VALUE_TYPE(characterCardTileRow)
    Q_PROPERTY(QString cardId MEMBER cardId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString roleTag MEMBER roleTag FINAL)
    Q_PROPERTY(QString monogram MEMBER monogram FINAL)
    // The face without a cover.
    Q_PROPERTY(QString excerpt MEMBER excerpt FINAL)
    // The face behind a cover that does not load: the description alone.
    Q_PROPERTY(QString coverExcerpt MEMBER coverExcerpt FINAL)
    Q_PROPERTY(QString coverId MEMBER coverId FINAL)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl FINAL)
    Q_PROPERTY(bool hasCover MEMBER hasCover FINAL)
    // "删除角色卡「<name>」？"
    Q_PROPERTY(QString deleteTitle MEMBER deleteTitle FINAL)

public:
    QString cardId, name, roleTag, monogram, excerpt, coverExcerpt, coverId, coverUrl, deleteTitle;
    bool hasCover = false;
    bool operator==(const CharacterCardTileRow &) const = default;
    static CharacterCardTileRow of(const CharacterCard &card, const QString &coverUrl);
};

class CharacterCardTemplateRow {
    Q_GADGET
    QML_VALUE_TYPE(characterCardTemplateRow)
    Q_PROPERTY(QString templateId MEMBER templateId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    // The name, then " · " and the role tag when there is one.
    Q_PROPERTY(QString title MEMBER title FINAL)
    // The trimmed description (empty: no subtitle).
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)

public:
    QString templateId, name, title, subtitle, avatarPreset;
    bool operator==(const CharacterCardTemplateRow &) const = default;
    static CharacterCardTemplateRow of(const CharacterCardTemplate &item);
};

class CharacterCardsPageController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CharacterCardsPageHandle")
    Q_PROPERTY(Mode mode READ mode NOTIFY libraryChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY libraryChanged FINAL)
    // "我的角色卡（N）"
    Q_PROPERTY(QString ownCardsLabel READ ownCardsLabel NOTIFY libraryChanged FINAL)
    Q_PROPERTY(bool hasCards READ hasCards NOTIFY libraryChanged FINAL)
    Q_PROPERTY(bool hasTemplates READ hasTemplates NOTIFY libraryChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *cards READ cards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *templates READ templates CONSTANT FINAL)
    // While a pull-to-refresh (or the error view's retry) waits for the library.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // A template being saved as a card: every "保存" is disabled meanwhile.
    Q_PROPERTY(orvane::ActionState *templateSaving READ templateSaving CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    // Loading: nothing shown yet. A reload after the library was shown keeps
    // it (Loaded).
    enum class Mode { Loading, Failed, Loaded };
    Q_ENUM(Mode)

    CharacterCardsPageController();
    quint64 build(Ref &ref) override;

    Mode mode() const { return m_mode; }
    ErrorInfo errorInfo() const { return m_errorInfo; }
    QString ownCardsLabel() const;
    bool hasCards() const { return !m_cards.rows().empty(); }
    bool hasTemplates() const { return !m_templates.rows().empty(); }
    ListModelBase *cards() { return &m_cards; }
    ListModelBase *templates() { return &m_templates; }
    bool refreshing() const { return m_refreshing; }
    ActionState *templateSaving() { return &m_templateSaving; }
    ActionState *deleting() { return &m_deleting; }

    Q_INVOKABLE int columnsFor(double width) const { return characterCardGridColumns(width); }

    // The editor, through editorRequested: "新建", a tile, a template row.
    Q_INVOKABLE void openNewCard();
    Q_INVOKABLE void openCard(const QString &cardId);
    Q_INVOKABLE void openTemplate(const QString &templateId);

    // Pull-to-refresh and the error view's retry.
    Q_INVOKABLE void refresh();
    // "导入": the file picker; a file that reads opens the editor
    // (editorRequested). Its two refusals go to the error toast.
    Q_INVOKABLE void importFile();
    // A template's "保存": one at a time, the others refused meanwhile.
    Q_INVOKABLE bool saveTemplate(const QString &templateId);
    // After the page's confirmation.
    Q_INVOKABLE bool deleteCard(const QString &cardId);
    // The editor closed: true after a save (the library reloads), else false.
    Q_INVOKABLE void editorClosed(bool saved);

signals:
    void libraryChanged();
    void refreshingChanged();
    // Push the editor of this opening under the route name.
    void editorRequested(const QString &opening, const QString &routeName);
    // A light haptic tap (a template saved, a card deleted).
    void lightTap();

private:
    void follow(const AsyncValue<CharacterCardLibrary> &value);
    void requestEditor(CharacterCardEditorSeed seed);
    void reloadLibrary();
    QCoro::Task<> runRefresh();
    QCoro::Task<> runImport();
    QCoro::Task<> createFromTemplate(CharacterCardTemplate item);
    void onTemplateSaved();
    QCoro::Task<> removeCard(QString cardId);
    void onCardRemoved();

    Mode m_mode = Mode::Loading;
    ErrorInfo m_errorInfo;
    CharacterCardLibrary m_library;
    KeyedListModel<CharacterCardTileRow> m_cards;
    KeyedListModel<CharacterCardTemplateRow> m_templates;
    bool m_refreshing = false;
    bool m_importing = false;
    ActionState m_templateSaving;
    ActionState m_deleting{ActionState::Mode::Counted};
    quint64 m_revision = 0;
};

inline const NotifierProvider<CharacterCardsPageController> characterCardsPageProvider{"characterCardsPage",
                                                                                       AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CharacterCardsPageHandle, orvane::charactercards::CharacterCardsPageController,
                       characterCardsPageProvider)

} // namespace orvane::charactercards
