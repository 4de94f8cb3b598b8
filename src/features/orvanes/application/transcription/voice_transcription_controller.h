#pragma once

#include "core/providers/concern_signals.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::orvanes {

struct VoiceTranscriptionState {
    // The management page's row.
    std::optional<OrvaneAsrConfig> config;
    bool loading = false;
    QString loadError;
    bool online = true;
    // The open sheet (the key is never part of it).
    bool sheetOpen = false;
    bool enabled = true;
    OrvaneAsrProvider provider = OrvaneAsrProvider::deepseek;
    QString baseUrl;
    QString model;
    bool saving = false;
    QString error;
};

// A space's voice-transcription settings: the row of the management page
// (shown from the cached answer first, then loaded) and the sheet that edits
// them. The API key is write-only: the sheet hands it to save(), which sends
// it once; it is never kept here, cached, logged or read back (the service
// answers with a mask only).
class VoiceTranscriptionController : public ORVANE_NOTIFIER(VoiceTranscriptionState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through VoiceTranscriptionHandle")
    Q_PROPERTY(bool loading READ loading NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY rowChanged FINAL)
    Q_PROPERTY(QString loadError READ loadError NOTIFY rowChanged FINAL)
    Q_PROPERTY(QString rowValue READ rowValue NOTIFY rowChanged FINAL)
    Q_PROPERTY(QString rowSubtitle READ rowSubtitle NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool rowActive READ rowActive NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool supported READ supported NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool configured READ configured NOTIFY rowChanged FINAL)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString provider READ provider NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QStringList providerWires READ providerWires CONSTANT FINAL)
    Q_PROPERTY(QStringList providerLabels READ providerLabels CONSTANT FINAL)
    // The protocol tray's segments: {key, label, selected, value (the wire)}.
    Q_PROPERTY(QVariantList providerItems READ providerItems NOTIFY sheetChanged FINAL)
    Q_PROPERTY(bool showModel READ showModel NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString baseUrlHint READ baseUrlHint NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString model READ model NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString keyHint READ keyHint NOTIFY sheetChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged FINAL)
    Q_PROPERTY(QString sheetError READ sheetError NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool inputsEnabled READ inputsEnabled NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool canSave READ canSave NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY savingChanged FINAL)

public:
    VoiceTranscriptionController() { m_concerns.follow(this); }
    VoiceTranscriptionState build(Ref &ref, QString orvaneId) override;

    bool loading() const { return state().loading; }
    bool loadFailed() const { return !state().loadError.isEmpty(); }
    QString loadError() const { return state().loadError; }
    QString rowValue() const;
    QString rowSubtitle() const;
    bool rowActive() const { return state().config && state().config->configured && state().config->enabled; }
    bool online() const { return state().online; }
    bool supported() const { return !state().config || state().config->supported; }
    bool configured() const { return state().config && state().config->configured; }
    bool sheetOpen() const { return state().sheetOpen; }
    bool enabled() const { return state().enabled; }
    QString provider() const { return orvaneAsrProviderWire(state().provider); }
    QStringList providerWires() const;
    QStringList providerLabels() const;
    QVariantList providerItems() const;
    bool showModel() const { return state().provider == OrvaneAsrProvider::openaiCompatible; }
    QString baseUrl() const { return state().baseUrl; }
    QString baseUrlHint() const { return orvaneAsrProviderDefaultBaseUrl(state().provider); }
    QString model() const { return state().model; }
    QString keyHint() const;
    bool saving() const { return state().saving; }
    QString sheetError() const { return state().error; }
    bool inputsEnabled() const { return !state().saving && supported(); }
    bool canSave() const { return !state().saving && supported() && state().online; }
    bool canRemove() const { return !state().saving && state().online && configured(); }

    // Loads the configuration (a load that runs already: false).
    Q_INVOKABLE bool reload();
    // Opens the sheet with the known configuration, loading it first when
    // none is known; sheetOpen turns true once it may be shown.
    Q_INVOKABLE void openSheet();
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void setEnabled(bool value);
    Q_INVOKABLE void selectProvider(const QString &wire);
    Q_INVOKABLE void setBaseUrl(const QString &text);
    Q_INVOKABLE void setModel(const QString &text);
    // Checks the form and sends it with the typed key (empty: keep the stored
    // one); false when refused (sheetError says why) or busy.
    Q_INVOKABLE bool save(const QString &apiKey);
    // Removes the configuration (after the page's confirmation).
    Q_INVOKABLE bool remove();

signals:
    // The settings row: the configuration's load and its summary.
    void rowChanged();
    // The sheet's fields.
    void sheetChanged();
    void savingChanged();
    // The sheet ended with a stored (or removed) configuration.
    void sheetFinished();

private:
    void follow();
    void startSheet();
    QCoro::Task<> runLoad(bool thenOpen);
    QCoro::Task<> runSave(OrvaneRepository::AsrConfigChange change);
    QCoro::Task<> runRemove();

    QString m_orvaneId;
    // Asked to open while the first load ran.
    bool m_openAfterLoad = false;
    ConcernSignals m_concerns;
};

inline const NotifierFamily<VoiceTranscriptionController, QString> voiceTranscriptionProvider{
    QStringLiteral("voiceTranscription"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(VoiceTranscriptionHandle, orvane::orvanes::VoiceTranscriptionController,
                       voiceTranscriptionProvider)

} // namespace orvane::orvanes
