/*
 * Edits a working copy of the user's sticker, a JSON map, and saves it to the profile. open()
 * fills both m_draft, which the setters change, and m_opened, the state it is compared with; a
 * successful save moves m_opened forward. Colour edits pass through m_hsv, the working colour,
 * with m_editingText and m_endStop telling which key it is written to. The preview's tilt is
 * separate from the map: a drag sets it and a spring fed from outside brings it back to zero.
 */
#include "features/settings/application/sticker/sticker_editor_controller.h"

#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "core/errors/api_exception.h"
#include "core/json/json_convert.h"
#include "features/identity/api/identity_face.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/widgets/avatar/sticker_spec.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

namespace orvane::settings {

namespace {

// The spring that brings the tilt back: mass 1, stiffness 460, damping 27
// over 0.36 s of simulated time.
constexpr SpringCurve kTiltSpring{{1.0, 460.0, 27.0}, 0.36};

// Ids and labels are paired by position, and fontOptions() walks three of each, so the two arrays
// must grow together with that count. The ids are what the map stores.
const char *const kFontIds[] = {"classic", "cursive", "script"};
const char *const kFontLabels[] = {"经典", "草书", "英文花体"};
// A border is stored as its position here, 0 to 7. The limits in setBorder() and borderOptions()
// follow this length.
const char *const kBorderLabels[] = {"水波", "团花", "绞丝", "羽纹", "网格", "锦带", "回波", "星芒"};

struct ShapeChoice {
    int id;
    const char *label;
};
// The ids are what the map stores and they have gaps: 4, 7 and 10 are not offered. Position and id
// therefore differ, for example position 4 is id 5, and shapeIndex() and setShapeAt() translate
// between them.
const ShapeChoice kShapes[] = {{0, "篆方"}, {1, "八角牌"}, {2, "四芒星"}, {3, "日轮"}, {5, "菱镜"},
                               {6, "横票"}, {8, "蜂巢"},   {9, "六瓣花"}, {11, "齿轮"}};

// JSON may carry a whole number as a signed, unsigned or floating value, and all three are
// accepted: 120.0 reads as 120, while 120.5, a string or a missing key gives nothing.
std::optional<std::int64_t> integerOf(const boost::json::object &map, const char *key)
{
    const auto *v = map.if_contains(key);
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64())
        return std::int64_t(v->get_uint64());
    // Infinity equals its own truncation, so the finite check is what keeps it from the cast.
    if (v->is_double() && std::isfinite(v->get_double()) && std::trunc(v->get_double()) == v->get_double())
        return std::int64_t(v->get_double());
    return std::nullopt;
}

// What the editor starts from: the effective sticker of the signer, with any
// key the drawing needs that a stored map lacks (or holds as another type)
// taken from the signer's default.
boost::json::object openingSticker(const UserProfile &profile)
{
    const tickets::TicketSigner signer{profile.id, profile.displayName, profile.sticker, profile.avatarPreset, false};
    boost::json::object sticker = tickets::stickerSettings(signer);
    if (!profile.sticker)
        return sticker;
    const boost::json::object fallback = StickerSpec::generated(profile.id, profile.avatarPreset, profile.displayName);
    // Getting the same result as for a signer without a sticker means that the stored map was not
    // used, or that it equals the default.
    if (sticker == tickets::stickerSettings({profile.id, profile.displayName, {}, profile.avatarPreset, false})) {
        // A stored map the ticket cannot draw (a key missing or of another
        // type): every key it holds is kept, what it lacks comes from the
        // default, and a shape that is not offered opens as 0.
        sticker = *profile.sticker;
        if (const auto shape = integerOf(sticker, "shape"); shape && (*shape == 4 || *shape == 7 || *shape == 10))
            sticker["shape"] = 0;
    }
    // A wrong type is treated like a missing key: an "angle" stored as the string "90" is replaced
    // by the default's angle. Keys that already hold a whole number are not touched.
    for (const char *key : {"shape", "border", "angle", "hue"})
        if (!integerOf(sticker, key))
            sticker[key] = fallback.at(key);
    if (const auto *glyph = sticker.if_contains("glyph"); !glyph || !glyph->is_string() || glyph->get_string().empty())
        sticker["glyph"] = fallback.at("glyph");
    // Either key can supply the ground colour, so the default's is added only when neither holds a
    // number.
    if (!integerOf(sticker, "rgb") && !integerOf(sticker, "background"))
        sticker["background"] = fallback.at("background");
    return sticker;
}

// What a field of at most four characters keeps of an edit from `before`
// to `after`: the text around the edit stays, and of what was typed or
// pasted only as much as fits, wherever it went in.
QString withinFourCharacters(const QString &before, const QString &after)
{
    if (StickerSpec::graphemes(after).size() <= 4)
        return after;
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix, or repeated letters would be counted twice. From
    // "AA" to "AAAAA" the prefix takes 2 and the suffix 0, so two of the three new letters fit and
    // "AAAA" results.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QString head = before.left(prefix);
    const QString tail = before.right(suffix);
    const qsizetype room = 4 - StickerSpec::graphemes(head + tail).size();
    // The ends are compared in UTF-16 units but the room is counted in graphemes, so the inserted
    // part is split into graphemes before it is cut.
    const QStringList typed = StickerSpec::graphemes(after.mid(prefix, after.size() - prefix - suffix));
    // Room is negative when the kept text alone exceeds four characters. It is raised to 0 because
    // mid() takes a length of -1 to mean everything up to the end.
    const QString kept = head + typed.mid(0, std::max<qsizetype>(room, 0)).join(QString()) + tail;
    // The pieces were counted apart and may group differently once joined, for instance when the
    // edit falls inside a combined character. If the result is still too long, the edit is dropped
    // whole.
    return StickerSpec::graphemes(kept).size() <= 4 ? kept : before;
}

QColor colourOf(int rgb)
{
    // The mask drops anything above 24 bits and the alpha is set to opaque, so 0x3366CC becomes
    // 0xFF3366CC.
    return QColor::fromRgb(QRgb(0xFF000000u | (std::uint32_t(rgb) & 0xFFFFFFu)));
}

// The path of every entry of a validation failure's details.fields.
QStringList failedPaths(const ApiException &error)
{
    // Details of an unexpected form give an empty list or skip the entry, and the caller then
    // falls back to its general message.
    QStringList paths;
    const boost::json::object *details = error.details();
    const auto *fields = details ? details->if_contains("fields") : nullptr;
    if (!fields || !fields->is_array())
        return paths;
    for (const auto &entry : fields->get_array())
        if (entry.is_object())
            if (const auto *path = entry.get_object().if_contains("path"); path && path->is_string())
                paths << QString::fromUtf8(path->get_string().data(), qsizetype(path->get_string().size()));
    return paths;
}

} // namespace

StickerHsv StickerHsv::of(const QColor &color)
{
    float h = 0, s = 0, v = 0;
    color.toHsv().getHsvF(&h, &s, &v);
    // Qt reports a negative hue for greys, which have none; it becomes 0 here. The hue is kept in
    // degrees, so Qt's 0.5 is 180.
    return {h < 0 ? 0.0 : double(h) * 360.0, double(s), double(v)};
}

QColor StickerHsv::color() const
{
    // The hue is held just under 360, so the far end of the scale stays below a full turn.
    const double h = std::clamp(hue, 0.0, 359.999) / 360.0;
    return QColor::fromHsvF(float(h), float(std::clamp(saturation, 0.0, 1.0)), float(std::clamp(value, 0.0, 1.0)));
}

int StickerHsv::rgb() const
{
    // The alpha byte is cut off, which leaves the 24-bit number the map stores.
    return int(color().rgb() & 0xFFFFFFu);
}

StickerEditorController::StickerEditorController()
    : m_draft(std::make_unique<boost::json::object>()), m_opened(std::make_unique<boost::json::object>())
{}

StickerEditorController::~StickerEditorController() = default;

int StickerEditorController::build(Ref &ref)
{
    // Only another user makes the editor anew: the services it saves through
    // are read when it saves, so that one made anew (after the sign-in, say)
    // leaves the working copy and its unsaved changes alone.
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    // The profile the editor opens with; it never reloads it.
    const auto session = ref.read(authControllerProvider);
    // The session must belong to the watched user id; otherwise nothing is opened.
    if (const auto *value = session.valueOrNull(); value && *value && userId && (*value)->user.id == *userId)
        open((*value)->user);
    // The state value is a constant. Changes to the sticker are announced by signals, not through
    // it.
    return 0;
}

void StickerEditorController::open(const UserProfile &profile)
{
    m_profile = profile;
    *m_draft = openingSticker(profile);
    *m_opened = *m_draft;
    // The working colour starts on the ground colour, matching the two flags cleared below. All
    // fields are set before the first signal, so that receivers never read a mix of the old and
    // new sticker.
    m_hsv = StickerHsv::of(tickets::stickerGround(*m_draft));
    m_endStop = false;
    m_editingText = false;
    m_activePointer.reset();
    m_tilt = m_releaseTilt = QPointF();
    m_springProgress = 0;
    emit profileChanged();
    emit draftChanged();
    emit tiltChanged();
}

QString StickerEditorController::userId() const
{
    return m_profile ? m_profile->id : QString();
}

QString StickerEditorController::name() const
{
    return m_profile ? m_profile->displayName : QString();
}

QString StickerEditorController::avatarPreset() const
{
    return m_profile ? m_profile->avatarPreset.value_or(QString()) : QString();
}

const boost::json::object &StickerEditorController::draft() const
{
    return *m_draft;
}

QVariantMap StickerEditorController::draftMap() const
{
    // The preview's map: while the field is empty the sticker keeps the
    // glyph it opened with, so the rest of the working sticker stays in view
    // (the ticket draws a map without a glyph as another sticker).
    if (glyph().isEmpty())
        if (const auto *opened = m_opened->if_contains("glyph"); opened && opened->is_string()) {
            // The glyph goes into a copy. m_draft keeps its empty glyph, which is the one
            // validText() and save() look at.
            boost::json::object preview = *m_draft;
            preview["glyph"] = *opened;
            return toQVariant(preview).toMap();
        }
    return toQVariant(*m_draft).toMap();
}

QString StickerEditorController::glyph() const
{
    const auto *v = m_draft->if_contains("glyph");
    return v && v->is_string() ? QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()))
                               : QString();
}

bool StickerEditorController::validText() const
{
    const auto *v = m_draft->if_contains("glyph");
    return v && v->is_string() && StickerSpec::isValidGlyph(glyph());
}

QString StickerEditorController::font() const
{
    const auto *v = m_draft->if_contains("font");
    // A missing font, one of another type and an unknown id all read as "classic"; the map itself
    // is not corrected.
    if (v && v->is_string())
        for (const char *id : kFontIds)
            if (v->get_string() == id)
                return QString::fromLatin1(id);
    return QStringLiteral("classic");
}

int StickerEditorController::intOf(const char *key) const
{
    return int(integerOf(*m_draft, key).value_or(0));
}

bool StickerEditorController::gradient() const
{
    // The presence of the key is the switch, with no flag beside it, so writing or erasing
    // gradientRgb turns the gradient on or off.
    return m_draft->contains("gradientRgb");
}

QColor StickerEditorController::startColor() const
{
    return tickets::stickerGround(*m_draft);
}

QColor StickerEditorController::endColor() const
{
    if (const auto end = integerOf(*m_draft, "gradientRgb"))
        return colourOf(int(*end));
    return startColor();
}

bool StickerEditorController::dirty() const
{
    // The whole maps are compared, so setting a changed value back makes the editor clean again,
    // while a key that was added counts as a change.
    return ready() && *m_draft != *m_opened;
}

// m_hsv keeps what an RGB number loses: with the value dragged to 0 the map holds black, which
// reads back as hue 0, while m_hsv still has the real hue. The ground panel uses it unless text is
// being edited, when m_hsv holds the text's colour and the ground has to come from the map.
StickerHsv StickerEditorController::panelBase(bool text) const
{
    if (text)
        return StickerHsv::of(tickets::stickerTextColor(*m_draft));
    return m_editingText ? StickerHsv::of(tickets::stickerGround(*m_draft)) : m_hsv;
}

StickerColorPanel StickerEditorController::panel(bool text) const
{
    const StickerHsv base = panelBase(text);
    StickerColorPanel p;
    p.hue = base.hue;
    p.saturation = base.saturation;
    p.value = base.value;
    p.color = base.color();
    p.sliderColor = StickerHsv{m_hsv.hue, 1, 1}.color();
    // The value is shown as a rounded percentage: 0.456 reads 46%.
    p.valueLabel = (text ? QStringLiteral("字体") : QStringLiteral("底色")) + QStringLiteral("明度 ") +
                   QString::number(std::lround(base.value * 100)) + QStringLiteral("%");
    return p;
}

QVariantList StickerEditorController::fontOptions() const
{
    QVariantList out;
    for (int i = 0; i < 3; ++i)
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("sticker-font-") + QLatin1String(kFontIds[i])},
                           {QStringLiteral("value"), QString::fromLatin1(kFontIds[i])},
                           {QStringLiteral("label"), QString::fromUtf8(kFontLabels[i])}};
    return out;
}

QVariantList StickerEditorController::shapeOptions() const
{
    QVariantList out;
    for (const ShapeChoice &c : kShapes)
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("sticker-shape-%1").arg(c.id)},
                           {QStringLiteral("value"), c.id},
                           {QStringLiteral("label"), QString::fromUtf8(c.label)}};
    return out;
}

QVariantList StickerEditorController::borderOptions() const
{
    QVariantList out;
    for (int i = 0; i < 8; ++i)
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("sticker-border-%1").arg(i)},
                           {QStringLiteral("value"), i},
                           {QStringLiteral("label"), QString::fromUtf8(kBorderLabels[i])}};
    return out;
}

void StickerEditorController::setKey(const char *key, int value)
{
    if (!ready())
        return;
    const auto now = integerOf(*m_draft, key);
    // The type is checked too, so a 120.0 from the stored map is rewritten as the integer 120.
    // Testing now first matters, because operator[] would insert a missing key.
    if (now && *now == value && (*m_draft)[key].is_int64())
        return;
    (*m_draft)[key] = std::int64_t(value);
    emit draftChanged();
}

QString StickerEditorController::setGlyph(const QString &text)
{
    if (!ready())
        return text;
    // The text that was kept is returned so that the input field can show it in place of what was
    // typed.
    const QString kept = withinFourCharacters(glyph(), text);
    // glyph() is also empty when the key is missing, so the second test makes sure that an empty
    // text is still written then.
    if (kept != glyph() || !m_draft->contains("glyph")) {
        (*m_draft)["glyph"] = kept.toStdString();
        emit draftChanged();
    }
    return kept;
}

void StickerEditorController::setFont(const QString &font)
{
    if (!ready())
        return;
    // An id outside the list matches nothing and leaves the map as it is.
    for (const char *id : kFontIds) {
        if (font != QLatin1String(id))
            continue;
        const auto *v = m_draft->if_contains("font");
        if (v && v->is_string() && v->get_string() == id)
            return;
        (*m_draft)["font"] = id;
        emit draftChanged();
        return;
    }
}

void StickerEditorController::setShape(int shape)
{
    if (std::any_of(std::begin(kShapes), std::end(kShapes), [shape](const ShapeChoice &c) { return c.id == shape; }))
        setKey("shape", shape);
}

int StickerEditorController::shapeIndex() const
{
    const int shape = this->shape();
    for (int i = 0; i < int(std::size(kShapes)); ++i)
        if (kShapes[i].id == shape)
            return i;
    // The sticker's shape is not among those offered, so no choice is current.
    return -1;
}

void StickerEditorController::setShapeAt(int index)
{
    if (index >= 0 && index < int(std::size(kShapes)))
        setShape(kShapes[index].id);
}

void StickerEditorController::setBorder(int border)
{
    if (border >= 0 && border <= 7)
        setKey("border", border);
}

void StickerEditorController::setHue(double value)
{
    // Values are rounded and then limited, without wrapping round: 359.6 rounds to 360 and becomes
    // 359, and -3 becomes 0. The two angle setters below do the same.
    setKey("hue", int(std::clamp(std::lround(value), 0L, 359L)));
}

void StickerEditorController::setAngle(double value)
{
    setKey("angle", int(std::clamp(std::lround(value), 0L, 359L)));
}

void StickerEditorController::setGradientAngle(double value)
{
    setKey("gradientAngle", int(std::clamp(std::lround(value), 0L, 359L)));
}

void StickerEditorController::setGradient(bool on)
{
    if (!ready())
        return;
    if (on) {
        // Turning on a gradient that is already on keeps its end colour.
        if (gradient())
            return;
        StickerHsv end = StickerHsv::of(tickets::stickerGround(*m_draft));
        // The end takes the ground's saturation and value with the working hue moved on by 60
        // degrees; from 330 it wraps to 30.
        end.hue = std::fmod(m_hsv.hue + 60, 360);
        (*m_draft)["gradientRgb"] = std::int64_t(end.rgb());
    } else {
        // Only the colour key is erased, so a gradientAngle stays for the next time. The flags
        // have to be cleared with it: with m_endStop still set, the next colour chosen would write
        // gradientRgb and switch the gradient on again.
        m_draft->erase("gradientRgb");
        m_editingText = false;
        m_endStop = false;
        m_hsv = StickerHsv::of(tickets::stickerGround(*m_draft));
    }
    emit draftChanged();
}

void StickerEditorController::selectStop(bool isEnd)
{
    if (!ready())
        return;
    m_editingText = false;
    m_endStop = isEnd;
    // The working colour is loaded from the chosen stop, so a following change of value starts
    // from that stop's colour.
    m_hsv = StickerHsv::of(isEnd ? endColor() : startColor());
    emit draftChanged();
}

void StickerEditorController::selectColor(double hue, double saturation, double value)
{
    if (!ready())
        return;
    m_hsv = {hue, saturation, value};
    // Text comes before the end stop, and the start colour is what remains. The callers set the
    // two flags before they come here.
    const char *key = m_editingText ? "textRgb" : m_endStop ? "gradientRgb" : "rgb";
    (*m_draft)[key] = std::int64_t(m_hsv.rgb());
    emit draftChanged();
}

void StickerEditorController::pick(bool text, double x, double y, double width)
{
    // The value stays the one the panel shows.
    const double value = panelBase(text).value;
    m_editingText = text;
    // Editing the text gives up the end stop, so a later touch on the ground field edits the start
    // colour.
    if (text)
        m_endStop = false;
    // The hue runs across and the saturation upward: at x 150 of 300 the hue is about 180, the top
    // edge is full saturation and y at fieldHeight is none. A field without width gives hue 0
    // instead of dividing by zero.
    const double hue = std::clamp(width > 0 ? x / width * 359.999 : 0.0, 0.0, 359.999);
    const double saturation = std::clamp(1 - y / fieldHeight, 0.0, 1.0);
    selectColor(hue, saturation, value);
}

void StickerEditorController::pointerDown(bool text, int pointerId, double x, double y, double width)
{
    // The first pointer owns the drag, and a second finger is ignored until the first is lifted.
    if (m_activePointer || !ready())
        return;
    m_activePointer = pointerId;
    pick(text, x, y, width);
}

void StickerEditorController::pointerMove(bool text, int pointerId, double x, double y, double width)
{
    // An empty m_activePointer equals no id, so movement without a press does nothing.
    if (m_activePointer != pointerId)
        return;
    pick(text, x, y, width);
}

void StickerEditorController::pointerUp(int pointerId)
{
    // Lifting some other pointer does not end the drag.
    if (m_activePointer == pointerId)
        m_activePointer.reset();
}

void StickerEditorController::setValue(bool text, double value)
{
    if (!ready())
        return;
    // As in pick(), the base is taken before the flags change.
    StickerHsv base = panelBase(text);
    m_editingText = text;
    if (text)
        m_endStop = false;
    base.value = std::clamp(value, 0.0, 1.0);
    selectColor(base.hue, base.saturation, base.value);
}

void StickerEditorController::setTilt(QPointF tilt)
{
    if (tilt == m_tilt)
        return;
    m_tilt = tilt;
    emit tiltChanged();
}

void StickerEditorController::panBy(double dx, double dy)
{
    // A drag stops the spring where it is.
    m_springing = false;
    // The limit applies to the stored tilt at each step, so dragging past the edge builds up no
    // excess and a move back takes effect at once.
    setTilt(QPointF(std::clamp(m_tilt.x() + dx / tiltPixels, -tiltLimit, tiltLimit),
                    std::clamp(m_tilt.y() + dy / tiltPixels, -tiltLimit, tiltLimit)));
}

void StickerEditorController::panEnd()
{
    // The spring scales the tilt of this moment, so it is recorded before springStarted() asks for
    // the animation to begin.
    m_releaseTilt = m_tilt;
    m_springProgress = 0;
    m_springing = true;
    emit springStarted();
}

void StickerEditorController::setSpringProgress(double progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    // Progress that arrives after a drag has stopped the spring is dropped here, so a late
    // animation step cannot pull the tilt away from the finger.
    if (!m_springing || progress == m_springProgress)
        return;
    m_springProgress = progress;
    // The curve gives the share of the way covered. At 0.75 a quarter of the release tilt is left,
    // so 0.4 becomes 0.1. The end is set to exactly 0, whatever the curve yields there.
    const double left = progress >= 1 ? 0.0 : 1 - kTiltSpring(progress);
    m_tilt = m_releaseTilt * left;
    m_springing = progress < 1;
    emit tiltChanged();
}

QString StickerEditorController::glyphRefusedText()
{
    return QStringLiteral("贴纸文字须为 1～4 个文字、字母、数字或符号");
}

QString StickerEditorController::stickerRefusedText()
{
    return QStringLiteral("贴纸设置保存失败，请核对颜色和文字后重试");
}

bool StickerEditorController::save()
{
    if (!ready() || m_saving.busy() || !validText())
        return false;
    // The task gets its own copy of the draft. Edits made while it runs stay in m_draft and still
    // count as unsaved afterwards, because onSaved() records only what was sent.
    return runAction(m_saving, this, &StickerEditorController::saveTask, &StickerEditorController::onSaved,
                     boost::json::object(*m_draft));
}

QCoro::Task<std::optional<boost::json::object>> StickerEditorController::saveTask(boost::json::object sticker)
{
    // The editor can go away during a wait, so the pointer is tested before the result is handed
    // back. The services are read ahead of the first wait and held by the coroutine.
    QPointer<StickerEditorController> self(this);
    std::shared_ptr<ProfileRepository> profiles = ref().read(profileRepositoryProvider);
    std::shared_ptr<SessionManager> sessions = ref().read(sessionManagerProvider);
    ProfileRepository::ProfileChange change;
    change.sticker = SharedJsonObject(sticker);
    std::optional<UserProfile> profile;
    try {
        auto updating = profiles->update(change);
        profile = co_await updating;
    } catch (const ApiException &error) {
        if (error.code() != u"VALIDATION_FAILED")
            throw;
        // The service's own check of the sticker: the glyph has a text of its
        // own, anything else the general one. The working copy stays.
        const bool glyph = failedPaths(error).contains(QStringLiteral("sticker.glyph"));
        OrvaneToast::show(glyph ? glyphRefusedText() : stickerRefusedText(), std::nullopt, OrvaneTone::coral);
        co_return std::nullopt;
    }
    // The new profile in the session does not reopen the editor, since build() watches only the
    // user id.
    auto adopting = sessions->applyProfile(*profile);
    co_await adopting;
    if (!self)
        co_return std::nullopt;
    co_return sticker;
}

void StickerEditorController::onSaved(std::optional<boost::json::object> sent)
{
    if (!sent)
        return;
    // What was saved is what the editor now stands on.
    *m_opened = std::move(*sent);
    Haptics::play(Haptics::Kind::lightImpact);
    // The draft is the same, but dirty() also depends on m_opened, which has just changed.
    emit draftChanged();
    emit saved();
}

} // namespace orvane::settings
