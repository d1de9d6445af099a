/*
 * Turns the search field's text and the page's width into what the results grid shows. The first
 * load and each search ask the controller for destinations, and the base class's results() feed a
 * windowed model. A width change reaches that model only when it alters the column count.
 */
#include "destinations_page_state.h"

#include "l10n/app_localizations.h"
#include "widgets/breakpoints.h"

DestinationsPageState::DestinationsPageState(QObject* parent)
    : DestinationListPageState(false, parent)
    , m_visibleResults(new GridWindowModel(this)) {
    m_visibleResults->setSource(results());
    m_visibleResults->setColumns(m_columns);
    connect(this, &DestinationsPageState::columnsChanged, m_visibleResults,
            [this] { m_visibleResults->setColumns(m_columns); });
}

void DestinationsPageState::setQuery(const QString& text) {
    // The field writes back on every keystroke; an unchanged text must not move its cursor.
    if (m_query == text)
        return;
    m_query = text;
    Q_EMIT queryChanged();
}

void DestinationsPageState::setAvailableWidth(qreal width) {
    if (m_availableWidth == width)
        return;
    m_availableWidth = width;
    Q_EMIT availableWidthChanged();
    // Worked out after availableWidthChanged, so a listener to that signal still reads the old
    // count. Going from 519 to 520 moves it from 1 to 2; going on to 600 ends at the check below.
    const int columns = columnsFor(width);
    if (columns == m_columns)
        return;
    m_columns = columns;
    Q_EMIT columnsChanged();
}

int DestinationsPageState::columnsFor(qreal width) {
    return Breakpoints::gridColumns(width);
}

QString DestinationsPageState::emptyMessage() const {
    return qtTrId("noDestinationsFound");
}

QCoro::Task<bool> DestinationsPageState::_search() {
    // Without a controller the caller still gets a task it can await, one that finishes with
    // false.
    if (!m_controller)
        return []() -> QCoro::Task<bool> { co_return false; }();
    // An empty query goes out without "q", which lists everything.
    return runLoad(m_controller->destinationsOrSaved(m_query.trimmed()));
}

void DestinationsPageState::search() {
    startLoad(_search());
}

QCoro::Task<Loaded<QList<Destination>>> DestinationsPageState::firstLoad() {
    return m_controller->destinationsOrSaved();
}

QString DestinationsPageState::errorMessageFor(const QString& failureText) const {
    return AppLocalizations::destinationsLoadError(failureText);
}
