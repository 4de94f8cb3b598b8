#pragma once

// The card editor: one card's cover, name, role tag, description and persona
// prompt, from the seed it was opened with. It saves through the card
// resource (a create, or an update of the edited card or of the card an
// earlier save here created, then the pending cover change), fills the
// persona from a file or the Markdown example, and exports the card as a
// PNG image card through the system's save panel. Checks and failures land
// on its error line, successes on its notice line; only the file import's
// two refusals go to the error toast.

#include "core/json/shared_json_object.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/character_cards/application/character_card_editor_seed.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::charactercards {

// The sixteen lines of the Markdown example the editor offers.
QString characterCardMarkdownExample();

class CharacterCardEditorController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CharacterCardEditorHandle")
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged FINAL)
    // "编辑角色卡" / "新建角色卡"
    Q_PROPERTY(QString title READ title NOTIFY formChanged FINAL)
    // "保存修改" / "创建角色卡"
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY formChanged FINAL)
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString roleTag READ roleTag WRITE setRoleTag NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(CoverKind coverKind READ coverKind NOTIFY coverChanged FINAL)
    Q_PROPERTY(bool hasCover READ hasCover NOTIFY coverChanged FINAL)
    // The chosen picture not yet uploaded, as a data: URL (empty without one).
    Q_PROPERTY(QString pendingCoverSource READ pendingCoverSource NOTIFY coverChanged FINAL)
    Q_PROPERTY(QString storedCoverId READ storedCoverId NOTIFY coverChanged FINAL)
    // The stored cover's URL; empty when there is none or it is to be removed.
    Q_PROPERTY(QString storedCoverUrl READ storedCoverUrl NOTIFY coverChanged FINAL)
    Q_PROPERTY(QString notice READ notice NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY messagesChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged FINAL)
    Q_PROPERTY(QString markdownExample READ markdownExample CONSTANT FINAL)

public:
    enum class CoverKind { None, Pending, Stored };
    Q_ENUM(CoverKind)
    // The export sheet's rows.
    enum class ExportPicture { Existing, Pick, Default };
    Q_ENUM(ExportPicture)

    CharacterCardEditorController();
    // The opening names the seed the library left (none: a new, empty card).
    quint64 build(Ref &ref, QString opening) override;

    bool editing() const { return m_initial.has_value(); }
    QString title() const;
    QString primaryLabel() const;
    QString nameHint() const;
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString roleTag() const { return m_roleTag; }
    void setRoleTag(const QString &v);
    QString description() const { return m_description; }
    void setDescription(const QString &v);
    QString systemPrompt() const { return m_systemPrompt; }
    void setSystemPrompt(const QString &v);
    CoverKind coverKind() const;
    bool hasCover() const { return coverKind() != CoverKind::None; }
    QString pendingCoverSource() const { return m_pendingSource; }
    QString storedCoverId() const { return m_coverImageId.value_or(QString()); }
    QString storedCoverUrl() const;
    QString notice() const { return m_notice; }
    QString error() const { return m_error; }
    bool saving() const { return m_saving; }
    bool exporting() const { return m_exporting; }
    QString markdownExample() const { return characterCardMarkdownExample(); }

    // What a test reads of the pending state.
    const std::optional<QByteArray> &pendingCoverBytes() const { return m_coverBytes; }
    QString pendingCoverContentType() const { return m_coverContentType; }
    bool removingCover() const { return m_removeCover; }
    std::optional<QString> createdCardId() const { return m_createdCardId; }
    const SharedJsonObject &cardMetadata() const { return m_cardMetadata; }
    // Whether the export sheet offers "使用当前卡面导出".
    bool canExportCurrentCover() const;

    // The primary button; closeRequested(true) once saved.
    Q_INVOKABLE void save();
    // "上传卡面" / "更换卡面".
    Q_INVOKABLE void pickCover();
    // "移除": nothing is sent before the next save.
    Q_INVOKABLE void removeCover();
    // "导入文件".
    Q_INVOKABLE void importFromFile();
    // The example dialog's "填入编辑框".
    Q_INVOKABLE void applyMarkdownExample();
    // "导出 PNG": the name is checked, then exportChoiceNeeded asks the page
    // for the picture; its answer goes to exportCard.
    Q_INVOKABLE void requestExport();
    Q_INVOKABLE void exportCard(orvane::charactercards::CharacterCardEditorController::ExportPicture picture);

    // For tests: a parsed file as if the import had read it.
    void applyImport(const ParsedCharacterCardImport &parsed);
    void setPendingCover(QByteArray bytes, QString contentType);

signals:
    void formChanged();
    void fieldsChanged();
    // The controller changed the fields (an import, the example): the page
    // shows the new texts.
    void fieldsReplaced();
    void coverChanged();
    void messagesChanged();
    void savingChanged();
    void exportingChanged();
    void exportChoiceNeeded(bool offerCurrentCover);
    void closeRequested(bool saved);
    // A light haptic tap.
    void lightTap();

private:
    QCoro::Task<> runSave(QString name);
    QCoro::Task<> runPickCover();
    QCoro::Task<> runImport();
    QCoro::Task<> runExport(ExportPicture picture);
    QCoro::Task<std::optional<std::pair<QByteArray, QString>>> pickCoverPhoto();
    void setError(const QString &text);
    void setNotice(const QString &text);
    void setSaving(bool saving);
    void setExporting(bool exporting);
    void refreshPendingSource();

    std::optional<CharacterCard> m_initial;
    QString m_name;
    QString m_roleTag;
    QString m_description;
    QString m_systemPrompt;
    std::optional<QString> m_avatarPreset;
    std::optional<QString> m_coverImageId;
    SharedJsonObject m_cardMetadata;
    std::optional<QByteArray> m_coverBytes;
    QString m_coverContentType = QStringLiteral("image/png");
    QString m_pendingSource;
    bool m_removeCover = false;
    std::optional<QString> m_createdCardId;
    bool m_saving = false;
    bool m_exporting = false;
    bool m_picking = false;
    bool m_importing = false;
    QString m_notice;
    QString m_error;
    quint64 m_revision = 0;
};

inline const NotifierFamily<CharacterCardEditorController, QString> characterCardEditorProvider{"characterCardEditor",
                                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CharacterCardEditorHandle, orvane::charactercards::CharacterCardEditorController,
                       characterCardEditorProvider)

} // namespace orvane::charactercards
