/*
 * Runs file dialogs through a preferred picker with a fallback behind it, and writes bytes to the
 * path chosen in a save dialog. A request goes to the preferred picker while that one is
 * available, and is repeated on the fallback if it ends in PickerUnanswered. From then on the
 * preferred picker is skipped. The pickers and this switch sit in a shared State that the
 * coroutines hold by their own pointer.
 */
#include "core/media/native/file_picker.h"

#include "core/logging/app_logger.h"
#include "core/media/native/portal_file_picker.h"
#include "core/media/native/toolkit_file_picker.h"

#include <QDBusConnection>
#include <QSaveFile>

namespace orvane {

// Has the same code as pickerFailure, so the type alone tells the two apart; askWithFallback moves
// on to the fallback for this type and lets a plain PlatformException through.
PickerUnanswered::PickerUnanswered(QString detail)
    : PlatformException(QStringLiteral("PICKER_FAILED"), std::nullopt, std::move(detail))
{}

PlatformException pickerFailure(const QString &detail)
{
    return PlatformException(QStringLiteral("PICKER_FAILED"), std::nullopt, detail);
}

struct FallbackFilePicker::State {
    std::shared_ptr<FilePicker> preferred;
    std::shared_ptr<FilePicker> fallback;
    bool preferredGaveUp = false;
};

namespace {

using State = FallbackFilePicker::State;

// The picker to ask first: the preferred one while it may answer. (Copies
// are returned: QCoro 0.8 moves from a member given to co_return.)
QCoro::Task<std::shared_ptr<FilePicker>> firstChoice(std::shared_ptr<State> state)
{
    std::shared_ptr<FilePicker> preferred = state->preferred;
    if (preferred && !state->preferredGaveUp) {
        // A picker that is merely unavailable is passed over for this request; preferredGaveUp
        // stays false, so the next request probes it again.
        auto probing = preferred->available();
        if (co_await probing)
            co_return preferred;
    }
    // Returned without a probe and possibly null, which askWithFallback answers with noPicker().
    std::shared_ptr<FilePicker> fallback = state->fallback;
    co_return fallback;
}

// The fallback after the preferred picker left `unanswered` without a dialog:
// remembered, and the fallback asked when it can show one.
QCoro::Task<std::shared_ptr<FilePicker>> afterUnanswered(std::shared_ptr<State> state, PickerUnanswered unanswered)
{
    // Set before the fallback is probed, so later requests skip the preferred picker even if this
    // one finds no usable fallback.
    state->preferredGaveUp = true;
    AppLogger::instance().warn(QStringLiteral("桌面门户没有应答文件对话框，改用应用自带的对话框"),
                               unanswered.details.toString());
    std::shared_ptr<FilePicker> fallback = state->fallback;
    if (fallback) {
        auto probing = fallback->available();
        if (co_await probing)
            co_return fallback;
    }
    // With no fallback to ask, the caller gets the preferred picker's own failure.
    throw unanswered;
}

[[noreturn]] void noPicker()
{
    throw PickerUnanswered(QStringLiteral("no file dialog on this desktop"));
}

// One request: to the first choice, and once more to the fallback when the
// preferred picker left it unanswered. `ask` starts the request on a picker
// (a plain function; what it needs is copied into it).
template <typename T, typename Ask> QCoro::Task<T> askWithFallback(std::shared_ptr<State> state, Ask ask)
{
    auto choosing = firstChoice(state);
    std::shared_ptr<FilePicker> picker = co_await choosing;
    if (!picker)
        noPicker();
    std::optional<PickerUnanswered> unanswered;
    try {
        auto asking = ask(*picker);
        T answer = co_await asking;
        co_return answer;
    } catch (const PickerUnanswered &e) {
        // A fallback that was the first choice has nothing behind it, so its failure goes to the
        // caller.
        if (picker != state->preferred)
            throw;
        // co_await is not allowed inside a catch handler, so the exception is copied out and the
        // fallback is asked after the block.
        unanswered = e;
    }
    auto falling = afterUnanswered(state, *unanswered);
    picker = co_await falling;
    // This second attempt stands outside the try, so whatever the fallback throws ends the
    // request.
    auto asking = ask(*picker);
    T answer = co_await asking;
    co_return answer;
}

} // namespace

FallbackFilePicker::FallbackFilePicker(std::shared_ptr<FilePicker> preferred, std::shared_ptr<FilePicker> fallback)
    : m_state(std::make_shared<State>(State{std::move(preferred), std::move(fallback), false}))
{}

bool FallbackFilePicker::preferredGaveUp() const
{
    return m_state->preferredGaveUp;
}

QCoro::Task<bool> FallbackFilePicker::available()
{
    // The local copy keeps the state alive across the co_await, even if this object is destroyed
    // meanwhile.
    const std::shared_ptr<State> state = m_state;
    if (state->preferred && !state->preferredGaveUp) {
        auto probing = state->preferred->available();
        if (co_await probing)
            co_return true;
    }
    if (!state->fallback)
        co_return false;
    auto probing = state->fallback->available();
    const bool fallback = co_await probing;
    co_return fallback;
}

QCoro::Task<QStringList> FallbackFilePicker::openFiles(Filter filter, bool multiple, QStringList extensions)
{
    // The arguments are captured by value because the request may outlive this call, and may be
    // started a second time on the fallback.
    return askWithFallback<QStringList>(m_state, [filter, multiple, extensions](FilePicker &picker) {
        return picker.openFiles(filter, multiple, extensions);
    });
}

QCoro::Task<std::optional<QString>> FallbackFilePicker::saveFile(QString suggestedName, QString mimeType)
{
    return askWithFallback<std::optional<QString>>(
        m_state, [suggestedName, mimeType](FilePicker &picker) { return picker.saveFile(suggestedName, mimeType); });
}

QCoro::Task<std::optional<QString>> FallbackFilePicker::openFolder(QString title)
{
    return askWithFallback<std::optional<QString>>(m_state,
                                                   [title](FilePicker &picker) { return picker.openFolder(title); });
}

QString suggestedSaveName(const QString &fileName)
{
    // The last segment is cut out first, then cleaned, then trimmed: "docs/ re\port.txt " becomes
    // "report.txt". The checks for empty and dot names come last because cleaning can produce
    // them, as when "..\" turns into "..".
    QString name = fileName.section(QLatin1Char('/'), -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QLatin1Char('\\'); });
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("export");
    return name;
}

QCoro::Task<std::optional<QString>> saveThroughDialog(std::shared_ptr<FilePicker> picker, QString fileName,
                                                      QString mimeType, QByteArray bytes)
{
    auto choosing = picker->saveFile(suggestedSaveName(fileName), std::move(mimeType));
    const std::optional<QString> path = co_await choosing;
    if (!path)
        co_return std::nullopt;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed or
    // short write leaves an existing file at the path as it was.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformException(QStringLiteral("WRITE_FAILED"), std::nullopt, file.errorString());
    co_return path;
}

std::shared_ptr<FilePicker> defaultFilePicker()
{
#ifdef Q_OS_MACOS
    // A null preferred picker makes firstChoice go straight to the fallback.
    std::shared_ptr<FilePicker> portal;
#else
    std::shared_ptr<FilePicker> portal = std::make_shared<PortalFilePicker>(QDBusConnection::sessionBus());
#endif
    return std::make_shared<FallbackFilePicker>(std::move(portal), std::make_shared<ToolkitFilePicker>());
}

} // namespace orvane
