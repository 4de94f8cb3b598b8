#pragma once

// The card pages over the fake service in the page harness, with the
// desktop's file dialogs scripted: a fake picker answers the media channel
// (open and save-as), and the system save panel is absent unless a test
// serves it.

#include "core/media/fake_picker_fixture.h"
#include "core/media/native/native_file_export_channel.h"
#include "core/media/native/native_media_channel.h"
#include "core/offline/offline_state.h"
#include "core/platform/platform_channels.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_editor_controller.h"
#include "features/character_cards/application/character_card_editor_seed.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/page/page_harness.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <simdjson.h>

namespace orvane::test {

inline QByteArray encodedImage(QSize size, const char *format, QColor color = QColor(0x33, 0x66, 0x99))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The item an assistive client finds by its accessible name, visible only.
inline QQuickItem *accessibleNamed(QQuickItem *under, const QString &name)
{
    if (!under || !under->isVisible())
        return nullptr;
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(under);
        a && a->text(QAccessible::Name) == name && !a->state().invisible)
        return under;
    for (QQuickItem *child : under->childItems())
        if (QQuickItem *found = accessibleNamed(child, name))
            return found;
    return nullptr;
}

// A card as the service holds it, read as the client reads it.
inline charactercards::CharacterCard cardOf(const boost::json::object &wire)
{
    simdjson::dom::parser parser;
    const std::string text = boost::json::serialize(wire);
    simdjson::dom::element root = parser.parse(text);
    return charactercards::CharacterCard::fromJson(root.get_object());
}

class CardPagesTest : public ::testing::Test {
protected:
    explicit CardPagesTest(QSize window = QSize(420, 760)) : page(window) {}

    void SetUp() override
    {
        OfflineState::markOnline();
        charactercards::CharacterCardCoverCache::resetForTests();
        charactercards::registerCharacterCardProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        FakeAccount *account = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(account);
        ownerId = account->id;
        registerNativeMediaChannel(ChannelRegistry::instance(), {picker});
        servePanel(false);
    }

    // The system save panel: absent ("unsupported"), or served by `panel`.
    void servePanel(bool served)
    {
        NativeFileExportOptions options;
        options.picker = served ? std::shared_ptr<FilePicker>(panel) : std::shared_ptr<FilePicker>();
        registerNativeFileExportChannel(ChannelRegistry::instance(), options);
    }

    QQuickItem *named(const QString &name) { return accessibleNamed(page.window().contentItem(), name); }
    FakeCharacterCards &cards() { return fakeCharacterCards(page.service()); }

    // A file of the temporary folder with these bytes.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The editor of one opening, built and watched.
    charactercards::CharacterCardEditorController *openEditor(const charactercards::CharacterCardEditorSeed &seed)
    {
        const QString opening = page.container().read(charactercards::characterCardEditorSeedsProvider)->put(seed);
        editorWatch = page.container().watch(charactercards::characterCardEditorProvider(opening));
        return page.container().notifier(charactercards::characterCardEditorProvider(opening));
    }
    bool waitSaved(charactercards::CharacterCardEditorController *editor)
    {
        return page.waitUntil([editor] { return !editor->saving(); }, 10000);
    }
    bool waitExported(charactercards::CharacterCardEditorController *editor)
    {
        return page.waitUntil([editor] { return !editor->exporting(); }, 10000);
    }

    PageHarness page;
    QString ownerId;
    QTemporaryDir files;
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<FakePicker> panel = std::make_shared<FakePicker>();
    ProviderSubscription<quint64> editorWatch;
};

} // namespace orvane::test
