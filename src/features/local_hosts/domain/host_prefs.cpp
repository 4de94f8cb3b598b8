/*
 * Converts host preferences between JSON bytes and HostPrefs, and derives the identity values that
 * go into them. Reading checks each member by itself, so one with a wrong type falls back without
 * spoiling the others. Writing builds the text by hand and leaves out the legacy token. The
 * fingerprint and name helpers only compute values; storing them is up to the caller.
 */
#include "features/local_hosts/domain/host_prefs.h"

#include "core/crypto/sha256.h"
#include "core/json/json_document.h"
#include "features/local_hosts/api/desktop_local_host_state.h"

#include <QRandomGenerator>
#include <boost/json.hpp>

namespace orvane::localhosts {

namespace {

// Fixed for every version: a fingerprint must not change with an update.
constexpr char kFingerprintPrefix[] = "orvane_host_v2:";
// sizeof also counts the terminating zero, hence the minus one. The build stops if an edit changes
// the prefix length, which would change the derived fingerprints.
static_assert(sizeof(kFingerprintPrefix) - 1 == 15);

constexpr char kPlatform[] = "linux";

std::optional<QString> stringMember(JsonObject o, std::string_view key)
{
    const JsonValue v = field(o, key);
    if (v.isNull() || !v.element().is_string())
        return std::nullopt;
    return jsonString(v, key);
}

std::string jsonText(const std::optional<QString> &text)
{
    if (!text)
        return "null";
    // Serializing through a JSON value adds the quotes and escapes, so a name holding a quote or a
    // backslash stays valid JSON. The temporary string lives until the end of this expression.
    return boost::json::serialize(boost::json::value(boost::json::string_view(text->toStdString())));
}

} // namespace

HostPrefs readHostPrefs(const QByteArray &bytes, const QString &defaultName)
{
    HostPrefs prefs;
    prefs.displayName = defaultName;
    const JsonDocument doc = JsonDocument::parse(bytes);
    const JsonValue root = doc.root();
    if (root.isNull() || !root.element().is_object())
        return prefs;
    const JsonObject o = root.element().get_object().value_unsafe();
    const JsonValue enabled = field(o, "enabled");
    prefs.enabled =
        !enabled.isNull() && enabled.element().is_bool() && bool(enabled.element().get_bool().value_unsafe());
    // A blank name leaves the default set above in place.
    if (const auto name = stringMember(o, "displayName"); name && !name->trimmed().isEmpty())
        prefs.displayName = name->trimmed();
    prefs.hostId = stringMember(o, "hostId");
    prefs.legacyHostToken = stringMember(o, "hostToken");
    if (const auto fp = stringMember(o, "fingerprint"); fp && !fp->isEmpty())
        prefs.fingerprint = fp;
    return prefs;
}

QByteArray writeHostPrefs(const HostPrefs &prefs)
{
    // Assembled member by member to fix the order and the indentation; absent optionals are
    // written as null, which reads back as absent.
    std::string out = "{\n";
    out += "  \"fingerprint\": " + jsonText(prefs.fingerprint) + ",\n";
    out += std::string("  \"enabled\": ") + (prefs.enabled ? "true" : "false") + ",\n";
    out += "  \"displayName\": " + jsonText(prefs.displayName) + ",\n";
    out += "  \"hostId\": " + jsonText(prefs.hostId) + "\n";
    out += "}";
    return QByteArray::fromStdString(out);
}

QString deriveHardwareFingerprint(const QString &machineId)
{
    // A machine id of " ABC1 " gives "orvane_host_v2:linux:abc1", so case and outer spaces do not
    // change the fingerprint.
    const QString material =
        QLatin1String(kFingerprintPrefix) + QLatin1String(kPlatform) + QLatin1Char(':') + machineId.trimmed().toLower();
    return QStringLiteral("hw2_") + Sha256::hex(material.toUtf8()).left(32);
}

QString randomFingerprint()
{
    // Four words of 4 bytes make 16 bytes, or 32 hex digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex();
}

QString displayNameFromHostName(const QString &hostName)
{
    QString name = hostName.trimmed();
    if (name.endsWith(QLatin1String(".local"), Qt::CaseInsensitive))
        name.chop(6);
    // Trimmed again because cutting the suffix can expose a space: "desk .local" becomes "desk "
    // and then "desk".
    name = name.trimmed();
    if (name.size() > kMaxHostNameLength)
        name = name.left(kMaxHostNameLength);
    return name.isEmpty() ? defaultLocalHostDisplayName() : name;
}

} // namespace orvane::localhosts
