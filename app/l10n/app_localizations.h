#pragma once

#include "l10n/translations.h"

#include <QString>
#include <QStringList>

#include <optional>

// The catalogue of every visible text, in English and French. The texts live in app_en.ts and
// app_fr.ts as Qt id-based translations whose ids are the catalogue keys: fixed texts are read with
// qtTrId("key") in C++ and qsTrId("key") in QML; the messages with parameters are composed here.
// Translations installs the catalogue of the chosen language.
class AppLocalizations {
public:
    // "en", "fr", in this order.
    static QStringList supportedLanguages();

    // True when the canonical language code of `locale` ("fr", "fr_CA", "en-GB") is supported;
    // the country plays no part.
    static bool isSupported(const QString& locale);

    // The supported language whose catalogue serves `locale`. Throws Failure for any other language.
    static QString lookupAppLocalizations(const QString& locale);

    // The interface language: the stored choice when there is one (an unsupported one gives
    // English); else the first of the system's preferred languages that is supported, whatever
    // its country; else English.
    static QString resolveLanguage(const std::optional<QString>& storedLocale,
                                   const QStringList& systemPreferredLanguages);

    // Parameters are inserted exactly as given: the caller formats dates, times, durations and
    // counts, and failure texts keep their "Exception: " prefix.
    static QString memberSince(const QString& date);
    static QString destinationsLoadError(const QString& error);
    static QString itinerariesErrorMessage(const QString& error);
    static QString recommendationsErrorMessage(const QString& error);
    static QString itineraryStartTime(const QString& time);
    static QString itineraryAvailableTime(const QString& duration);
    static QString itineraryOverrunWarning(const QString& overrun, const QString& minutes);
    static QString itineraryStopsSummary(const QString& count, const QString& total);
    static QString signedInAs(const QString& name);
    static QString pickImageError(const QString& error);
    static QString restoreFailedMessage(const QString& error);
    static QString calendarSaveError(const QString& reason);
    static QString bioSaveError(const QString& reason);

    // Requests that got no answer: the service's address and Qt's text for the cause.
    static QString serviceTimedOut(const QString& address);
    static QString offlineNotice(const QString& savedAt);
    static QString serviceUnreachable(const QString& address, const QString& cause);
    static QString serviceAnswerTooLarge(const QString& address);
    // A service whose certificate could not be trusted: its address and why, from the
    // certificate* texts.
    static QString serviceNotTrusted(const QString& address, const QString& cause);
};
