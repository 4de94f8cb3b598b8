/*
 * Reads the system clipboard for a key field and reports through the shared action feedback when
 * it holds no usable text.
 */
#include "features/bot_config/presentation/bot_key_clipboard.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvane::botconfig {

QString BotKeyClipboard::pasteText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Clipboard and data may each be null, which counts as no text; so does text of white space
    // alone, because trimming precedes the check.
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    const QString text = data && data->hasText() ? data->text().trimmed() : QString();
    if (text.isEmpty())
        ActionFeedback::reportError(std::make_exception_ptr(
            ApiException(QStringLiteral("BOT_CONFIG_NOTICE"), QStringLiteral("剪贴板里没有可粘贴的文本"))));
    return text;
}

} // namespace orvane::botconfig
