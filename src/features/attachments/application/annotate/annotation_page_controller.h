#pragma once

// The attachment annotation page: one picture opened by its path and the
// name the user knows it by, its ImagePainterController, the toolbar's rows
// and flags, the watermark choice with the moment it was confirmed, the
// page's pan and zoom, the caption prompts, and the done step that writes
// the annotated PNG into the attachment work folder and hands it back.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/iso8601.h"
#include "features/attachments/api/annotation_page_result.h"
#include "features/attachments/api/annotation_space_name.h"
#include "image_painter/image_painter_controller.h"

#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace orvane::attachments {

// One tool chip of the toolbar.
class AnnotationToolRow {
    Q_GADGET
    QML_VALUE_TYPE(annotationToolRow)
    Q_PROPERTY(int mode MEMBER mode FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    int mode = 0; // an imagepainter::PaintMode
    QString key;  // "annotation-tool-<mode name>"
    QString label;
    QString icon; // a kit icon name
    bool selected = false;
    bool operator==(const AnnotationToolRow &) const = default;
};

// One colour swatch or width dot of the second toolbar row.
class AnnotationSettingRow {
    Q_GADGET
    QML_VALUE_TYPE(annotationSettingRow)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(double diameter MEMBER diameter FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    int index = 0;
    QString key;         // "annotation-color-<index>", "annotation-width-<index>"
    QColor color;        // swatches
    double diameter = 0; // width dots: 2.4 × the setting
    bool selected = false;
    bool operator==(const AnnotationSettingRow &) const = default;
};

// "<base>-标注.png": the base is the last path component before its last
// "." when that dot is not its first character, else the whole component;
// characters no file system takes become "_".
QString annotatedResultName(const QString &fileName);

// The key the page is opened under: the path's length in UTF-16 code units,
// ":", the path, then the name.
QString annotationPageKey(const QString &path, const QString &fileName);
// The path and the name of a key; a key not made so is a path without a name.
std::pair<QString, QString> annotationPageOpening(const QString &key);

class AnnotationPageController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AnnotationPageHandle")
    Q_PROPERTY(orvane::imagepainter::ImagePainterController *painter READ painter CONSTANT FINAL)
    Q_PROPERTY(QString path READ path CONSTANT FINAL)
    Q_PROPERTY(QString fileName READ fileName CONSTANT FINAL)
    // loading → loaded or a loadError ("图片无法打开").
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadChanged FINAL)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY loadChanged FINAL)
    Q_PROPERTY(QMatrix4x4 transform READ viewTransform NOTIFY transformChanged FINAL)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY transformChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *tools READ tools CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *palette READ palette CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *widths READ widths CONSTANT FINAL)
    // The second row (outside pan mode), its swatches (outside mosaic mode), the text hint (text mode).
    Q_PROPERTY(bool settingsShown READ settingsShown NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool paletteShown READ paletteShown NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool textHintShown READ textHintShown NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool canClear READ canClear NOTIFY itemsChanged FINAL)
    // A choice is kept (the chip is selected); the sheet's preset switches.
    Q_PROPERTY(bool watermarkChosen READ watermarkChosen NOTIFY watermarkChanged FINAL)
    Q_PROPERTY(bool presetTime READ presetTime NOTIFY watermarkChanged FINAL)
    Q_PROPERTY(bool presetPerson READ presetPerson NOTIFY watermarkChanged FINAL)
    Q_PROPERTY(bool presetOrg READ presetOrg NOTIFY watermarkChanged FINAL)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged FINAL)
    // "完成" / "正在生成…"
    Q_PROPERTY(QString doneLabel READ doneLabel NOTIFY exportingChanged FINAL)

public:
    // The watermark sheet's switches.
    struct WatermarkChoice {
        bool time = true;
        bool person = true;
        bool org = true;
        bool any() const { return time || person || org; }
        bool operator==(const WatermarkChoice &) const = default;
    };

    enum WatermarkSwitch { TimeSwitch = 1, PersonSwitch = 2, OrgSwitch = 4 };
    Q_ENUM(WatermarkSwitch)

    AnnotationPageController();
    ~AnnotationPageController() override;
    // The key is annotationPageKey(path, fileName).
    quint64 build(Ref &ref, QString key) override;

    imagepainter::ImagePainterController *painter() const { return m_painter; }
    QString path() const { return m_path; }
    QString fileName() const { return m_fileName; }
    bool loading() const { return m_loading; }
    bool loaded() const { return !m_loading && m_loadError.isEmpty(); }
    QString loadError() const { return m_loadError; }
    QSizeF imageSize() const { return m_painter->imageSize(); }
    QMatrix4x4 viewTransform() const { return m_transform; }
    bool zoomed() const { return m_zoomed; }
    ListModelBase *tools() { return &m_tools; }
    ListModelBase *palette() { return &m_palette; }
    ListModelBase *widths() { return &m_widths; }
    bool settingsShown() const;
    bool paletteShown() const;
    bool textHintShown() const;
    bool canUndo() const { return !m_painter->items().isEmpty(); }
    bool canClear() const { return canUndo(); }
    bool watermarkChosen() const { return m_choice.has_value(); }
    WatermarkChoice preset() const { return m_choice.value_or(WatermarkChoice{}); }
    bool presetTime() const { return preset().time; }
    bool presetPerson() const { return preset().person; }
    bool presetOrg() const { return preset().org; }
    const std::optional<WatermarkChoice> &watermarkChoice() const { return m_choice; }
    const std::optional<Instant> &watermarkTime() const { return m_watermarkTime; }
    bool exporting() const { return m_exporting; }
    QString doneLabel() const;

    // The canvas's answer: adopt this pan and zoom.
    Q_INVOKABLE void setTransform(const QMatrix4x4 &matrix, bool zoomed);
    // 还原缩放
    Q_INVOKABLE void resetZoom();
    Q_INVOKABLE void selectTool(int mode);
    Q_INVOKABLE void selectColor(int index);
    Q_INVOKABLE void selectWidth(int index);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void clear();
    // The 水印 chip: watermarkAsked() opens the sheet.
    Q_INVOKABLE void askWatermark() { emit watermarkAsked(); }
    // The sheet's answer: the choice (none when all are off), confirmed now, then applied.
    Q_INVOKABLE void confirmWatermark(bool time, bool person, bool org);
    // The sheet's button: "应用水印" while a switch is on, else "不加水印".
    Q_INVOKABLE QString watermarkApplyLabel(bool time, bool person, bool org) const;
    // What the sheet closes with (a WatermarkSwitch mask) and how the page takes it.
    Q_INVOKABLE int watermarkAnswer(bool time, bool person, bool org) const;
    Q_INVOKABLE void confirmWatermarkAnswer(int answer);
    // The canvas asks for a caption at an image point: placeTextAsked().
    Q_INVOKABLE void askPlaceText(QPointF imagePoint);
    // The canvas asks to edit the caption at index: editTextAsked(its text).
    Q_INVOKABLE void askEditText(int index);
    // The dialogs' answers: a caption that is not blank at the asked point;
    // the asked caption's new text, or its removal when blank.
    Q_INVOKABLE void answerPlaceText(const QString &text);
    Q_INVOKABLE void answerEditText(const QString &text);
    // 完成: ignored while exporting; without edits closeRequested(nothing);
    // else the PNG is written and closeRequested(the result). A failure
    // leaves the page as it was.
    Q_INVOKABLE void finish();
    // 取消, Escape: closeRequested(nothing).
    Q_INVOKABLE void cancel();

signals:
    void loadChanged();
    void transformChanged();
    void modeChanged();
    void itemsChanged();
    void watermarkChanged();
    void exportingChanged();
    void watermarkAsked();
    void placeTextAsked();
    void editTextAsked(const QString &text);
    void closeRequested(const orvane::attachments::AnnotationPageResult &result);

private:
    QCoro::Task<> runLoad(QString path);
    QCoro::Task<> runFinish();
    void followPainter();
    void refreshRows();
    void applyWatermark();
    void setExporting(bool exporting);

    imagepainter::ImagePainterController *m_painter; // a child
    QString m_path;
    QString m_fileName;
    QString m_workDirectory;
    bool m_loading = true;
    QString m_loadError;
    QMatrix4x4 m_transform;
    bool m_zoomed = false;
    std::optional<WatermarkChoice> m_choice;
    std::optional<Instant> m_watermarkTime;
    bool m_exporting = false;
    std::optional<QPointF> m_pendingPlace;
    std::optional<int> m_pendingEdit;
    // What the rows and flags were built from, to notify by concern.
    imagepainter::PaintMode m_shownMode = imagepainter::PaintMode::Pan;
    bool m_shownItems = false;
    KeyedListModel<AnnotationToolRow> m_tools;
    KeyedListModel<AnnotationSettingRow> m_palette;
    KeyedListModel<AnnotationSettingRow> m_widths;
};

inline const NotifierFamily<AnnotationPageController, QString> annotationPageProvider{"annotationPage",
                                                                                      AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AnnotationPageHandle, orvane::attachments::AnnotationPageController, annotationPageProvider)

} // namespace orvane::attachments
