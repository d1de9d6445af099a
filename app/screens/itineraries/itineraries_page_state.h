#pragma once

#include "destination_selection_model.h"
#include "itinerary_detail_state.h"

#include "models/destination_directory.h"
#include "models/itinerary_list_model.h"
#include "screens/page_state.h"
#include "services/load_state.h"
#include "widgets/message_queue.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The itinerary page's state: the destination load (which decides whether the page shows at all),
// the latest itinerary load and its cards, and the planning form with its save. Both loads are the
// page's start.
class ItinerariesPageState : public PageState {
    Q_OBJECT
    QML_ELEMENT
    // Where the form's messages go: the window's queue.
    Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(LoadState* destinationsLoad READ destinationsLoad CONSTANT)
    Q_PROPERTY(LoadState* itinerariesLoad READ itinerariesLoad CONSTANT)
    // The load the page's offline notice speaks for: the plans' when they are the kept ones, else
    // the catalogue's.
    Q_PROPERTY(LoadState* offlineLoad READ offlineLoad NOTIFY offlineLoadChanged)
    Q_PROPERTY(ItineraryListModel* itineraries READ itineraries CONSTANT)
    Q_PROPERTY(DestinationSelectionModel* picker READ picker CONSTANT)
    // The error cards' texts in the current language; empty unless their load failed.
    Q_PROPERTY(QString destinationsErrorMessage READ destinationsErrorMessage NOTIFY textsChanged)
    Q_PROPERTY(QString itinerariesErrorMessage READ itinerariesErrorMessage NOTIFY textsChanged)

    // The planning form.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int startHour READ startHour NOTIFY startTimeChanged)
    Q_PROPERTY(int startMinute READ startMinute NOTIFY startTimeChanged)
    Q_PROPERTY(QString startTimeText READ startTimeText NOTIFY startTimeChanged)
    Q_PROPERTY(double availableHours READ availableHours WRITE setAvailableHours NOTIFY availableHoursChanged)
    Q_PROPERTY(QString availableText READ availableText NOTIFY availableHoursChanged)
    // The available time alone, for the slider's value label.
    Q_PROPERTY(QString availableDuration READ availableDuration NOTIFY availableHoursChanged)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY isCreatingChanged)

public:
    static constexpr double minimumHours = 1.0;
    static constexpr double maximumHours = 12.0;
    // How long the warning of a plan longer than the time available stays.
    static constexpr int overrunWarningDuration = 5000;

    explicit ItinerariesPageState(QObject* parent = nullptr);

    MessageQueue* messages() const { return m_messages; }
    void setMessages(MessageQueue* messages);
    LoadState* destinationsLoad() const { return m_destinationsLoad; }
    LoadState* itinerariesLoad() const { return m_itinerariesLoad; }
    LoadState* offlineLoad() const { return m_itinerariesLoad->offline() ? m_itinerariesLoad : m_destinationsLoad; }
    ItineraryListModel* itineraries() const { return m_itineraries; }
    DestinationSelectionModel* picker() const { return m_picker; }
    const DestinationDirectory& directory() const { return m_directory; }
    QString destinationsErrorMessage() const;
    QString itinerariesErrorMessage() const;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    int startHour() const { return m_startHour; }
    int startMinute() const { return m_startMinute; }
    Q_INVOKABLE void setStartTime(int hour, int minute);
    QString startTimeText() const;
    double availableHours() const { return m_availableHours; }
    // Kept within 1 to 12 hours, on half-hour steps.
    void setAvailableHours(double hours);
    QString availableText() const;
    QString availableDuration() const;
    bool isCreating() const { return m_isCreating; }

    // Starts a new itinerary load in place of the shown one; the destinations stay.
    Q_INVOKABLE void _refresh();
    // Loads again what the page shows, as the offline notice's "Try again" asks.
    Q_INVOKABLE void reload();
    // Validates, lays out the plan, stores it and tells the traveller how it went.
    QCoro::Task<> _create();
    // For the create button, which does not wait.
    Q_INVOKABLE void create();

    // The timeline of the card in this row, for the detail page; owned by whoever takes it.
    Q_INVOKABLE ItineraryDetailState* detailFor(int row) const;

Q_SIGNALS:
    void messagesChanged();
    void textsChanged();
    void offlineLoadChanged();
    void titleChanged();
    void startTimeChanged();
    void availableHoursChanged();
    void isCreatingChanged();

private:
    // Itineraries first, then the destinations.
    void start() override;
    void loadDestinations();
    void setCreating(bool creating);
    void showMessage(const QString& text, int durationMs = 0);

    QPointer<MessageQueue> m_messages;
    LoadState* m_destinationsLoad;
    LoadState* m_itinerariesLoad;
    ItineraryListModel* m_itineraries;
    DestinationSelectionModel* m_picker;
    DestinationDirectory m_directory;

    QString m_title;
    int m_startHour = 9;
    int m_startMinute = 0;
    double m_availableHours = 4.0;
    bool m_isCreating = false;
};
