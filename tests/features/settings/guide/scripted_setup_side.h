#pragma once

// A scripted native side of the set-up channel for the permission guide: the
// real install fingerprint (and secure text input) handler, with the guide's
// methods answered from a script and recorded, and the guide's event stream.
// A local-network request can be held open until the test lets it answer.

#include "core/keychain/install_fingerprint_channel.h"
#include "core/keychain/secure_text_input.h"
#include "core/networking/latch.h"
#include "core/platform/platform_channels.h"
#include "core/platform/setup_guide_channel.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace orvane::test {

// A program file and a machine id in a folder of their own, for the install fingerprint.
class TestInstallation {
public:
    TestInstallation()
    {
        QDir().mkpath(m_dir.path() + QStringLiteral("/bin"));
        write(m_dir.path() + QStringLiteral("/bin/orvane-client"), "\x7f"
                                                                   "ELF guide test");
        write(m_dir.path() + QStringLiteral("/machine-id"), "5b1c0f7e2d9a4c3b8e6f1a2d3c4b5a69\n");
    }
    InstallFingerprintSources sources() const
    {
        InstallFingerprintSources s;
        s.installationPath = m_dir.path() + QStringLiteral("/bin/orvane-client");
        s.machineIdFiles = {m_dir.path() + QStringLiteral("/machine-id")};
        return s;
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QTemporaryDir m_dir;
};

class ScriptedSetupSide {
public:
    struct Call {
        QString method;
        QVariantMap args;
    };

    explicit ScriptedSetupSide(ChannelRegistry &registry) : m_registry(registry)
    {
        registerInstallFingerprintChannel(
            registry, m_installation.sources(), secureInput,
            [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
        // The listeners outlive this side in the subscriptions the pages hold.
        StreamHandler events;
        std::weak_ptr<Sinks> sinks = m_sinks;
        events.onListen = [sinks](const QVariant &arguments, EventSink *sink) {
            if (auto list = sinks.lock())
                list->append({arguments, sink});
        };
        events.onCancel = [sinks](const QVariant &arguments) {
            auto list = sinks.lock();
            if (!list)
                return;
            for (qsizetype i = 0; i < list->size(); ++i)
                if (list->at(i).first == arguments) {
                    list->removeAt(i);
                    return;
                }
        };
        registry.setStreamHandler(setupguide::eventChannelName(), std::move(events));
    }

    ~ScriptedSetupSide()
    {
        m_registry.removeMethodHandler(setupguide::channelName());
        m_registry.removeStreamHandler(setupguide::eventChannelName());
    }

    // The native side tells of a change.
    void statusChanged()
    {
        const auto sinks = *m_sinks;
        for (const auto &entry : sinks)
            entry.second->success(setupguide::statusChangedEvent());
    }
    qsizetype listeners() const { return m_sinks->size(); }

    QStringList methods() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.method;
        return out;
    }
    int count(const QString &method) const { return int(methods().count(method)); }
    // The panes opened so far, in order.
    QStringList panes() const
    {
        QStringList out;
        for (const Call &c : calls)
            if (c.method == u"openSystemSettings")
                out << c.args.value(QStringLiteral("pane")).toString();
        return out;
    }

    // getStatus answers this (a map, null, or anything else).
    QVariant status;
    // Methods that fail with a native error.
    QStringList failing;
    QString localNetworkAnswer = QStringLiteral("granted");
    // While true a local-network request waits for release().
    bool holdLocalNetwork = false;
    void release() { m_gate->set(); }
    // While true getStatus waits for releaseStatus().
    bool holdStatus = false;
    void releaseStatus() { m_statusGate->set(); }
    QList<Call> calls;
    std::shared_ptr<SecureTextInput> secureInput = std::make_shared<SecureTextInput>(SecureTextInput::Switch());

private:
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        calls.append({method, args});
        if (failing.contains(method))
            throw PlatformException(QStringLiteral("native_failure"), QStringLiteral("scripted"));
        if (method == u"getStatus") {
            if (holdStatus && !m_statusGate->isSet()) {
                auto fired = qCoro(m_statusGate.get(), &Latch::fired);
                co_await fired;
            }
            // A copy: QCoro's co_return moves from an lvalue it is given.
            co_return QVariant(status);
        }
        if (method == u"requestLocalNetwork") {
            if (holdLocalNetwork && !m_gate->isSet()) {
                auto fired = qCoro(m_gate.get(), &Latch::fired);
                co_await fired;
            }
            co_return QString(localNetworkAnswer);
        }
        if (method == u"requestMicrophone" || method == u"requestNotifications")
            co_return QStringLiteral("granted");
        if (method == u"openSystemSettings" || method == u"openFullDiskAccessGuide" ||
            method == u"dismissPermissionGuide")
            co_return true;
        notImplemented(setupguide::channelName(), method);
    }

    ChannelRegistry &m_registry;
    TestInstallation m_installation;
    std::unique_ptr<Latch> m_gate = std::make_unique<Latch>();
    std::unique_ptr<Latch> m_statusGate = std::make_unique<Latch>();
    using Sinks = QList<std::pair<QVariant, EventSink *>>;
    std::shared_ptr<Sinks> m_sinks = std::make_shared<Sinks>();
};

// A status map as the native side reports it.
inline QVariantMap setupStatus(bool fromDmg = false, bool inApplications = true,
                               const QString &microphone = QStringLiteral("granted"),
                               const QString &notifications = QStringLiteral("granted"),
                               const QString &localNetwork = QStringLiteral("granted"),
                               const QString &fullDisk = QStringLiteral("optional"))
{
    return {{QStringLiteral("isRunningFromDmg"), fromDmg},
            {QStringLiteral("isInApplications"), inApplications},
            {QStringLiteral("microphone"), microphone},
            {QStringLiteral("notifications"), notifications},
            {QStringLiteral("localNetwork"), localNetwork},
            {QStringLiteral("fullDiskAccess"), fullDisk},
            {QStringLiteral("appPath"), QStringLiteral("/Applications/岚驿.app")}};
}

// getInstallFingerprint on the process-wide registry: the fingerprint, or empty.
inline QCoro::Task<QString> askFingerprint()
{
    try {
        const QVariant answer = co_await ChannelRegistry::instance().invokeMethod(
            installFingerprintChannelName, QStringLiteral("getInstallFingerprint"));
        co_return answer.toMap().value(QStringLiteral("fingerprint")).toString();
    } catch (...) {
        co_return QString();
    }
}

} // namespace orvane::test
