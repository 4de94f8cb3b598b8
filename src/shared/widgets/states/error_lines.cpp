/*
 * Turns a thrown object into the short texts that error views, cards and toasts show.
 * ErrorLines::of asks NetworkFailure first and falls back to a redacted description plus a type
 * name, which exceptionTypeName finds by rethrowing the error. The two detail methods then format
 * whichever fields were filled.
 */
#include "shared/widgets/states/error_lines.h"

#include "core/errors/client_errors.h"
#include "core/errors/network_failure.h"
#include "core/logging/redact.h"

#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace orvane {

namespace {
QString demangled(const char *mangled)
{
    if (!mangled)
        return QStringLiteral("unknown");
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter. If it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}
} // namespace

QString exceptionTypeName(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("unknown");
    try {
        std::rethrow_exception(error);
    } catch (const ClientError &e) {
        // Caught before std::exception so that a ClientError supplies its own name.
        return e.typeName();
    } catch (const std::exception &e) {
        return demangled(typeid(e).name());
    } catch (...) {
        // Covers thrown values outside std::exception: throwing 42 gives "int". The type can be
        // queried only while the exception is being handled.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return demangled(type ? type->name() : nullptr);
    }
}

ErrorLines ErrorLines::of(std::exception_ptr error)
{
    ErrorLines lines;
    if (auto known = NetworkFailure::classifyKnownClientError(error)) {
        lines.message = known->userMessage();
        lines.code = known->code();
        lines.requestId = known->requestId();
        lines.isNetwork = known->isNetwork();
        // typeName stays unset for a known failure.
        return lines;
    }
    lines.message = redactSecrets(NetworkFailure::describe(error));
    lines.typeName = exceptionTypeName(error);
    return lines;
}

QString ErrorLines::viewDetail() const
{
    QStringList parts;
    if (code && !code->isEmpty())
        parts << QStringLiteral("错误码 ") + *code;
    if (requestId && !requestId->isEmpty())
        parts << QStringLiteral("追踪 ") + *requestId;
    return parts.join(QStringLiteral(" · "));
}

QString ErrorLines::stateDetail() const
{
    // Whether a code is present picks the form; a request id without a code is not shown here,
    // unlike in viewDetail.
    if (code) {
        QString text = QStringLiteral("错误码 ") + *code;
        if (requestId && !requestId->isEmpty())
            text += QStringLiteral("（") + *requestId + QStringLiteral("）");
        return text;
    }
    return QStringLiteral("异常类型 ") + typeName.value_or(QStringLiteral("unknown"));
}

} // namespace orvane
