/*
 * Holds an error code, a message and optional JSON details, and derives from them the text for the
 * user, the text for logs and the broad kind of failure. fieldErrors() parses the details afresh
 * on each call, and userMessage() builds on it before turning to ErrorMessages. The kind
 * predicates compare the code alone, so the HTTP status plays no part in them.
 */
#include "core/errors/api_exception.h"

#include "core/errors/error_messages.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

QString toQString(boost::json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A validation message element as text: strings as they are, null as empty,
// anything else as its JSON text.
QString elementText(const boost::json::value &v)
{
    if (v.is_string())
        return toQString(v.get_string());
    if (v.is_null())
        return QString();
    return QString::fromStdString(boost::json::serialize(v));
}

} // namespace

// m_what is declared last in the class, so toString() already sees the other members filled in;
// declared earlier, it would read members not yet constructed.
ApiException::ApiException(QString code, QString message, std::optional<int> httpStatus,
                           std::optional<QString> requestId)
    : m_code(std::move(code)), m_message(std::move(message)), m_httpStatus(httpStatus),
      m_requestId(std::move(requestId)), m_what(toString().toStdString())
{}

// The details sit behind a shared pointer to const, so copies of the exception share one JSON
// object instead of cloning it.
ApiException::ApiException(QString code, QString message, std::optional<int> httpStatus,
                           std::optional<QString> requestId, std::optional<boost::json::object> details, bool isNetwork)
    : m_code(std::move(code)), m_message(std::move(message)), m_httpStatus(httpStatus),
      m_requestId(std::move(requestId)),
      m_details(details ? std::make_shared<const boost::json::object>(std::move(*details)) : nullptr),
      m_isNetwork(isNetwork), m_what(toString().toStdString())
{}

QList<FieldError> ApiException::fieldErrors() const
{
    QList<FieldError> out;
    if (!m_details)
        return out;
    const auto *fields = m_details->if_contains("fields");
    if (!fields || !fields->is_array())
        return out;
    for (const auto &entry : fields->get_array()) {
        if (!entry.is_object())
            continue;
        const auto &o = entry.get_object();
        QString path;
        if (const auto *p = o.if_contains("path"); p && p->is_string())
            path = toQString(p->get_string()).trimmed();
        QStringList texts;
        if (const auto *msgs = o.if_contains("messages"); msgs && msgs->is_array()) {
            for (const auto &m : msgs->get_array()) {
                const QString t = elementText(m).trimmed();
                // Blank texts are dropped before joining: the messages ["must be a string", null,
                // " "] leave a single text and no stray separators.
                if (!t.isEmpty())
                    texts << ErrorMessages::localizeValidationMessage(path, t);
            }
        }
        // An entry lacking a path or any text is skipped, so userMessage() never shows a label
        // with nothing after it.
        if (path.isEmpty() || texts.isEmpty())
            continue;
        const QString joined = texts.join(QStringLiteral("；"));
        auto same = std::find_if(out.begin(), out.end(), [&](const FieldError &e) { return e.path == path; });
        if (same != out.end())
            same->text = joined;
        else
            out.append({path, joined});
    }
    return out;
}

QString ApiException::userMessage() const
{
    // Only the first field is shown: path "email" with "must be a string" gives "邮箱：格式有误，请输入有效文本".
    // Without usable field errors the general sentence from the table is used.
    if (m_code == u"VALIDATION_FAILED") {
        const auto errors = fieldErrors();
        if (!errors.isEmpty())
            return ErrorMessages::fieldLabel(errors.first().path) + QStringLiteral("：") + errors.first().text;
    }
    if (m_code == u"LOCAL_HOST_PROVISION_FAILED" && m_details) {
        // A non-blank reason is shown trimmed but otherwise as received, in place of the table's
        // sentence for this code.
        if (const auto *r = m_details->if_contains("reason"); r && r->is_string()) {
            const QString reason = toQString(r->get_string()).trimmed();
            if (!reason.isEmpty())
                return reason;
        }
    }
    return ErrorMessages::messageFor(m_code, m_message);
}

bool ApiException::isAuthExpired() const
{
    return m_code == u"AUTH_REQUIRED" || m_code == u"AUTH_INVALID_TOKEN" || m_code == u"AUTH_REFRESH_INVALID" ||
           m_code == u"AUTH_REFRESH_REUSED";
}

bool ApiException::isVersionConflict() const
{
    return m_code == u"ITEM_VERSION_CONFLICT" || m_code == u"TASK_VERSION_CONFLICT" ||
           m_code == u"BLUEPRINT_VERSION_CONFLICT";
}

bool ApiException::isPermissionDenied() const
{
    return m_code == u"AUTH_PERMISSION_DENIED" || m_code == u"AUTH_FORBIDDEN";
}

bool ApiException::isGateBlocked() const
{
    return m_code == u"PRECONDITIONS_INCOMPLETE" || m_code == u"FINAL_CONFIRMATION_NOT_READY" ||
           m_code == u"DEPENDENCIES_INCOMPLETE" || m_code == u"TASK_FROZEN" || m_code == u"CONFIRMATION_ALREADY_EXISTS";
}

QString ApiException::toString() const
{
    QString s = QStringLiteral("ApiException(") + m_code;
    if (m_httpStatus)
        s += QStringLiteral(" http=") + QString::number(*m_httpStatus);
    if (m_requestId)
        s += QStringLiteral(" requestId=") + *m_requestId;
    s += QStringLiteral(") ") + m_message;
    return s;
}

} // namespace orvane
