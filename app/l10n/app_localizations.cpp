/*
 * Maps a locale to one of the two supported languages and composes the messages that have
 * parameters. A locale is cut down to language and country, then its language is made canonical,
 * so the support test, the lookup and the choice of interface language compare the same form. The
 * message functions read their pattern at the time of the call, so a text composed earlier keeps
 * the old language after a switch.
 */
#include "l10n/app_localizations.h"

#include "core/failure.h"
#include "core/language_code.h"

#include <QRegularExpression>

namespace {

const QString english = QStringLiteral("en");
const QString french = QStringLiteral("fr");

// A locale as the system or the preference store writes it: "fr", "fr_CA", "fr-CA", "zh-Hant-TW",
// "fr_CA.UTF-8". Script, variant, encoding and modifier play no part.
struct LocaleParts {
    QString language;
    QString country;
};

// "zh-Hant-TW" splits into three subtags; "Hant" is neither two letters nor three digits, so the
// search goes on and "TW" becomes the country. A locale without such a subtag leaves the country
// empty.
LocaleParts localeParts(const QString& locale) {
    static const QRegularExpression encodingOrModifier(QStringLiteral("[.@].*$"));
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    static const QRegularExpression region(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));

    QString text = locale.trimmed();
    // The suffix goes before the split because an encoding can hold a separator itself: "fr.UTF-8"
    // would otherwise give the language "fr.utf".
    text.remove(encodingOrModifier);
    const QStringList subtags = text.split(separator);
    // An empty locale still splits into one empty subtag, which gives an empty language.
    LocaleParts parts{subtags.value(0).toLower(), {}};
    for (qsizetype i = 1; i < subtags.size(); ++i) {
        if (region.match(subtags[i]).hasMatch()) {
            parts.country = subtags[i].toUpper();
            // The first region subtag wins; later ones are ignored.
            break;
        }
    }
    return parts;
}

// The language code with a deprecated subtag ("iw") replaced by its preferred value ("he").
QString canonicalLanguage(const QString& locale) {
    return canonicalLanguageCode(localeParts(locale).language);
}

} // namespace

QStringList AppLocalizations::supportedLanguages() {
    return {english, french};
}

bool AppLocalizations::isSupported(const QString& locale) {
    return supportedLanguages().contains(canonicalLanguage(locale));
}

QString AppLocalizations::lookupAppLocalizations(const QString& locale) {
    const QString language = canonicalLanguage(locale);
    if (supportedLanguages().contains(language))
        return language;
    const LocaleParts parts = localeParts(locale);
    // The message shows the language as it was asked for, not its canonical replacement, with the
    // case made regular: "DE-at" is shown as "de_AT".
    const QString shown = parts.country.isEmpty() ? parts.language : parts.language + u'_' + parts.country;
    throw Failure(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                                 "The text catalogue was most likely generated without this language.")
                      .arg(shown));
}

QString AppLocalizations::resolveLanguage(const std::optional<QString>& storedLocale,
                                          const QStringList& systemPreferredLanguages) {
    // A stored choice ends the search even when it is unsupported: a stored "de" gives English
    // although the system may prefer French.
    if (storedLocale)
        return isSupported(*storedLocale) ? canonicalLanguage(*storedLocale) : english;
    // The list is in order of preference, so "de-DE", "fr-CA", "en-US" gives "fr".
    for (const QString& locale : systemPreferredLanguages) {
        if (isSupported(locale))
            return canonicalLanguage(locale);
    }
    return english;
}

QString AppLocalizations::memberSince(const QString& date) {
    return qtTrId("memberSince").arg(date);
}

// With a single arg() call the inserted text is not searched for places again, so an error that
// contains "%1" is shown unchanged.
QString AppLocalizations::destinationsLoadError(const QString& error) {
    return qtTrId("destinationsLoadError").arg(error);
}

QString AppLocalizations::itinerariesErrorMessage(const QString& error) {
    return qtTrId("itinerariesErrorMessage").arg(error);
}

QString AppLocalizations::recommendationsErrorMessage(const QString& error) {
    return qtTrId("recommendationsErrorMessage").arg(error);
}

QString AppLocalizations::itineraryStartTime(const QString& time) {
    return qtTrId("itineraryStartTime").arg(time);
}

QString AppLocalizations::itineraryAvailableTime(const QString& duration) {
    return qtTrId("itineraryAvailableTime").arg(duration);
}

// The two-argument arg() fills both places in one pass, so a "%2" inside the first parameter
// stays text.
QString AppLocalizations::itineraryOverrunWarning(const QString& overrun, const QString& minutes) {
    return qtTrId("itineraryOverrunWarning").arg(overrun, minutes);
}

// Both values arrive as text already formatted by the caller and are inserted in one pass.
QString AppLocalizations::itineraryStopsSummary(const QString& count, const QString& total) {
    return qtTrId("itineraryStopsSummary").arg(count, total);
}

QString AppLocalizations::signedInAs(const QString& name) {
    return qtTrId("signedInAs").arg(name);
}

QString AppLocalizations::pickImageError(const QString& error) {
    return qtTrId("pickImageError").arg(error);
}

QString AppLocalizations::restoreFailedMessage(const QString& error) {
    return qtTrId("restoreFailedMessage").arg(error);
}

QString AppLocalizations::calendarSaveError(const QString& reason) {
    return qtTrId("calendarSaveError").arg(reason);
}

QString AppLocalizations::bioSaveError(const QString& reason) {
    return qtTrId("bioSaveError").arg(reason);
}

QString AppLocalizations::serviceAnswerTooLarge(const QString& address) {
    return qtTrId("serviceAnswerTooLarge").arg(address);
}

QString AppLocalizations::offlineNotice(const QString& savedAt) {
    return qtTrId("offlineNotice").arg(savedAt);
}

QString AppLocalizations::serviceTimedOut(const QString& address) {
    return qtTrId("serviceTimedOut").arg(address);
}

// The address and cause must stay in one arg() call: an address may hold an escape such as "%2F",
// whose "%2" a second call would take for a place to fill.
QString AppLocalizations::serviceUnreachable(const QString& address, const QString& cause) {
    return qtTrId("serviceUnreachable").arg(address, cause);
}

QString AppLocalizations::serviceNotTrusted(const QString& address, const QString& cause) {
    return qtTrId("serviceNotTrusted").arg(address, cause);
}
