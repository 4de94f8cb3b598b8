#include "shared/widgets/avatar/avatar_spec.h"

#include "core/config/app_config.h"
#include "core/text/first_grapheme.h"

namespace orvane {

namespace {
std::optional<QString> &storedApiBase()
{
    static std::optional<QString> base;
    return base;
}
} // namespace

const QStringList &AvatarSpec::presets()
{
    static const QStringList list{
        QStringLiteral("gradient:iris"),   QStringLiteral("gradient:aqua"),   QStringLiteral("gradient:coral"),
        QStringLiteral("gradient:plum"),   QStringLiteral("gradient:lime"),   QStringLiteral("geometric:hex"),
        QStringLiteral("geometric:orbit"), QStringLiteral("geometric:prism"),
    };
    return list;
}

bool AvatarSpec::isImage(const std::optional<QString> &spec)
{
    return spec && spec->startsWith(QStringLiteral("image:"));
}

std::optional<QString> AvatarSpec::imageReference(const std::optional<QString> &spec)
{
    if (!isImage(spec))
        return std::nullopt;
    return spec->mid(6);
}

QString AvatarSpec::apiBase()
{
    auto &base = storedApiBase();
    if (!base) {
        try {
            base = AppConfig::parse().apiBase();
        } catch (...) {
            base = QString();
        }
    }
    return *base;
}

void AvatarSpec::setApiBase(const QString &base)
{
    storedApiBase() = base;
}

QUrl AvatarSpec::imageUrlForReference(const QString &reference)
{
    // The reference is other people's data: one encoded path segment, so
    // that "../", "?" or "#" cannot reach another resource.
    const QByteArray encoded = QUrl::toPercentEncoding(reference);
    return QUrl(apiBase() + QStringLiteral("/avatars/") + QString::fromLatin1(encoded), QUrl::StrictMode);
}

std::optional<QUrl> AvatarSpec::imageUrlFor(const std::optional<QString> &spec)
{
    const auto reference = imageReference(spec);
    if (!reference)
        return std::nullopt;
    return imageUrlForReference(*reference);
}

AvatarLook AvatarSpec::lookFor(const std::optional<QString> &spec)
{
    using C = AvatarLook::Content;
    const QString s = spec.value_or(QString());
    if (s.startsWith(QStringLiteral("gradient:"))) {
        const QString name = s.mid(9);
        QRgb fill = 0xFF2F6BFF;
        if (name == u"aqua")
            fill = 0xFF00A57C;
        else if (name == u"coral")
            fill = 0xFFF0285A;
        else if (name == u"plum")
            fill = 0xFF7A4DFF;
        else if (name == u"lime")
            fill = 0xFF1FA34F;
        return {QColor::fromRgba(fill), false, C::initial};
    }
    if (s.startsWith(QStringLiteral("geometric:"))) {
        const QString name = s.mid(10);
        QRgb fill = 0xFFF27A00;
        if (name == u"hex")
            fill = 0xFF5B3CF5;
        else if (name == u"orbit")
            fill = 0xFF0088E0;
        C content = C::triangle;
        if (s.endsWith(QStringLiteral("hex")))
            content = C::hexagon;
        else if (s.endsWith(QStringLiteral("orbit")))
            content = C::orbit;
        return {QColor::fromRgba(fill), true, content};
    }
    return {QColor::fromRgba(0xFF2F6BFF), false, C::initial};
}

QString AvatarSpec::initialOf(const QString &name)
{
    return orvane::initialOf(name, QStringLiteral("·"));
}

} // namespace orvane
