/*
 * Runs a one-time tour over controls on screen and keeps the ids of finished tours in a JSON file.
 * start() and startStep() build step lists and hand them to maybeShow(), which filters them and
 * opens the tour. next() on the last step and skip() both end in finish(), so a skipped tour
 * counts as done too. The check and the record both use coreTourId, so one finished tour keeps
 * later ones from opening, whatever their steps.
 */
#include "shared/widgets/tour/orvane_tour.h"

#include "core/json/json_write.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <boost/json.hpp>

namespace orvane {

QString TourRecord::filePath()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/tours.json");
}

QSet<QString> TourRecord::read()
{
    QSet<QString> ids;
    try {
        QFile file(filePath());
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return ids;
        const QByteArray text = file.readAll();
        boost::system::error_code ec;
        const boost::json::value value = boost::json::parse(std::string_view(text.constData(), text.size()), ec);
        // Malformed text is reported through ec rather than thrown. Members that are not strings
        // are passed over and the remaining ids still count.
        if (ec || !value.is_array())
            return ids;
        for (const auto &member : value.as_array()) {
            if (member.is_string()) {
                const auto &s = member.as_string();
                ids.insert(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
            }
        }
    } catch (...) {
        // Drops ids gathered before the exception, so a failed read gives an empty set, not a
        // partial one.
        ids.clear();
    }
    return ids;
}

void TourRecord::record(const QString &tourId)
{
    try {
        // The file is rewritten whole, so the earlier ids are read back first. If they cannot be
        // read, the new file holds just this id.
        QSet<QString> ids = read();
        ids.insert(tourId);
        QStringList sorted(ids.begin(), ids.end());
        // QSet has no fixed order; sorting makes the same ids give the same text.
        sorted.sort();
        boost::json::array array;
        for (const QString &id : sorted)
            array.emplace_back(id.toStdString());
        const std::string text = writeJson(array);
        const QString path = filePath();
        if (!AppPaths::ensureAppSupportDirectory())
            return;
        // Owner-only and replaced in one step: a crash leaves the old record or the new one.
        writeFileAtomically(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    } catch (...) {
        // Unrecorded: the tour shows again at the next start.
    }
}

OrvaneTour::OrvaneTour(QObject *parent) : QObject(parent) {}

void OrvaneTour::setWindowItem(QQuickItem *item)
{
    if (m_window == item)
        return;
    m_window = item;
    emit windowItemChanged();
    emit placeChanged();
}

bool OrvaneTour::onScreen(const QQuickItem *item)
{
    return item && item->window() && item->isVisible() && item->width() > 0 && item->height() > 0;
}

bool OrvaneTour::maybeShow(const QList<TourStep> &steps, bool routeIsCurrent)
{
    // Returning here records nothing, so the tour can still open on a later call.
    if (!AmbientMotion::enabled() || !routeIsCurrent)
        return false;
    if (TourRecord::contains(coreTourId))
        return false;
    if (!m_window)
        return false;
    // Steps are filtered once, at the start: three steps with one hidden target give a count of 2,
    // and the progress begins at "1 / 2".
    QList<TourStep> kept;
    for (const TourStep &step : steps) {
        if (onScreen(step.target))
            kept << step;
    }
    if (kept.isEmpty())
        return false;
    // A call during a running tour replaces its steps and goes back to the first.
    m_steps = kept;
    m_index = 0;
    m_active = true;
    stepMoved();
    return true;
}

bool OrvaneTour::start(const QVariantList &steps, bool routeIsCurrent)
{
    QList<TourStep> list;
    for (const QVariant &v : steps) {
        const QVariantMap m = v.toMap();
        // A missing key or an object that is not a QQuickItem gives a null target, and maybeShow()
        // then drops that step.
        list << TourStep{
            QPointer<QQuickItem>(qobject_cast<QQuickItem *>(m.value(QStringLiteral("target")).value<QObject *>())),
            m.value(QStringLiteral("title")).toString(), m.value(QStringLiteral("body")).toString()};
    }
    return maybeShow(list, routeIsCurrent);
}

bool OrvaneTour::startStep(QQuickItem *target, const QString &title, const QString &body)
{
    return maybeShow({TourStep{QPointer<QQuickItem>(target), title, body}});
}

QString OrvaneTour::title() const
{
    return m_active ? m_steps.value(m_index).title : QString();
}

QString OrvaneTour::body() const
{
    return m_active ? m_steps.value(m_index).body : QString();
}

QString OrvaneTour::progress() const
{
    return m_active ? QString::number(m_index + 1) + QStringLiteral(" / ") + QString::number(count()) : QString();
}

QString OrvaneTour::nextLabel() const
{
    return m_index + 1 >= count() ? QStringLiteral("知道了") : QStringLiteral("下一步");
}

QRectF OrvaneTour::spotlight() const
{
    if (!m_active)
        return {};
    const QQuickItem *target = m_steps.value(m_index).target;
    if (!onScreen(target))
        return QRectF();
    const QRectF box(0, 0, target->width(), target->height());
    const QRectF r = m_window ? target->mapRectToItem(m_window, box) : target->mapRectToScene(box);
    // A 40 by 20 control at (100, 50) gives a spotlight at (94, 44), 52 by 32.
    return r.adjusted(-6, -6, 6, 6);
}

bool OrvaneTour::cardAbove() const
{
    const double middle = m_window ? m_window->height() / 2 : 0;
    // When the target has gone, the empty spotlight's centre is at y 0, which is not past the
    // middle, so the answer is false.
    return spotlight().center().y() > middle;
}

void OrvaneTour::stepMoved()
{
    emit stepChanged();
    emit placeChanged(); // the spotlight follows the step
}

void OrvaneTour::next()
{
    if (!m_active)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    if (m_index + 1 < count()) {
        ++m_index;
        stepMoved();
        return;
    }
    finish();
}

void OrvaneTour::skip()
{
    if (m_active)
        finish();
}

// The state is cleared and announced before the file is written, and finished() comes last, so its
// handlers find the tour inactive and the write already attempted.
void OrvaneTour::finish()
{
    m_active = false;
    m_steps.clear();
    m_index = 0;
    stepMoved();
    TourRecord::record(coreTourId);
    emit finished();
}

} // namespace orvane
