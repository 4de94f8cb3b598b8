/*
 * Declares the feedback form's controller, the two row types its lists show, and the provider and
 * handle through which QML obtains it. QML reads state through properties and changes it through
 * the invokable methods; the notify signals tell it when to read again. The category and its hint
 * share formChanged, while the screenshot count and the adding flag share screenshotsChanged, so a
 * change to either member of a pair must emit that signal. The controller owns both list models
 * and the action state, and hands out plain pointers to them.
 */
#pragma once

#include "core/actions/action_state.h"
#include "core/media/prepared_upload.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane {
class ProviderRegistry;
}

namespace orvane::feedback {

// One category as the page draws it. The selected flag is computed when the rows are built, so a
// new choice means building the rows again.
class FeedbackCategoryRow {
    Q_GADGET
    QML_VALUE_TYPE(feedbackCategoryRow)
    Q_PROPERTY(QString wire MEMBER wire FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString wire;
    QString label;
    bool selected = false;
    // Compares all fields, so a row whose selected flag alone changed counts as different.
    bool operator==(const FeedbackCategoryRow &) const = default;
};

// One screenshot as the page draws it. The key, not the position, is what removeScreenshot
// expects, because positions shift when an earlier picture is removed.
class FeedbackScreenshotRow {
    Q_GADGET
    QML_VALUE_TYPE(feedbackScreenshotRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    // The prepared thumbnail, or the prepared file without one.
    Q_PROPERTY(QUrl image MEMBER image FINAL)

public:
    QString key;
    QUrl image;
    bool operator==(const FeedbackScreenshotRow &) const = default;
};

// The feedback form: the category (问题反馈 first), up to three screenshots
// picked and prepared one after another, and the one submission at a time.
// An empty content is refused locally; every other failure is one error
// toast and keeps what the user entered. A success asks for the thanks dialog.
class FeedbackPageController : public ORVANE_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through FeedbackPageHandle")
    Q_PROPERTY(QString category READ category NOTIFY formChanged FINAL)
    Q_PROPERTY(QString contentHint READ contentHint NOTIFY formChanged FINAL)
    Q_PROPERTY(QString contentError READ contentError NOTIFY contentErrorChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *categories READ categories CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *screenshots READ screenshots CONSTANT FINAL)
    Q_PROPERTY(int screenshotCount READ screenshotCount NOTIFY screenshotsChanged FINAL)
    Q_PROPERTY(bool addingScreenshots READ addingScreenshots NOTIFY screenshotsChanged FINAL)
    Q_PROPERTY(orvane::ActionState *submitting READ submitting CONSTANT FINAL)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT FINAL)

public:
    FeedbackPageController();
    int build(Ref &ref) override;

    QString category() const { return m_category; }
    QString contentHint() const;
    QString contentError() const { return m_contentError; }
    ListModelBase *categories() { return &m_categoryRows; }
    ListModelBase *screenshots() { return &m_screenshotRows; }
    int screenshotCount() const { return int(m_screenshots.size()); }
    bool addingScreenshots() const { return m_adding; }
    ActionState *submitting() { return &m_submitting; }
    QString supportEmail() const;
    // A reference to the live list: adding or removing a screenshot changes it and can invalidate
    // iterators taken from it.
    const std::vector<PreparedUpload> &preparedScreenshots() const { return m_screenshots; }

    Q_INVOKABLE void selectCategory(const QString &wire);
    Q_INVOKABLE void addScreenshots();
    Q_INVOKABLE void removeScreenshot(const QString &key);
    Q_INVOKABLE void clearContentError();
    // False when nothing was sent (blank content, or one already running).
    Q_INVOKABLE bool submit(const QString &content, const QString &contact);

signals:
    void formChanged();
    void contentErrorChanged();
    void screenshotsChanged();
    void thanksRequested();

private:
    QCoro::Task<> pickAndPrepare();
    QCoro::Task<> send(QString content, QString contact);
    void onSent();
    void showError(std::exception_ptr error);
    void presentCategories();
    void presentScreenshots();

    QString m_category;
    // Empty means no error; clearContentError relies on this to skip a needless signal.
    QString m_contentError;
    std::vector<PreparedUpload> m_screenshots;
    // Holds the key of the screenshot at the same index in m_screenshots. The two must grow and
    // shrink together.
    std::vector<QString> m_keys;
    // Counts up and is not lowered on removal, so keys are not reused: after adding 1 and 2 and
    // removing 2, the next picture gets 3.
    int m_nextKey = 0;
    // True from the moment the picker is requested until the last picked file is handled, not just
    // while the picker is open.
    bool m_adding = false;
    KeyedListModel<FeedbackCategoryRow> m_categoryRows;
    KeyedListModel<FeedbackScreenshotRow> m_screenshotRows;
    ActionState m_submitting;
};

// Auto-disposed, so the controller may go away while a picker or a request is still running; the
// coroutines have to allow for that.
inline const NotifierProvider<FeedbackPageController> feedbackPageProvider{QStringLiteral("feedbackPage"),
                                                                           AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(FeedbackPageHandle, orvane::feedback::FeedbackPageController, feedbackPageProvider)

void registerFeedbackProviders(ProviderRegistry &registry);

} // namespace orvane::feedback
