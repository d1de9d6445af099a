/*
 * Runs the itinerary page: two independent loads and a form that lays out and stores a new plan.
 * The destination load fills m_directory, which names the places on the itinerary cards and in the
 * details, and the picker's chips. Saving takes the form's values, builds a schedule from now's
 * date, sends it through the controller and, once stored, clears the form and loads the
 * itineraries again. Members are not touched after a wait until a guarded pointer shows that the
 * page still exists.
 */
#include "itineraries_page_state.h"

#include "format_duration.h"
#include "itinerary_detail_state.h"
#include "time_of_day.h"

#include "l10n/app_localizations.h"
#include "l10n/failure_texts.h"
#include "services/clock.h"
#include "core/failure.h"
#include "services/itinerary_scheduler.h"
#include "services/uncaught_errors.h"
#include "core/is_auth_error.h"
#include "widgets/message_queue.h"

#include <QCoreApplication>
#include "l10n/language_follower.h"
#include <QQmlEngine>

#include <cmath>

using namespace std::chrono_literals;

ItinerariesPageState::ItinerariesPageState(QObject* parent)
    : PageState(parent)
    , m_destinationsLoad(new LoadState(this))
    , m_itinerariesLoad(new LoadState(this))
    , m_itineraries(new ItineraryListModel(this))
    , m_picker(new DestinationSelectionModel(this)) {
    // The error messages are computed from the load's state each time they are read, so a state
    // change has to be announced as a text change too.
    connect(m_destinationsLoad, &LoadState::stateChanged, this, &ItinerariesPageState::textsChanged);
    connect(m_itinerariesLoad, &LoadState::stateChanged, this, &ItinerariesPageState::offlineLoadChanged);
    connect(m_itinerariesLoad, &LoadState::stateChanged, this, &ItinerariesPageState::textsChanged);
    // The texts and the time format follow a new language once it is installed.
    connect(new LanguageFollower(this), &LanguageFollower::changed, this, [this] {
        Q_EMIT textsChanged();
        Q_EMIT startTimeChanged();
        Q_EMIT availableHoursChanged();
    });
}

void ItinerariesPageState::setMessages(MessageQueue* messages) {
    if (m_messages == messages)
        return;
    m_messages = messages;
    Q_EMIT messagesChanged();
}

QString ItinerariesPageState::destinationsErrorMessage() const {
    if (m_destinationsLoad->state() != LoadState::Failed)
        return {};
    return AppLocalizations::destinationsLoadError(m_destinationsLoad->errorText());
}

QString ItinerariesPageState::itinerariesErrorMessage() const {
    if (m_itinerariesLoad->state() != LoadState::Failed)
        return {};
    return AppLocalizations::itinerariesErrorMessage(m_itinerariesLoad->errorText());
}

void ItinerariesPageState::setTitle(const QString& title) {
    // The field writes back on every keystroke; an unchanged text must not move its cursor.
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void ItinerariesPageState::setStartTime(int hour, int minute) {
    // Values out of range are refused, not clamped, so the stored hour and minute stay within 0 to
    // 23 and 0 to 59 when _create builds the start time.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    if (hour == m_startHour && minute == m_startMinute)
        return;
    m_startHour = hour;
    m_startMinute = minute;
    Q_EMIT startTimeChanged();
}

QString ItinerariesPageState::startTimeText() const {
    return AppLocalizations::itineraryStartTime(TimeOfDay::shortText(
        m_startHour, m_startMinute, TimeOfDay::currentLanguage(), TimeOfDay::platformUses24Hour()));
}

void ItinerariesPageState::setAvailableHours(double hours) {
    // NaN would survive the rounding and never compare equal to the stored value.
    if (!std::isfinite(hours))
        return;
    // A slider may hand over a value between two of its steps.
    const double stepped = std::clamp(std::round(hours * 2.0) / 2.0, minimumHours, maximumHours);
    // By now 4.3 has become 4.5 (8.6 half hours round to 9), and 0.2 has been raised to the
    // minimum of 1.
    if (stepped == m_availableHours)
        return;
    m_availableHours = stepped;
    Q_EMIT availableHoursChanged();
}

QString ItinerariesPageState::availableText() const {
    return AppLocalizations::itineraryAvailableTime(availableDuration());
}

QString ItinerariesPageState::availableDuration() const {
    return formatDuration(availableSpan(m_availableHours));
}

void ItinerariesPageState::_refresh() {
    // With no controller the cards and their load state stay as they are.
    if (!m_controller)
        return;
    ItineraryListModel* list = m_itineraries;
    m_itinerariesLoad->start(m_controller->itinerariesOrSaved(), [list](const QList<Itinerary>& itineraries) {
        list->setItineraries(itineraries);
    });
}

QCoro::Task<> ItinerariesPageState::_create() {
    // The page can be destroyed while this coroutine waits. self turns null then, and is checked
    // after each wait before a member is used.
    const QPointer<ItinerariesPageState> self(this);
    // The texts of this run stay those of the language it started in.
    const QString validationText = qtTrId("itineraryValidationMessage");
    const QString createdText = qtTrId("itineraryCreated");
    const QString sessionExpiredText = qtTrId("sessionExpiredTitle");
    const QString overrunTemplate = qtTrId("itineraryOverrunWarning");

    const QString title = m_title.trimmed();
    // Checked before isCreating is set, so this early return has no flag to undo. A title of
    // blanks counts as empty.
    if (title.isEmpty() || m_picker->selectedIds().isEmpty()) {
        showMessage(validationText);
        co_return;
    }
    setCreating(true);
    // The run keeps the controller it began with, for the save and for a logout, whatever
    // m_controller holds later.
    const QPointer<SessionController> controller = m_controller;

    // C++ forbids co_await inside a catch handler, and the failure path awaits logout(). The
    // exception is therefore kept here and dealt with after the block.
    std::exception_ptr failure;
    try {
        // Everything the request carries is taken now: edits made while it runs do not reach it.
        const QStringList ids = m_picker->selectedIds();
        const std::chrono::microseconds available = availableSpan(m_availableHours);
        // The form has no date: the plan is laid out for the clock's current day.
        const DateTime::Fields today = Clock::now().fields();
        const std::optional<DateTime> start = DateTime::fromFields(int(today.year), today.month, today.day,
                                                                   m_startHour, m_startMinute, 0, 0, false);
        if (!start)
            throw Failure(QStringLiteral("The start time cannot be represented."));
        const QList<ScheduleEntry> schedule = generateSchedule(ids, *start, available);
        // Starting at 9:00 with 4 hours available, a last stop ending at 13:20 gives 20 minutes. A
        // plan that ends early gives a negative span, which brings no warning.
        const std::chrono::microseconds overrun =
            schedule.isEmpty() ? 0us : schedule.last().end - (*start + available);
        // Thrown instead of returned, so that this case also reaches the failure path, which shows
        // a message and clears isCreating.
        if (!controller)
            throw Failure::http(0, QStringLiteral("Not authenticated."));

        co_await controller->createItinerary(title, ids, schedule);

        // Stored; a page that went away meanwhile has nothing left to reset or tell.
        if (!self)
            co_return;
        // Reset only once the service has accepted the plan: a failed save leaves the title and
        // the choice in place for another try.
        setTitle(QString());
        m_picker->clearSelection();
        _refresh();
        showMessage(createdText);
        if (overrun > 0us)
            showMessage(
                overrunTemplate.arg(
                    formatDuration(overrun),
                    QString::number(std::chrono::duration_cast<std::chrono::minutes>(minimumStop).count())),
                overrunWarningDuration);
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        if (!self)
            co_return;
        // logout() may fail in its turn. Its exception is held until isCreating is cleared and
        // only then rethrown; escaping at once, it would leave the form marked as creating.
        std::exception_ptr stepFailure;
        try {
            if (isAuthError(failure)) {
                showMessage(sessionExpiredText);
                if (controller)
                    co_await controller->logout();
            } else {
                // A refusal of the service shows its message alone.
                showMessage(failureMessage(failure));
            }
        } catch (...) {
            stepFailure = std::current_exception();
        }
        // Asked again because logout() is a second wait, during which the page can go away.
        if (self)
            self->setCreating(false);
        if (stepFailure)
            std::rethrow_exception(stepFailure);
        co_return;
    }
    setCreating(false);
}

void ItinerariesPageState::create() {
    launch(_create());
}

ItineraryDetailState* ItinerariesPageState::detailFor(int row) const {
    if (row < 0 || row >= m_itineraries->count())
        return nullptr;
    auto* detail = new ItineraryDetailState();
    // Both arguments are taken by value, so the detail keeps its own plan and directory when a
    // later load replaces the page's.
    detail->setItinerary(m_itineraries->at(row), m_directory);
    // The object has no parent to delete it, so the QML engine's garbage collector is made its
    // owner.
    QQmlEngine::setObjectOwnership(detail, QQmlEngine::JavaScriptOwnership);
    return detail;
}

void ItinerariesPageState::start() {
    _refresh();
    loadDestinations();
}

void ItinerariesPageState::reload() {
    // Before the page has started there is nothing to repeat; start() begins both loads itself.
    if (!started())
        return;
    _refresh();
    // The catalogue changes seldom: loaded again only when it did not come from the service.
    if (m_destinationsLoad->state() != LoadState::Ready || m_destinationsLoad->offline())
        loadDestinations();
}

void ItinerariesPageState::loadDestinations() {
    const QPointer<ItinerariesPageState> self(this);
    // Either load may finish first. Handing the directory to the itinerary list here gives names
    // to cards that arrived before the destinations did.
    m_destinationsLoad->start(m_controller->destinationsOrSaved(), [self](const QList<Destination>& list) {
        if (!self)
            return;
        self->m_directory = destinationsById(list);
        self->m_itineraries->setDirectory(self->m_directory);
        self->m_picker->setDestinations(list);
    });
}

void ItinerariesPageState::setCreating(bool creating) {
    if (creating == m_isCreating)
        return;
    m_isCreating = creating;
    Q_EMIT isCreatingChanged();
}

void ItinerariesPageState::showMessage(const QString& text, int durationMs) {
    // m_messages is a QPointer: with no queue set, or one already destroyed, the text is dropped.
    if (m_messages)
        m_messages->show(text, durationMs);
}
