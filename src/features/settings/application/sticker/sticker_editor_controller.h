#pragma once

#include "core/actions/action_state.h"
#include "core/auth/user_profile.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include "core/json/json_fwd.h"
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::settings {

// A colour in hue (0 … 360), saturation and value (0 … 1).
struct StickerHsv {
    double hue = 0;
    double saturation = 0;
    double value = 0;

    static StickerHsv of(const QColor &color);
    QColor color() const;
    // The colour as 0xRRGGBB.
    int rgb() const;
    bool operator==(const StickerHsv &) const = default;
};

// One colour panel as its field and its 明度 slider draw it: the base
// colour, where the marker sits, the slider's active colour and what the
// slider says to assistive clients.
class StickerColorPanel {
    Q_GADGET
    QML_VALUE_TYPE(stickerColorPanel)
    Q_PROPERTY(double hue MEMBER hue FINAL)
    Q_PROPERTY(double saturation MEMBER saturation FINAL)
    Q_PROPERTY(double value MEMBER value FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(QColor sliderColor MEMBER sliderColor FINAL)
    Q_PROPERTY(QString valueLabel MEMBER valueLabel FINAL)

public:
    double hue = 0;
    double saturation = 0;
    double value = 0;
    QColor color;
    QColor sliderColor;
    QString valueLabel;
    bool operator==(const StickerColorPanel &) const = default;
};

// The sticker editor (贴纸): a working copy of the signed-in user's sticker
// map, edited key by key, previewed live and saved whole with one profile
// update. Nothing is written before save(); leaving discards the copy (the
// page asks first while the copy differs from what it opened with).
class StickerEditorController : public ORVANE_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through StickerEditorHandle")
    Q_PROPERTY(bool ready READ ready NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString userId READ userId NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString avatarPreset READ avatarPreset NOTIFY profileChanged FINAL)
    // The working sticker as the preview reads it.
    Q_PROPERTY(QVariantMap draft READ draftMap NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString glyph READ glyph NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool validText READ validText NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString font READ font NOTIFY draftChanged FINAL)
    Q_PROPERTY(int shape READ shape NOTIFY draftChanged FINAL)
    Q_PROPERTY(int border READ border NOTIFY draftChanged FINAL)
    // The shape's place among the offered ones (-1 for none of them).
    Q_PROPERTY(int shapeIndex READ shapeIndex NOTIFY draftChanged FINAL)
    Q_PROPERTY(int hue READ hue NOTIFY draftChanged FINAL)
    Q_PROPERTY(int angle READ angle NOTIFY draftChanged FINAL)
    Q_PROPERTY(int gradientAngle READ gradientAngle NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool gradient READ gradient NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool endStop READ endStop NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool editingText READ editingText NOTIFY draftChanged FINAL)
    Q_PROPERTY(QColor startColor READ startColor NOTIFY draftChanged FINAL)
    Q_PROPERTY(QColor endColor READ endColor NOTIFY draftChanged FINAL)
    Q_PROPERTY(orvane::settings::StickerColorPanel textPanel READ textPanel NOTIFY draftChanged FINAL)
    Q_PROPERTY(orvane::settings::StickerColorPanel groundPanel READ groundPanel NOTIFY draftChanged FINAL)
    // The working copy differs from the sticker the editor opened with.
    Q_PROPERTY(bool dirty READ dirty NOTIFY draftChanged FINAL)
    Q_PROPERTY(QPointF tilt READ tilt NOTIFY tiltChanged FINAL)
    // The spring back, 0 … 1 (the page's animation runs it over 420 ms from
    // each springStarted(); a drag stops it).
    Q_PROPERTY(double springProgress READ springProgress WRITE setSpringProgress NOTIFY tiltChanged FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(QVariantList fontOptions READ fontOptions CONSTANT FINAL)
    Q_PROPERTY(QVariantList shapeOptions READ shapeOptions CONSTANT FINAL)
    Q_PROPERTY(QVariantList borderOptions READ borderOptions CONSTANT FINAL)

public:
    // The colour field's height, which the saturation is read against.
    static constexpr double fieldHeight = 110;
    static constexpr double tiltLimit = 1.2;
    // Drag pixels per unit of tilt.
    static constexpr double tiltPixels = 90;

    StickerEditorController();
    ~StickerEditorController() override;
    int build(Ref &ref) override;

    // Starts the working copy from a profile (the build does it from the
    // signed-in user's; another user signing in makes a new editor).
    void open(const UserProfile &profile);

    bool ready() const { return m_profile.has_value(); }
    QString userId() const;
    QString name() const;
    QString avatarPreset() const;
    // The working sticker.
    const boost::json::object &draft() const;
    QVariantMap draftMap() const;
    QString glyph() const;
    bool validText() const;
    QString font() const;
    int shape() const { return intOf("shape"); }
    int border() const { return intOf("border"); }
    int shapeIndex() const;
    int hue() const { return intOf("hue"); }
    int angle() const { return intOf("angle"); }
    int gradientAngle() const { return intOf("gradientAngle"); }
    bool gradient() const;
    bool endStop() const { return m_endStop; }
    bool editingText() const { return m_editingText; }
    QColor startColor() const;
    QColor endColor() const;
    StickerColorPanel textPanel() const { return panel(true); }
    StickerColorPanel groundPanel() const { return panel(false); }
    StickerHsv hsv() const { return m_hsv; }
    bool dirty() const;
    QPointF tilt() const { return m_tilt; }
    double springProgress() const { return m_springProgress; }
    void setSpringProgress(double progress);
    ActionState *saving() { return &m_saving; }
    QVariantList fontOptions() const;
    QVariantList shapeOptions() const;
    QVariantList borderOptions() const;
    // The colour a panel edits from: the text colour, or for the ground panel
    // the ground after a text edit, else the current colour.
    StickerHsv panelBase(bool text) const;

    // 文字: the text as typed; beyond four user-perceived characters only the
    // first four are kept. Gives what the field should hold.
    Q_INVOKABLE QString setGlyph(const QString &text);
    Q_INVOKABLE void setFont(const QString &font);
    Q_INVOKABLE void setShape(int shape);
    // The shape offered at a place of the grid.
    Q_INVOKABLE void setShapeAt(int index);
    Q_INVOKABLE void setBorder(int border);
    Q_INVOKABLE void setHue(double value);
    Q_INVOKABLE void setAngle(double value);
    Q_INVOKABLE void setGradientAngle(double value);
    // The ground's 纯色 / 渐变 bar.
    Q_INVOKABLE void setGradient(bool on);
    Q_INVOKABLE void selectStop(bool isEnd);
    Q_INVOKABLE void selectColor(double hue, double saturation, double value);
    // The colour fields: one pointer at a time picks; x is read against the
    // field's width, y against its 110 px.
    Q_INVOKABLE void pointerDown(bool text, int pointerId, double x, double y, double width);
    Q_INVOKABLE void pointerMove(bool text, int pointerId, double x, double y, double width);
    Q_INVOKABLE void pointerUp(int pointerId);
    // 明度.
    Q_INVOKABLE void setValue(bool text, double value);
    // The preview's drag: a move by (dx, dy) pixels, and its end or cancel.
    Q_INVOKABLE void panBy(double dx, double dy);
    Q_INVOKABLE void panEnd();
    // 保存: false while saving or with an invalid glyph.
    Q_INVOKABLE bool save();

    static QString glyphRefusedText();
    static QString stickerRefusedText();

signals:
    void profileChanged();
    void draftChanged();
    void tiltChanged();
    // The spring back is to run from 0.
    void springStarted();
    // The sticker is saved and the session holds the new profile: the page closes.
    void saved();

private:
    // The map saved, or none when the service refused it.
    QCoro::Task<std::optional<boost::json::object>> saveTask(boost::json::object sticker);
    void onSaved(std::optional<boost::json::object> sent);
    int intOf(const char *key) const;
    StickerColorPanel panel(bool text) const;
    void pick(bool text, double x, double y, double width);
    void setKey(const char *key, int value);
    void setTilt(QPointF tilt);

    std::optional<UserProfile> m_profile;
    // The working sticker and the one the editor opened with.
    std::unique_ptr<boost::json::object> m_draft;
    std::unique_ptr<boost::json::object> m_opened;
    StickerHsv m_hsv;
    bool m_endStop = false;
    bool m_editingText = false;
    std::optional<int> m_activePointer;
    QPointF m_tilt;
    QPointF m_releaseTilt;
    double m_springProgress = 0;
    bool m_springing = false;
    ActionState m_saving;
};

inline const NotifierProvider<StickerEditorController> stickerEditorProvider{QStringLiteral("stickerEditor"),
                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(StickerEditorHandle, orvane::settings::StickerEditorController, stickerEditorProvider)

} // namespace orvane::settings
