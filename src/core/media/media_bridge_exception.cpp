/*
 * Formats the UTF-8 what() text once, at construction, from the code and message, which must
 * therefore be declared before it.
 */
#include "core/media/media_bridge_exception.h"

namespace orvane {

MediaBridgeException::MediaBridgeException(QString code, QString message)
    : m_code(std::move(code)), m_message(std::move(message)), m_what(toString().toStdString())
{}

QString MediaBridgeException::toString() const
{
    return QStringLiteral("MediaBridgeException(") + m_code + QStringLiteral("): ") + m_message;
}

} // namespace orvane
