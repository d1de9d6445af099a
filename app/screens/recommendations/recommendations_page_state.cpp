/*
 * Fills in a destination list page with its load, error wording and empty-card texts.
 */
#include "recommendations_page_state.h"

#include "l10n/app_localizations.h"

RecommendationsPageState::RecommendationsPageState(QObject* parent)
    : DestinationListPageState(true, parent) {}

QString RecommendationsPageState::emptyTitle() const {
    // Looked up on each call, so a re-read after textsChanged follows the installed language.
    return qtTrId("recommendationsEmptyTitle");
}

QString RecommendationsPageState::emptyMessage() const {
    return qtTrId("recommendationsEmptyMessage");
}

QCoro::Task<Loaded<QList<Destination>>> RecommendationsPageState::firstLoad() {
    // Needs the controller to be set already.
    return m_controller->recommendationsOrSaved();
}

QString RecommendationsPageState::errorMessageFor(const QString& failureText) const {
    return AppLocalizations::recommendationsErrorMessage(failureText);
}
