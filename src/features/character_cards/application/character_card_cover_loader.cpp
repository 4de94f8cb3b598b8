/*
 * Decides which picture file a cover view draws and when one picture may replace another. A change
 * of access, id or URL leads to restart(), which shows a cover already on disk or starts a
 * detached load, and show() turns the resulting file into the source and nextSource URLs. The view
 * answers through decoded(), which promotes the waiting picture or falls back. A generation number
 * ties each load to the restart that began it.
 */
#include "features/character_cards/application/character_card_cover_loader.h"

#include "core/actions/action_state.h"
#include "features/character_cards/api/character_card_repository.h"

namespace orvane::charactercards {

std::shared_ptr<CharacterCardRepository> CharacterCardCoverAccess::build(Ref &ref)
{
    return ref.watch(characterCardRepositoryProvider);
}

std::shared_ptr<MediaBridge> CharacterCardCoverAccess::mediaBridge() const
{
    const auto &repository = state();
    return repository ? repository->mediaBridge() : nullptr;
}

QString CharacterCardCoverAccess::coverUrl(const QString &coverId) const
{
    const auto &repository = state();
    return repository ? repository->coverUrl(coverId) : QString();
}

CharacterCardCoverLoader::CharacterCardCoverLoader(QObject *parent) : QObject(parent) {}

CharacterCardCoverLoader::~CharacterCardCoverLoader() = default;

void CharacterCardCoverLoader::setAccess(CharacterCardCoverAccess *access)
{
    if (m_access == access)
        return;
    // Without this the previous access would go on restarting the loader after it was replaced.
    disconnect(m_accessChanged);
    m_access = access;
    // Another repository (another configuration) may download differently.
    if (access)
        m_accessChanged = connect(access, &NotifierObject::changed, this, &CharacterCardCoverLoader::restart);
    emit accessChanged();
    restart();
}

void CharacterCardCoverLoader::setCoverId(const QString &coverId)
{
    if (m_coverId == coverId)
        return;
    m_coverId = coverId;
    emit coverIdChanged();
    restart();
}

void CharacterCardCoverLoader::setCoverUrl(const QString &coverUrl)
{
    if (m_coverUrl == coverUrl)
        return;
    m_coverUrl = coverUrl;
    emit coverUrlChanged();
    restart();
}

void CharacterCardCoverLoader::restart()
{
    // Counted up before the early returns, so even clearing the id outdates a running load: one
    // started as generation 4 finds 5 when it resumes and shows nothing.
    const quint64 generation = ++m_generation;
    if (m_coverId.isEmpty()) {
        show(std::nullopt);
        return;
    }
    if (const auto known = CharacterCardCoverCache::peek(m_coverId)) {
        show(known);
        return;
    }
    const QUrl url(m_coverUrl);
    std::shared_ptr<MediaBridge> media = m_access ? m_access->mediaBridge() : nullptr;
    // The fallback shows while the cover loads, and stays when it cannot.
    show(std::nullopt);
    // A repository without a configuration makes URLs that have no scheme; those end here with the
    // fallback.
    if (!url.isValid() || url.scheme().isEmpty() || !media)
        return;
    ++m_loadsStarted;
    spawnDetached(this, loadInto(generation, m_coverId, url, std::move(media)), "load a card cover");
}

QCoro::Task<> CharacterCardCoverLoader::loadInto(quint64 generation, QString coverId, QUrl url,
                                                 std::shared_ptr<MediaBridge> media)
{
    // The loader may be destroyed during the fetch, so self is tested before the generation is
    // read.
    QPointer<CharacterCardCoverLoader> self(this);
    std::optional<QString> file = co_await CharacterCardCoverCache::load(coverId, url, media);
    if (!self || self->m_generation != generation)
        co_return;
    self->show(file);
}

void CharacterCardCoverLoader::show(const std::optional<QString> &file)
{
    const QUrl url = file ? QUrl::fromLocalFile(*file) : QUrl();
    QUrl source = m_source;
    QUrl next = m_next;
    bool undecodable = m_undecodable;
    if (url.isEmpty()) {
        source.clear();
        next.clear();
        undecodable = false;
    } else if (source.isEmpty() || undecodable) {
        // Nothing drawable is on screen, so the new file goes straight to source with no picture
        // to wait behind.
        source = url;
        next.clear();
        undecodable = false;
    } else if (url != source) {
        // With A on screen, B waits in m_next until decoded(B, true) moves it to source.
        next = url;
    } else {
        // The wanted file is already shown, so a replacement still decoding is given up.
        next.clear();
    }
    if (source == m_source && next == m_next && undecodable == m_undecodable)
        return;
    m_source = source;
    m_next = next;
    m_undecodable = undecodable;
    emit sourceChanged();
}

void CharacterCardCoverLoader::decoded(const QUrl &url, bool ok)
{
    // An empty URL would equal an empty m_next and wipe the picture on screen.
    if (url.isEmpty())
        return;
    if (url == m_next) {
        if (ok) {
            m_source = m_next;
        } else {
            // The old picture belongs to another cover, so it goes too and the fallback shows.
            m_source.clear();
            m_undecodable = true;
        }
        m_next.clear();
        emit sourceChanged();
    } else if (url == m_source && !ok && !m_undecodable) {
        // The source URL stays set; the flag alone turns the fallback on, and a repeated report
        // emits nothing.
        m_undecodable = true;
        emit sourceChanged();
    }
}

} // namespace orvane::charactercards
