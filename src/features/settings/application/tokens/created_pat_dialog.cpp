/*
 * Builds the option map for the dialog that shows a new token, then opens it through the modal
 * helper. The token travels only as a property of the dialog's content, alongside the client
 * configuration derived from it.
 */
#include "features/settings/application/tokens/created_pat_dialog.h"

#include "features/settings/domain/tokens/pat_scopes.h"
#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QQmlEngine>
#include <QUrl>

namespace orvane::settings {

QVariantMap createdPatDialogOptions(QQmlEngine *engine, const QString &apiBase, const QString &token)
{
    // The subtitle says the token is shown just once, so a stray tap on the barrier must not
    // dismiss it.
    QVariantMap options{{QStringLiteral("title"), QStringLiteral("令牌已创建")},
                        {QStringLiteral("subtitle"), QStringLiteral("仅展示这一次，请立即保存。")},
                        {QStringLiteral("maxWidth"), 480},
                        {QStringLiteral("barrierDismissible"), false}};
    if (QQmlComponent *content =
            engineComponent(engine, QUrl(QStringLiteral("qrc:/Orvane/Settings/CreatedPatTokenContent.qml")))) {
        // Upcast so the variant holds a QObject *, not a QQmlComponent *; the map does not own it.
        options.insert(QStringLiteral("content"), QVariant::fromValue<QObject *>(content));
        options.insert(QStringLiteral("contentProperties"),
                       QVariantMap{{QStringLiteral("token"), token},
                                   {QStringLiteral("configuration"), patClientConfiguration(apiBase, token)}});
    }
    return options;
}

OrvanePromise *showCreatedPatToken(OrvaneNavigator *root, const QString &apiBase, const QString &token)
{
    if (!root)
        return nullptr;
    // Constructed on the first call that has a navigator, then shared by later calls.
    static OrvaneModals modals;
    return modals.showOrvaneDialog(root, createdPatDialogOptions(qmlEngine(root), apiBase, token));
}

} // namespace orvane::settings
