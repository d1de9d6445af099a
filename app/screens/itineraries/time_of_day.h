#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Times of day as the itinerary pages write them.
namespace TimeOfDay {
// The language's short time format; with use24Hour a 12-hour format becomes its 24-hour form
// ("h:mm AP" gives "HH:mm"), as the platform's clock setting may ask for the start time.
QString shortText(int hour, int minute, const QLocale& language, bool use24Hour);
// Whether the platform's own time format is a 24-hour one.
bool platformUses24Hour();
// Whether a time is written on the 24-hour clock in this language: always where the language
// writes it so, and where the platform asks for it.
bool uses24Hour(const QLocale& language);
// The locale of the interface language that is installed.
QLocale currentLanguage();
} // namespace TimeOfDay

// The time picker dialog's arithmetic: the hour and minute being chosen, shown on a 12-hour dial
// with AM/PM or on a 24-hour one. Hours and minutes wrap around when stepped past their ends.
class TimePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
    Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged)
    // The hour as the dial shows it: 0–23, or 1–12 with the period.
    Q_PROPERTY(int displayHour READ displayHour WRITE setDisplayHour NOTIFY timeChanged)
    Q_PROPERTY(int displayHourMin READ displayHourMin NOTIFY use24HourChanged)
    Q_PROPERTY(int displayHourMax READ displayHourMax NOTIFY use24HourChanged)
    Q_PROPERTY(bool isPm READ isPm WRITE setPm NOTIFY timeChanged)
    Q_PROPERTY(QString amText READ amText NOTIFY textsChanged)
    Q_PROPERTY(QString pmText READ pmText NOTIFY textsChanged)
    // The chosen time in the language's short format, as the form will show it.
    Q_PROPERTY(QString text READ text NOTIFY timeChanged)

public:
    explicit TimePickerState(QObject* parent = nullptr);

    int hour() const { return m_hour; }
    void setHour(int hour);
    int minute() const { return m_minute; }
    void setMinute(int minute);
    bool use24Hour() const { return m_use24Hour; }
    void setUse24Hour(bool use24Hour);

    int displayHour() const;
    void setDisplayHour(int displayHour);
    int displayHourMin() const { return m_use24Hour ? 0 : 1; }
    int displayHourMax() const { return m_use24Hour ? 23 : 12; }
    bool isPm() const { return m_hour >= 12; }
    void setPm(bool pm);
    QString amText() const;
    QString pmText() const;
    QString text() const;

Q_SIGNALS:
    void timeChanged();
    void use24HourChanged();
    void textsChanged();

private:
    void set(int hour, int minute);

    int m_hour = 9;
    int m_minute = 0;
    bool m_use24Hour;
};
