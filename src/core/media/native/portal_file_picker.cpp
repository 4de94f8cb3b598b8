/*
 * Turns each picker call into one request to the desktop portal over D-Bus and turns the portal's
 * answer back into local paths. The public methods build an options map and hand it to request(),
 * which subscribes to the Response signal, sends the call and suspends until the signal arrives.
 * The URIs in the results then pass through urisOf() and localPaths(). Cancelling comes back as an
 * empty result, while a refused request or any other response code throws. The filter types need
 * their D-Bus operators and registration in place before a filter is sent, which the constructor
 * sees to.
 */
#include "core/media/native/portal_file_picker.h"

#include "core/networking/latch.h"
#include "core/platform/platform_channels.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QObject>
#include <QRandomGenerator>
#include <QUrl>

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// One filter of the FileChooser's "filters" option: a(sa(us)), where each
// rule is (0, glob) or (1, MIME type).
struct PortalFilterRule {
    uint kind = 1;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;
};

} // namespace
} // namespace orvane

// The macro specialises a template of Qt's own, so it has to stand at global scope; that is why
// the namespaces close before it and open again after it. It must also come before the first use
// of these types in a QVariant.
Q_DECLARE_METATYPE(orvane::PortalFilterRule)
Q_DECLARE_METATYPE(orvane::PortalFilter)

namespace orvane {
namespace {

// The order of the fields is the wire format: a uint, then a string, inside one structure, gives
// (us). Changing the order here changes the signature the portal sees.
QDBusArgument &operator<<(QDBusArgument &arg, const PortalFilterRule &rule)
{
    arg.beginStructure();
    arg << rule.kind << rule.pattern;
    arg.endStructure();
    return arg;
}
// Registration with QtDBus needs a reading operator as well as a writing one, although this picker
// only sends filters. It must mirror the writing order.
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalFilterRule &rule)
{
    arg.beginStructure();
    arg >> rule.kind >> rule.pattern;
    arg.endStructure();
    return arg;
}
// Writing the rules as a list goes through the rule operator above for each element, so the
// structure becomes (sa(us)).
QDBusArgument &operator<<(QDBusArgument &arg, const PortalFilter &filter)
{
    arg.beginStructure();
    arg << filter.name << filter.rules;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalFilter &filter)
{
    arg.beginStructure();
    arg >> filter.name >> filter.rules;
    arg.endStructure();
    return arg;
}

// Without registration QtDBus cannot marshal these types from a QVariant. The lists are registered
// too, because the option is sent as a QList<PortalFilter> whose elements hold a
// QList<PortalFilterRule>. The static initialiser makes this run once per process, however many
// pickers are built.
void registerTypes()
{
    static const bool done = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(done);
}

// These rules use MIME types, so the spelling of a file's extension plays no part, unlike the glob
// rules of extensionFilters().
QList<PortalFilter> imageFilters()
{
    PortalFilter images{QStringLiteral("图片"), {}};
    for (const char *type : {"image/jpeg", "image/png", "image/webp", "image/gif", "image/heic", "image/heif"})
        images.rules.append({1, QString::fromLatin1(type)});
    return {images};
}

// One filter of glob rules, one per extension in lower and upper case (the
// portal matches globs by case).
QList<PortalFilter> extensionFilters(const QStringList &extensions)
{
    PortalFilter files{QStringLiteral("文件"), {}};
    for (const QString &extension : extensions) {
        // The extension comes without its dot: "pdf" gives the two rules "*.pdf" and "*.PDF".
        files.rules.append({0, QStringLiteral("*.") + extension.toLower()});
        files.rules.append({0, QStringLiteral("*.") + extension.toUpper()});
    }
    return {files};
}

// "uris" of a response: as (a list of texts).
QStringList urisOf(const QVariantMap &results)
{
    // The value may arrive still packed as a QDBusArgument or already unpacked into a string list,
    // so both forms are read. A missing key yields an invalid variant and therefore an empty list.
    const QVariant v = results.value(QStringLiteral("uris"));
    if (v.canConvert<QDBusArgument>()) {
        QStringList list;
        v.value<QDBusArgument>() >> list;
        return list;
    }
    return v.toStringList();
}

QStringList localPaths(const QStringList &uris)
{
    QStringList paths;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

// Receives the Response signal of one portal request.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    // Starts as a failure code, so an object that has heard nothing reads neither as chosen (0)
    // nor as cancelled (1).
    uint code = 2;
    QVariantMap results;
    Latch done;

public Q_SLOTS:
    void onResponse(uint response, const QVariantMap &answer)
    {
        // Code and results are stored before the latch is set, because the waiting request() reads
        // them once it resumes.
        code = response;
        results = answer;
        done.set();
    }
};

PortalFilePicker::PortalFilePicker(QDBusConnection bus) : m_bus(std::move(bus))
{
    registerTypes();
}

PortalFilePicker::~PortalFilePicker() = default;

QString PortalFilePicker::serviceName()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

// A running portal is found by its bus name having an owner; otherwise the name must be among
// those the bus can start on demand. Neither question starts the portal, and an error reply to the
// second one counts as unavailable.
QCoro::Task<bool> PortalFilePicker::available()
{
    if (!m_bus.isConnected())
        co_return false;
    const QString busService = QStringLiteral("org.freedesktop.DBus");
    const QString busPath = QStringLiteral("/org/freedesktop/DBus");
    QDBusMessage hasOwner =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("NameHasOwner"));
    hasOwner << serviceName();
    QDBusPendingCall ownerCall = m_bus.asyncCall(hasOwner);
    const QDBusMessage owner = co_await ownerCall;
    if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool())
        co_return true;
    QDBusMessage listActivatable =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("ListActivatableNames"));
    QDBusPendingCall activatableCall = m_bus.asyncCall(listActivatable);
    const QDBusMessage activatable = co_await activatableCall;
    co_return activatable.type() ==
        QDBusMessage::ReplyMessage &&activatable.arguments().value(0).toStringList().contains(serviceName());
}

QCoro::Task<std::optional<QVariantMap>> PortalFilePicker::request(QString method, QString title, QVariantMap options)
{
    // The request object's path is known before the call (sender and token),
    // so the answer is listened for before it can be sent.
    const QString token = QStringLiteral("orvane%1_%2").arg(++m_counter).arg(QRandomGenerator::global()->generate());
    // Rebuilds the path the portal derives from the caller. With the unique name ":1.42" the colon
    // goes and the dot becomes an underscore, giving "1_42", so the path ends in "/request/1_42/"
    // followed by the token.
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    QString handle = kDesktopPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    options.insert(QStringLiteral("handle_token"), token);

    // After the first suspension the coroutine works with this copy and its own locals, not with
    // the picker's members.
    QDBusConnection bus = m_bus;
    auto response = std::make_unique<PortalResponse>();
    bus.connect(serviceName(), handle, kRequest, QStringLiteral("Response"), response.get(),
                SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), kDesktopPath, kFileChooser, method);
    // The first argument names the parent window; left empty, the dialog is not tied to one of the
    // application's windows.
    call << QString() << title << options;
    QDBusPendingCall pending = bus.asyncCall(call);
    // This reply only says that the request was taken and under which path. The user's choice
    // comes later, in the Response signal.
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        bus.disconnect(serviceName(), handle, kRequest, QStringLiteral("Response"), response.get(),
                       SLOT(onResponse(uint, QVariantMap)));
        // No dialog was shown: the portal (or its file chooser) is not there.
        throw PickerUnanswered(reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
    }
    const QString actual = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!actual.isEmpty() && actual != handle) {
        // Older portals choose the path themselves.
        bus.disconnect(serviceName(), handle, kRequest, QStringLiteral("Response"), response.get(),
                       SLOT(onResponse(uint, QVariantMap)));
        handle = actual;
        bus.connect(serviceName(), handle, kRequest, QStringLiteral("Response"), response.get(),
                    SLOT(onResponse(uint, QVariantMap)));
    }
    // The answer can already have been delivered while the reply was awaited. Waiting for a signal
    // that has fired before would never resume.
    if (!response->done.isSet()) {
        auto answered = qCoro(&response->done, &Latch::fired);
        co_await answered;
    }
    bus.disconnect(serviceName(), handle, kRequest, QStringLiteral("Response"), response.get(),
                   SLOT(onResponse(uint, QVariantMap)));
    if (response->code == 1)
        co_return std::nullopt;
    if (response->code != 0)
        throw pickerFailure(QStringLiteral("portal response %1").arg(response->code));
    co_return response->results;
}

// An empty list stands for a cancelled dialog and also for a choice without any local file.
QCoro::Task<QStringList> PortalFilePicker::openFiles(Filter filter, bool multiple, QStringList extensions)
{
    QVariantMap options{
        {QStringLiteral("modal"), true},
        {QStringLiteral("multiple"), multiple},
    };
    QString title = QStringLiteral("选择文件");
    if (filter == Filter::images) {
        title = QStringLiteral("选择图片");
        options.insert(QStringLiteral("filters"), QVariant::fromValue(imageFilters()));
    }
    // Inserting under the same key replaces the image filter, so given extensions win over
    // Filter::images, while the image title stays.
    if (!extensions.isEmpty())
        options.insert(QStringLiteral("filters"), QVariant::fromValue(extensionFilters(extensions)));
    auto asking = request(QStringLiteral("OpenFile"), title, options);
    const std::optional<QVariantMap> results = co_await asking;
    if (!results)
        co_return QStringList();
    co_return localPaths(urisOf(*results));
}

QCoro::Task<std::optional<QString>> PortalFilePicker::saveFile(QString suggestedName, QString mimeType)
{
    Q_UNUSED(mimeType);
    QVariantMap options{
        {QStringLiteral("modal"), true},
        {QStringLiteral("current_name"), suggestedName},
    };
    auto asking = request(QStringLiteral("SaveFile"), QStringLiteral("保存文件"), options);
    const std::optional<QVariantMap> results = co_await asking;
    if (!results)
        co_return std::nullopt;
    const QStringList paths = localPaths(urisOf(*results));
    // The user did confirm, but the place has no local path, for example on a remote share. That
    // is reported as a failure and not as a cancellation.
    if (paths.isEmpty())
        throw pickerFailure(QStringLiteral("no local file chosen"));
    co_return paths.first();
}

QCoro::Task<std::optional<QString>> PortalFilePicker::openFolder(QString title)
{
    QVariantMap options{
        {QStringLiteral("modal"), true},
        {QStringLiteral("multiple"), false},
        {QStringLiteral("directory"), true},
    };
    auto asking = request(QStringLiteral("OpenFile"), title, options);
    const std::optional<QVariantMap> results = co_await asking;
    if (!results)
        co_return std::nullopt;
    const QStringList paths = localPaths(urisOf(*results));
    if (paths.isEmpty())
        throw pickerFailure(QStringLiteral("no local folder chosen"));
    co_return paths.first();
}

} // namespace orvane

#include "portal_file_picker.moc"
