/*
 * Keeps the form's choices in plain members and rebuilds two row models from them, so a toggle
 * changes a set first and then reapplies its rows. The setters, the toggles and chooseExpiry do
 * nothing while m_submitting is set, which freezes the form between a submission and its answer.
 * submit validates, raises that flag, builds the request by value and hands it to the coroutine
 * create, which lowers the flag again and reports through created or errorText. setService has to
 * supply a repository first; without one, create ends in an error text.
 */
#include "features/settings/application/tokens/pat_create_form.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "features/settings/application/tokens/created_pat_dialog.h"
#include "features/settings/domain/tokens/pat_scopes.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"

#include <QQuickItem>
#include <vector>

namespace orvane::settings {

// Each model gets a function that yields a row's key (the scope's wire, the space's id) and a
// single role, "row", that hands the whole row over as one value.
PatCreateForm::PatCreateForm(QObject *parent)
    : QObject(parent), m_scopeRows([](const PatScopeRow &r) { return r.wire; },
                                   {{"row", [](const PatScopeRow &r) { return QVariant::fromValue(r); }}}),
      m_spaceRows([](const PatSpaceRow &r) { return r.spaceId; },
                  {{"row", [](const PatSpaceRow &r) { return QVariant::fromValue(r); }}})
{
    // Fills the scope rows with the defaults, so the form is consistent before the first real
    // reset; the space rows stay empty.
    reset({});
}

void PatCreateForm::setService(std::shared_ptr<PatRepository> repository, QString apiBase)
{
    m_repository = std::move(repository);
    m_apiBase = std::move(apiBase);
}

// Does not look at m_submitting and leaves it as it is. The caller has to refuse while a creation
// runs, as prepareCreate does, or the late answer would land in the fresh form.
void PatCreateForm::reset(const QList<Space> &spaces)
{
    m_name.clear();
    const QStringList defaults = defaultPatScopes();
    // The defaults sit in a named list because both iterators must come from the same container.
    m_scopes = QSet<QString>(defaults.begin(), defaults.end());
    m_spaces = spaces;
    m_selectedSpaces.clear();
    m_allSpaces = true;
    m_allowPersonalScope = true;
    m_expiresInDays = kPatDefaultExpiryDays;
    m_errorText.clear();
    applyScopes();
    applySpaces();
    emit nameChanged();
    // Also covers hasSpaces, which follows the m_spaces list replaced above.
    emit reachChanged();
    emit expiryChanged();
    emit errorTextChanged();
}

// Stores the text as typed. Trimming waits for validationError and request, so a space typed
// between two words is not lost midway.
void PatCreateForm::setName(const QString &name)
{
    if (m_submitting || name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void PatCreateForm::setAllSpaces(bool on)
{
    if (m_submitting || on == m_allSpaces)
        return;
    // m_selectedSpaces is left alone, so switching this off again brings back the spaces picked
    // before.
    m_allSpaces = on;
    emit reachChanged();
}

void PatCreateForm::setAllowPersonalScope(bool on)
{
    if (m_submitting || on == m_allowPersonalScope)
        return;
    m_allowPersonalScope = on;
    emit reachChanged();
}

QVariantList PatCreateForm::expiryItems() const
{
    QVariantList out;
    // For 30 days the entry has the key "pat-expiry-30", the label "30 天" and the value 30, and is
    // selected when m_expiresInDays is 30.
    for (int days : patExpiryChoices())
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("pat-expiry-%1").arg(days)},
                           {QStringLiteral("label"), QString::number(days) + QStringLiteral(" 天")},
                           {QStringLiteral("selected"), days == m_expiresInDays},
                           {QStringLiteral("value"), days}};
    return out;
}

QStringList PatCreateForm::chosenScopes() const
{
    QStringList out;
    // Walks the table, not the set, because a QSet has no defined iteration order.
    for (const PatScopeDescriptor &d : patScopeTable())
        if (m_scopes.contains(d.wire))
            out.append(d.wire);
    return out;
}

void PatCreateForm::toggleScope(const QString &wire)
{
    if (m_submitting)
        return;
    // An unknown name must not enter m_scopes: it would make the set non-empty and pass
    // validationError, while chosenScopes would leave it out and the request would carry no scope.
    bool known = false;
    for (const PatScopeDescriptor &d : patScopeTable())
        known = known || d.wire == wire;
    if (!known)
        return;
    // remove tells whether the entry was there, so one call both clears a chosen scope and detects
    // one that has to be added.
    if (!m_scopes.remove(wire))
        m_scopes.insert(wire);
    applyScopes();
}

void PatCreateForm::toggleSpace(const QString &spaceId)
{
    if (m_submitting)
        return;
    // Only listed spaces can be selected. request also filters by m_spaces, so a foreign id would
    // satisfy the validation yet never be sent.
    bool known = false;
    for (const Space &s : m_spaces)
        known = known || s.id == spaceId;
    if (!known)
        return;
    if (!m_selectedSpaces.remove(spaceId))
        m_selectedSpaces.insert(spaceId);
    applySpaces();
}

void PatCreateForm::chooseExpiry(int days)
{
    if (m_submitting || days == m_expiresInDays || !patExpiryChoices().contains(days))
        return;
    m_expiresInDays = days;
    emit expiryChanged();
}

QString PatCreateForm::validationError() const
{
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入令牌名称");
    if (trimmed.size() > kPatNameMaxLength)
        return QStringLiteral("令牌名称最多 60 个字符");
    if (m_scopes.isEmpty())
        return QStringLiteral("请至少选择一项权限");
    // Fails only when all three hold, since the token would then reach nothing. With no space
    // chosen but the personal scope on, the form passes and request carries an empty list.
    if (!m_allSpaces && m_selectedSpaces.isEmpty() && !m_allowPersonalScope)
        return QStringLiteral("未选岚驿时需保留个人范围");
    return {};
}

PatRepository::CreateRequest PatCreateForm::request() const
{
    PatRepository::CreateRequest r;
    r.name = m_name.trimmed();
    r.scopes = chosenScopes();
    // An untouched allowedOrvaneIds and an empty one differ: the first stands for every space, the
    // second for none. That is why the list is assigned only when m_allSpaces is off, even if it
    // turns out empty.
    if (!m_allSpaces) {
        QStringList ids;
        for (const Space &s : m_spaces)
            if (m_selectedSpaces.contains(s.id))
                ids.append(s.id);
        r.allowedOrvaneIds = ids;
    }
    r.allowPersonalScope = m_allowPersonalScope;
    r.expiresInDays = m_expiresInDays;
    return r;
}

bool PatCreateForm::submit(QQuickItem *context)
{
    if (m_submitting)
        return false;
    const QString invalid = validationError();
    if (!invalid.isEmpty()) {
        setErrorText(invalid);
        return false;
    }
    // Clearing first lets the same failure notify again on a second try, because setErrorText
    // stays silent when the text is unchanged.
    setErrorText({});
    // Must come before create is called. A QCoro task runs at once up to its first suspension, so
    // without a repository create finishes and lowers the flag before submit returns; raising it
    // afterwards would leave the form locked.
    setSubmitting(true);
    // Taken now: the dialog and the page may be gone when the answer comes.
    QPointer<OrvaneRoute> formRoute(context ? routeOf(context) : nullptr);
    // Both pointers are null without a context, and each turns null by itself if its object is
    // destroyed during the wait.
    QPointer<OrvaneNavigator> root(context ? OrvaneNavigator::rootOf(context) : nullptr);
    spawnDetached(this, create(request(), formRoute, root), "create a personal access token");
    return true;
}

// The parameters are taken by value because the coroutine outlives the call in submit that started
// it.
QCoro::Task<> PatCreateForm::create(PatRepository::CreateRequest request, QPointer<OrvaneRoute> formRoute,
                                    QPointer<OrvaneNavigator> root)
{
    // The form may be destroyed while the request is pending. What is needed after the wait is
    // therefore copied to locals now, and the shared pointer keeps the repository alive meanwhile.
    QPointer<PatCreateForm> self(this);
    const std::shared_ptr<PatRepository> repository = m_repository;
    const QString apiBase = m_apiBase;
    std::optional<CreatedPatToken> created;
    QString failure;
    try {
        // Thrown inside the try block so that a missing repository takes the same path as a
        // refusal by the service.
        if (!repository)
            throw ApiException(QStringLiteral("INVALID_STATE"), QStringLiteral("令牌服务不可用"));
        created = co_await repository->create(request);
    } catch (const ApiException &e) {
        failure = e.userMessage();
    } catch (...) {
        // The error alone: the answer, which holds the token, is never logged.
        const std::exception_ptr error = std::current_exception();
        AppLogger::instance().warn(QStringLiteral("创建个人访问令牌未预期异常"), NetworkFailure::describe(error));
        const std::optional<ApiException> known = NetworkFailure::classifyKnownClientError(error);
        // An error recognised as a known client error shows its user message; anything else falls
        // back to the description that was logged.
        failure = known ? known->userMessage() : NetworkFailure::describe(error);
    }
    if (created) {
        // The form's dialog closes and the token shows at once, on the
        // window's root navigator, whatever became of the page meanwhile.
        if (formRoute)
            formRoute->close(QVariant(true));
        showCreatedPatToken(root, apiBase, created->token);
    }
    // Everything above uses locals only, so it also works after the form is gone. Members may be
    // touched only past this check.
    if (!self)
        co_return;
    // Lowered before the outcome is announced, so a listener to created already finds the form
    // free.
    self->setSubmitting(false);
    if (created)
        emit self->created();
    else
        self->setErrorText(failure);
}

void PatCreateForm::setSubmitting(bool on)
{
    if (on == m_submitting)
        return;
    m_submitting = on;
    emit submittingChanged();
}

void PatCreateForm::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

// Rebuilds a row for every scope in the table, chosen or not; only the checked flag depends on
// m_scopes.
void PatCreateForm::applyScopes()
{
    std::vector<PatScopeRow> rows;
    for (const PatScopeDescriptor &d : patScopeTable())
        rows.push_back({d.wire, d.label, d.description, d.sensitive, m_scopes.contains(d.wire)});
    m_scopeRows.apply(std::move(rows));
}

void PatCreateForm::applySpaces()
{
    std::vector<PatSpaceRow> rows;
    for (const Space &s : m_spaces)
        rows.push_back({s.id, s.name, m_selectedSpaces.contains(s.id)});
    m_spaceRows.apply(std::move(rows));
}

} // namespace orvane::settings
