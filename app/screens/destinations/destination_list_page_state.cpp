#include "destination_list_page_state.h"

#include "services/uncaught_errors.h"

#include <QCoreApplication>
#include "l10n/language_follower.h"
#include <QQmlEngine>

DestinationListPageState::DestinationListPageState(bool distinguishSessionExpired, QObject* parent)
    : PageState(parent)
    , m_load(new LoadState(this))
    , m_results(new DestinationListModel(this)) {
    m_load->setDistinguishSessionExpired(distinguishSessionExpired);
    connect(m_load, &LoadState::stateChanged, this, &DestinationListPageState::textsChanged);
    connect(new LanguageFollower(this), &LanguageFollower::changed, this, &DestinationListPageState::textsChanged);
}

QString DestinationListPageState::errorMessage() const {
    // A session-expired load shows its own card, which has no room for the failure.
    if (m_load->state() != LoadState::Failed)
        return {};
    return errorMessageFor(m_load->errorText());
}

void DestinationListPageState::start() {
    startLoad(runLoad(firstLoad()));
}

QCoro::Task<bool> DestinationListPageState::runLoad(QCoro::Task<Loaded<QList<Destination>>> operation) {
    // LoadState drops the outcome when a later load has begun or this state is gone, so the model
    // is only touched while both still hold.
    DestinationListModel* results = m_results;
    return m_load->run(std::move(operation),
                       [results](const QList<Destination>& list) { results->setDestinations(list); });
}

void DestinationListPageState::reload() {
    if (m_controller)
        startLoad(runLoad(firstLoad()));
}

DestinationDetailState* DestinationListPageState::detailFor(int row) const {
    if (row < 0 || row >= m_results->count())
        return nullptr;
    auto* detail = new DestinationDetailState();
    detail->setDestination(m_results->at(row));
    QQmlEngine::setObjectOwnership(detail, QQmlEngine::JavaScriptOwnership);
    return detail;
}

void DestinationListPageState::startLoad(QCoro::Task<bool> load) {
    auto discardResult = [](QCoro::Task<bool> task) -> QCoro::Task<> { co_await std::move(task); };
    launch(discardResult(std::move(load)));
}

