/*
 * Checks the interface texts from three sides: the .ts catalogues on disk, the ids used in the
 * application's sources, and the texts served once a language is installed. readCatalogue and
 * idsInSources collect the first two, and the tests compare them as sets and maps. The texts
 * served are read through render or the table of accessors after Translations::install, which
 * changes state shared by the whole process; cleanup uninstalls it after each test. The remaining
 * tests cover the choice of a language from a stored setting and the system's list, and the switch
 * from one language to another.
 */
#include "l10n/app_localizations.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <map>

namespace {

const QStringList languages = {"en", "fr"};

// One language's catalogue as its .ts file holds it.
struct CatalogueFile {
    // Kept as a list beside the maps because a repeated id would overwrite its own entry there;
    // comparing the list with a set of it shows the repetition.
    QStringList ids; // in file order, a repeated id included
    QMap<QString, QString> source;
    QMap<QString, QString> translation;
    QStringList unfinished; // ids whose translation is marked unfinished, vanished or obsolete
    QString language;
    // Empty after a successful read. Tests check it first, because after an error the other fields
    // may be filled in part.
    QString error;
};

// Reads the file in one forward pass. The id found on a message is kept for the source and
// translation elements inside it, so the id has to be known before they are reached. Failures are
// returned in error, not thrown, so that the caller can report them with the test.
CatalogueFile readCatalogue(const QString& language) {
    CatalogueFile catalogue;
    QFile file(QStringLiteral(VOYALO_L10N_DIR "/app_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = file.fileName() + ": " + file.errorString();
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"TS") {
            catalogue.language = xml.attributes().value("language").toString();
        } else if (xml.name() == u"message") {
            id = xml.attributes().value("id").toString();
            catalogue.ids << id;
        } else if (xml.name() == u"source") {
            catalogue.source[id] = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // The attribute is read first: after readElementText the reader stands on the closing
            // tag, which has no attributes.
            if (!xml.attributes().value("type").isEmpty())
                catalogue.unfinished << id;
            // readElementText takes the text up to the closing tag and raises an error on a nested
            // element, so a message with plural forms in child elements would end up in error.
            catalogue.translation[id] = xml.readElementText();
        }
    }
    // atEnd is also true after an error, so the loop ends the same way for a broken file and a
    // complete one; this check tells them apart.
    if (xml.hasError())
        catalogue.error = file.fileName() + ": " + xml.errorString();
    return catalogue;
}

// The placeholders of a text (%1, %L2, %n), sorted.
QStringList placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(L?[0-9]+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    // Languages may order the parameters differently: "%2 of %1" and "%1 of %2" both give %1, %2.
    // A repeated placeholder is kept, so using one twice in one language alone counts as a
    // difference.
    found.sort();
    return found;
}

// The ids that the application's sources read with qtTrId, qsTrId or QT_TRID_NOOP, and every quoted
// word in them (where a table names a text by its id).
struct SourceIds {
    QSet<QString> read;
    QSet<QString> quoted;
};

// Searches the text of the files by pattern, without parsing them. An id passed to a lookup call
// as a literal lands in both sets; an id held in a table and passed as a variable lands in quoted
// alone.
SourceIds idsInSources() {
    // Removes lines that hold nothing but a comment, so an id in one does not count as used. A //
    // further along the line is left, since it may be part of a string. MultilineOption makes ^
    // and $ match at each line, not just at the ends of the file.
    static const QRegularExpression lineComment(QStringLiteral("^\\s*//.*$"),
                                                QRegularExpression::MultilineOption);
    // The quoted id must follow the opening parenthesis directly; a call whose argument is a
    // variable does not match.
    static const QRegularExpression call(QStringLiteral("\\b(?:qtTrId|qsTrId|QT_TRID_NOOP)\\(\"(\\w+)\""));
    static const QRegularExpression word(QStringLiteral("\"(\\w+)\""));
    SourceIds ids;
    QDirIterator files(QStringLiteral(VOYALO_APP_DIR), {"*.cpp", "*.h", "*.qml", "*.js"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll()).remove(lineComment);
        for (const QRegularExpressionMatch& match : call.globalMatch(text))
            ids.read << match.captured(1);
        for (const QRegularExpressionMatch& match : word.globalMatch(text))
            ids.quoted << match.captured(1);
    }
    return ids;
}

// Fixed texts that read the same in French.
const QSet<QString> sameInBothLanguages = {"destinationsLabel", "imagesFilter", "timePickerMinute",
                                           "dialogOk"};

// The messages with parameters, each through its typed accessor.
using Compose = std::function<QString(const QStringList&)>;
// The key is the message id, and each lambda spreads a list over the accessor's own parameters, so
// that messages with one and with two can be called alike. The caller must pass at least as many
// values as the accessor takes, since the lambdas index the list without a check. A message with
// parameters that has no entry here is looked up as a plain text, its placeholders left in.
const std::map<QString, Compose>& accessors() {
    static const std::map<QString, Compose> accessors = {
        {"memberSince", [](const QStringList& a) { return AppLocalizations::memberSince(a[0]); }},
        {"destinationsLoadError",
         [](const QStringList& a) { return AppLocalizations::destinationsLoadError(a[0]); }},
        {"itinerariesErrorMessage",
         [](const QStringList& a) { return AppLocalizations::itinerariesErrorMessage(a[0]); }},
        {"recommendationsErrorMessage",
         [](const QStringList& a) { return AppLocalizations::recommendationsErrorMessage(a[0]); }},
        {"itineraryStartTime",
         [](const QStringList& a) { return AppLocalizations::itineraryStartTime(a[0]); }},
        {"itineraryAvailableTime",
         [](const QStringList& a) { return AppLocalizations::itineraryAvailableTime(a[0]); }},
        {"itineraryOverrunWarning",
         [](const QStringList& a) { return AppLocalizations::itineraryOverrunWarning(a[0], a[1]); }},
        {"itineraryStopsSummary",
         [](const QStringList& a) { return AppLocalizations::itineraryStopsSummary(a[0], a[1]); }},
        {"signedInAs", [](const QStringList& a) { return AppLocalizations::signedInAs(a[0]); }},
        {"pickImageError", [](const QStringList& a) { return AppLocalizations::pickImageError(a[0]); }},
        {"restoreFailedMessage",
         [](const QStringList& a) { return AppLocalizations::restoreFailedMessage(a[0]); }},
        {"calendarSaveError", [](const QStringList& a) { return AppLocalizations::calendarSaveError(a[0]); }},
        {"bioSaveError", [](const QStringList& a) { return AppLocalizations::bioSaveError(a[0]); }},
        {"serviceTimedOut", [](const QStringList& a) { return AppLocalizations::serviceTimedOut(a[0]); }},
        {"serviceUnreachable",
         [](const QStringList& a) { return AppLocalizations::serviceUnreachable(a[0], a[1]); }},
        {"serviceAnswerTooLarge",
         [](const QStringList& a) { return AppLocalizations::serviceAnswerTooLarge(a[0]); }},
        {"serviceNotTrusted",
         [](const QStringList& a) { return AppLocalizations::serviceNotTrusted(a[0], a[1]); }},
        {"offlineNotice", [](const QStringList& a) { return AppLocalizations::offlineNotice(a[0]); }},
    };
    return accessors;
}

// A message as the application shows it: through its accessor when it takes parameters.
QString render(const QString& key, const QStringList& args) {
    const auto accessor = accessors().find(key);
    if (accessor != accessors().end())
        return accessor->second(args);
    // A text without an accessor ignores args. qPrintable makes a temporary byte array that lives
    // until the end of the statement, long enough for the lookup.
    return qtTrId(qPrintable(key));
}

struct ExactText {
    const char* key;
    QStringList args;
    QString english;
    QString french;
};

// The texts that must read exactly so, in both languages, and that no other test pins: the screens'
// fixed texts that their own tests do not compare, and the messages with parameters.
const QList<ExactText>& pinnedTexts() {
    // Built at the first call and kept until the program ends, so the tests may hold references
    // into it.
    static const QList<ExactText> texts = {
        {"sessionExpiredTitle", {}, "Your session has expired", "Votre session a expiré"},
        {"sessionExpiredMessage",
         {},
         "Please sign in again to continue.",
         "Veuillez vous reconnecter pour continuer."},
        {"signInAgain", {}, "Sign in again", "Se reconnecter"},
        {"authLoginSubtitle",
         {},
         "Sign in to continue planning and managing your trips.",
         "Connectez-vous pour continuer à planifier et gérer vos voyages."},
        {"authRegisterSubtitle",
         {},
         "Create your account to save itineraries and get recommendations.",
         "Créez votre compte pour enregistrer vos itinéraires et recevoir des recommandations."},
        {"authTagline",
         {},
         "Plan faster. Travel smarter.",
         "Planifiez plus vite. Voyagez plus intelligemment."},
        {"authTaglineBody",
         {},
         "Search destinations, create itineraries, and keep your account synced across mobile, web, and "
         "Windows.",
         "Recherchez des destinations, créez des itinéraires et gardez votre compte synchronisé sur mobile, "
         "web et Windows."},
        {"featureMobile", {}, "Mobile ready", "Compatible mobile"},
        {"featureWeb", {}, "Web ready", "Compatible web"},
        {"featureDesktop", {}, "Desktop ready", "Compatible bureau"},
        {"usernameHelper",
         {},
         "This is your account login name",
         "C'est l'identifiant de connexion de votre compte"},
        {"usernameRequired", {}, "Username is required", "Le nom d'utilisateur est requis"},
        {"emailLabel", {}, "Email", "E-mail"},
        {"emailHelper",
         {},
         "We use this for account contact and profile info",
         "Utilisé pour vous contacter et compléter votre profil"},
        {"emailInvalid", {}, "Enter a valid email address", "Saisissez une adresse e-mail valide"},
        {"passwordRequired", {}, "Password is required", "Le mot de passe est requis"},
        {"confirmPasswordRequired",
         {},
         "Please confirm your password",
         "Veuillez confirmer votre mot de passe"},
        {"passwordsDoNotMatch", {}, "Passwords do not match", "Les mots de passe ne correspondent pas"},
        {"hidePassword", {}, "Hide password", "Masquer le mot de passe"},
        {"loginTip",
         {},
         "Tip: use the correct username and password you used in your account creation.",
         "Astuce : utilisez le nom d'utilisateur et le mot de passe saisis lors de la création de votre "
         "compte."},
        {"createAccountButton", {}, "Create account", "Créer un compte"},
        {"switchToLogin", {}, "Already have an account? Login", "Déjà un compte ? Connectez-vous"},
        {"destinationsTitle", {}, "Yaoundé Destinations", "Destinations à Yaoundé"},
        {"destinationsSubtitle",
         {},
         "Search Cameroon's capital for landmarks, culture and nature spots.",
         "Explorez les monuments, la culture et la nature de la capitale du Cameroun."},
        {"destinationsSearchHint",
         {},
         "Search destinations by name or tag",
         "Rechercher une destination par nom ou mot-clé"},
        {"searchButton", {}, "Search", "Rechercher"},
        {"noDestinationsFound", {}, "No destinations found.", "Aucune destination trouvée."},
        {"recommendationsTitle", {}, "Picked for you", "Sélectionné pour vous"},
        {"recommendationsSubtitle",
         {},
         "A quick shortlist of Yaoundé spots worth adding to your itinerary.",
         "Une courte liste de lieux à Yaoundé à ajouter à votre itinéraire."},
        {"recommendationsEmptyMessage",
         {},
         "Browse destinations and we'll start suggesting spots for you.",
         "Explorez les destinations et nous vous suggérerons des lieux."},
        {"itinerariesEmptyTitle", {}, "No itineraries yet", "Aucun itinéraire pour l'instant"},
        {"itinerariesEmptyMessage",
         {},
         "Pick a few destinations above and create your first plan.",
         "Choisissez quelques destinations ci-dessus pour créer votre premier plan."},
        {"planItineraryTitle", {}, "Plan a new itinerary", "Planifier un nouvel itinéraire"},
        {"itineraryTitleLabel", {}, "Itinerary title", "Titre de l'itinéraire"},
        {"itineraryTitleHint", {}, "My Yaoundé weekend", "Mon week-end à Yaoundé"},
        {"noDestinationsAvailable",
         {},
         "No destinations available yet.",
         "Aucune destination disponible pour l'instant."},
        {"createItineraryButton", {}, "Create Itinerary", "Créer l'itinéraire"},
        {"itineraryValidationMessage",
         {},
         "Add a title and pick at least one destination.",
         "Ajoutez un titre et choisissez au moins une destination."},
        {"itineraryCreated", {}, "Itinerary created.", "Itinéraire créé."},
        {"itineraryPlanTitle", {}, "Your plan", "Votre plan"},
        {"itineraryNoTimedPlan",
         {},
         "No timed plan for this itinerary yet.",
         "Aucun plan chronométré pour cet itinéraire pour l'instant."},
        {"travelTime", {}, "Travel time", "Temps de trajet"},
        {"profileDefaultName", {}, "Traveller", "Voyageur"},
        {"basedInYaounde", {}, "Based in Yaoundé, Cameroon", "Basé à Yaoundé, Cameroun"},
        {"statRegion", {}, "Region", "Région"},
        {"statFeaturedSpots", {}, "Featured spots", "Lieux en vedette"},
        {"bioHint",
         {},
         "Tell fellow travellers a bit about yourself...",
         "Parlez un peu de vous aux autres voyageurs..."},
        {"bioUpdated", {}, "Bio updated.", "Biographie mise à jour."},
        {"unknownUser", {}, "unknown", "inconnu"},
        {"languageLabel", {}, "Language", "Langue"},
        {"languageEnglish", {}, "English", "Anglais"},
        {"imagesFilter", {}, "Images", "Images"},
        {"memberSince", {"Mar 2024"}, "Member since Mar 2024", "Membre depuis Mar 2024"},
        {"destinationsLoadError",
         {"Exception: Server unavailable"},
         "Could not load destinations.\nException: Server unavailable",
         "Impossible de charger les destinations.\nException: Server unavailable"},
        {"itinerariesErrorMessage",
         {"Exception: Server unavailable"},
         "Could not load itineraries.\nException: Server unavailable",
         "Impossible de charger les itinéraires.\nException: Server unavailable"},
        {"recommendationsErrorMessage",
         {"Exception: Server unavailable"},
         "Could not load recommendations.\nException: Server unavailable",
         "Impossible de charger les recommandations.\nException: Server unavailable"},
        {"itineraryStartTime", {"09:00"}, "Start time: 09:00", "Heure de départ : 09:00"},
        {"itineraryAvailableTime", {"4h 30m"}, "Available time: 4h 30m", "Temps disponible : 4h 30m"},
        {"itineraryOverrunWarning",
         {"1h 10m", "20"},
         "This plan needs about 1h 10m more than you have available, so stops get 20 min each at minimum.",
         "Ce plan nécessite environ 1h 10m de plus que le temps disponible ; chaque arrêt dure donc au moins "
         "20 min."},
        {"itineraryStopsSummary", {"3", "2h 40m"}, "3 stops · 2h 40m total", "3 arrêts · 2h 40m au total"},
        {"signedInAs", {"amina"}, "Signed in as amina", "Connecté en tant que amina"},
        {"pickImageError",
         {"Exception: No access"},
         "Could not pick image: Exception: No access",
         "Impossible de sélectionner l'image : Exception: No access"},
    };
    return texts;
}

// Counts the LanguageChange events the application receives.
class LanguageChangeCounter : public QObject {
public:
    // qApp must exist by now; the test main creates it. Qt drops the filter when this object is
    // destroyed, so a counter can be a local variable.
    LanguageChangeCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects too, so the receiver
        // is compared to leave those out.
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        // false lets the event go on to its receiver; the filter just counts.
        return false;
    }
};

} // namespace

class L10nTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, also when a check failed, so no
    // language is carried into the next one. It also runs after tests that installed nothing, so
    // uninstall has to accept that.
    void cleanup() { Translations::uninstall(); }

    // Both files are well formed, hold each id once, and translate every one of them: nothing
    // empty, nothing left unfinished, and the French text is not the English one left in place.
    void catalogueFilesAreComplete_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : languages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void catalogueFilesAreComplete() {
        QFETCH(QString, language);
        const CatalogueFile catalogue = readCatalogue(language);
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        QCOMPARE(catalogue.language, language);
        // Without this, a file with no messages would pass, as the loop below would check nothing.
        QVERIFY(!catalogue.ids.isEmpty());
        QCOMPARE(QSet<QString>(catalogue.ids.begin(), catalogue.ids.end()).size(), catalogue.ids.size());
        QCOMPARE(catalogue.unfinished, QStringList());
        // For the English row this is the same file again, so there the check of the source
        // compares it with its own translation.
        const CatalogueFile english = readCatalogue("en");
        for (const QString& id : catalogue.ids) {
            // An id without a translation element gives an empty text here and fails the next
            // check.
            const QString text = catalogue.translation.value(id);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(id));
            QVERIFY2(text == text.trimmed(), qPrintable(id));
            // The source is the English text: a French file whose sources lag behind translates
            // an English text that is no longer shown.
            QCOMPARE(catalogue.source.value(id), english.translation.value(id));
            // Texts that are rightly equal in both languages must be listed in
            // sameInBothLanguages; "Images" is one, under imagesFilter.
            if (language != "en" && !sameInBothLanguages.contains(id))
                QVERIFY2(text != english.translation.value(id), qPrintable(id + " is not translated"));
        }
    }

    // The same ids in both languages, and each message takes the same parameters in both.
    void languagesHoldTheSameMessages() {
        const CatalogueFile english = readCatalogue("en");
        const CatalogueFile french = readCatalogue("fr");
        QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
        QVERIFY2(french.error.isEmpty(), qPrintable(french.error));
        const QSet<QString> englishIds(english.ids.begin(), english.ids.end());
        const QSet<QString> frenchIds(french.ids.begin(), french.ids.end());
        // A set difference finds what is missing on one side, so both directions are needed.
        QCOMPARE(englishIds - frenchIds, QSet<QString>());
        QCOMPARE(frenchIds - englishIds, QSet<QString>());
        // The ids of one language are enough, since the two sets are known to be equal here.
        for (const QString& id : english.ids)
            QVERIFY2(placeholders(english.translation.value(id)) ==
                         placeholders(french.translation.value(id)),
                     qPrintable(id + ": " + placeholders(english.translation.value(id)).join(' ') + " / " +
                                placeholders(french.translation.value(id)).join(' ')));
    }

    // Every id the sources read is in the catalogue (a misspelt one would show as the bare id), and
    // every id of the catalogue is named somewhere in the sources.
    void catalogueAndSourcesAgree() {
        // English stands for both languages, as languagesHoldTheSameMessages ties the French ids
        // to it.
        const CatalogueFile english = readCatalogue("en");
        QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
        const QSet<QString> catalogue(english.ids.begin(), english.ids.end());
        const SourceIds sources = idsInSources();
        // If the folder were wrong or the pattern matched nothing, the empty set would pass the
        // next comparison.
        QVERIFY(!sources.read.isEmpty());
        // Two different sets are used: an id missing from the catalogue is looked for among the
        // lookup calls, an unused one among all quoted words, because an id named in a table
        // appears in no call.
        QCOMPARE(sources.read - catalogue, QSet<QString>());
        QCOMPARE(catalogue - sources.quoted, QSet<QString>());
    }

    // The catalogues shipped (the .qm files built into the program) serve every text of the .ts
    // files, and each accessor puts its parameters where its text has them.
    void installedCatalogueServesEveryMessage_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : languages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void installedCatalogueServesEveryMessage() {
        QFETCH(QString, language);
        const CatalogueFile catalogue = readCatalogue(language);
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        Translations::install(language);
        for (const QString& id : catalogue.ids) {
            const QString text = catalogue.translation.value(id);
            // qtTrId puts nothing in, so "%1" comes back as it stands in the .ts file and the two
            // texts can be compared directly.
            QCOMPARE(qtTrId(qPrintable(id)), text);
            const auto accessor = accessors().find(id);
            if (accessor == accessors().end())
                continue;
            // Both values go to all accessors; those with one parameter use the first. Neither
            // value contains a %, so the second replace cannot touch what the first put in.
            const QStringList args = {"⟨first⟩", "⟨second⟩"};
            QString expected = text;
            expected.replace("%1", args[0]).replace("%2", args[1]);
            QCOMPARE(accessor->second(args), expected);
        }
    }

    // A row holds the index of a text, and the test fetches the entry itself; the id as row name
    // shows which text differs.
    void textsReadExactly_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < pinnedTexts().size(); ++i)
            QTest::newRow(pinnedTexts()[i].key) << i;
    }

    void textsReadExactly() {
        QFETCH(int, index);
        const ExactText& text = pinnedTexts()[index];
        // Both languages are checked in one run, so the second install also has to replace the
        // first.
        Translations::install("en");
        QCOMPARE(render(text.key, text.args), text.english);
        Translations::install("fr");
        QCOMPARE(render(text.key, text.args), text.french);
    }

    // A parameter that itself holds "%1" or "%2" must come out as written.
    void parametersAreInsertedVerbatim() {
        // Filling in one parameter after another would fail here: "%1 arrêts · %2 au total" with
        // "%2" put in first becomes "%2 arrêts · %2 au total", and "2h" would then replace both.
        // The values have to go in together.
        Translations::install("fr");
        QCOMPARE(AppLocalizations::itineraryStopsSummary("%2", "2h"), QString("%2 arrêts · 2h au total"));
        QCOMPARE(
            AppLocalizations::itineraryOverrunWarning("%2", "20"),
            QString(
                "Ce plan nécessite environ %2 de plus que le temps disponible ; chaque arrêt dure donc au "
                "moins 20 min."));
        QCOMPARE(AppLocalizations::destinationsLoadError("Exception: 100% %1 down"),
                 QString("Impossible de charger les destinations.\nException: 100% %1 down"));
        // The blank at the end comes from the text before its placeholder; the catalogue rule
        // against outer blanks applies to the text with "%1" still in it.
        QCOMPARE(AppLocalizations::signedInAs(""), QString("Connecté en tant que "));
    }

    void resolveLanguage_data() {
        // A text column cannot tell a missing setting from an empty one, so hasStored carries that
        // difference; stored is ignored when it is false.
        QTest::addColumn<bool>("hasStored");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing at all") << false << "" << QStringList() << "en";
        // The system's list is taken in order and the first supported language wins: German is
        // passed over, French is taken.
        QTest::newRow("system German then French") << false << "" << QStringList{"de-DE", "fr-FR"} << "fr";
        QTest::newRow("system Canadian French, underscore") << false << "" << QStringList{"fr_CA"} << "fr";
        QTest::newRow("system Canadian French, hyphen")
            << false << "" << QStringList{"fr-CA", "en-US"} << "fr";
        QTest::newRow("system English before French") << false << "" << QStringList{"en-GB", "fr"} << "en";
        QTest::newRow("system languages all unsupported")
            << false << "" << QStringList{"de-DE", "es", "C"} << "en";
        QTest::newRow("stored en, French system") << true << "en" << QStringList{"fr-FR"} << "en";
        QTest::newRow("stored fr, English system") << true << "fr" << QStringList{"en-US"} << "fr";
        QTest::newRow("stored fr with country") << true << "fr_CA" << QStringList{"en-US"} << "fr";
        // A stored but unsupported language leads to English. The system's list is not asked,
        // although French stands in it.
        QTest::newRow("stored es, French system") << true << "es" << QStringList{"fr-FR"} << "en";
        QTest::newRow("stored deprecated iw") << true << "iw" << QStringList{"fr-FR"} << "en";
        // An empty setting still counts as stored, so the result is English here and would be
        // French without it.
        QTest::newRow("stored empty text") << true << "" << QStringList{"fr-FR"} << "en";
    }

    void resolveLanguage() {
        QFETCH(bool, hasStored);
        QFETCH(QString, stored);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        const std::optional<QString> storedLocale = hasStored ? std::optional(stored) : std::nullopt;
        QCOMPARE(AppLocalizations::resolveLanguage(storedLocale, system), expected);
    }

    void isSupported_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("fr") << "fr" << true;
        QTest::newRow("fr_CA") << "fr_CA" << true;
        QTest::newRow("fr-BE") << "fr-BE" << true;
        // What follows the language part, country or encoding, plays no role.
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << true;
        QTest::newRow("upper case FR") << "FR" << true;
        QTest::newRow("es") << "es" << false;
        QTest::newRow("es_FR") << "es_FR" << false;
        // The whole language part must match, not its first two letters.
        QTest::newRow("fra") << "fra" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("C") << "C" << false;
    }

    void isSupported() {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QCOMPARE(AppLocalizations::isSupported(locale), supported);
    }

    void lookupServesSupportedLanguages() {
        QCOMPARE(AppLocalizations::supportedLanguages(), QStringList({"en", "fr"}));
        QCOMPARE(AppLocalizations::lookupAppLocalizations("fr_CA"), QString("fr"));
        QCOMPARE(AppLocalizations::lookupAppLocalizations("en"), QString("en"));
    }

    void lookupFailsForOtherLanguages_data() {
        // shown is the locale as the message writes it: an underscore joins language and country,
        // and a script between them is dropped, so "zh-Hant-TW" becomes "zh_TW".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("language only") << "es"
                                       << "es";
        QTest::newRow("with country, hyphen") << "es-ES"
                                              << "es_ES";
        QTest::newRow("with script and country") << "zh-Hant-TW"
                                                 << "zh_TW";
    }

    void lookupFailsForOtherLanguages() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        try {
            AppLocalizations::lookupAppLocalizations(locale);
            // Reached if nothing was thrown; QFAIL records the failure and leaves the function. An
            // exception of another type is not caught here.
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failureText(failure),
                     "AppLocalizations.delegate failed to load unsupported locale \"" + shown +
                         "\". The text catalogue was most likely generated without this language.");
        }
    }

    // Dialog buttons and other toolkit texts follow the installed language.
    void toolkitTextsFollowTheLanguage() {
        // These texts come from Qt's own catalogue, where the context and the English text form
        // the key. That is why "Cancel" comes back unchanged once no French entry is found.
        Translations::install("fr");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QString("Enregistrer"));
        Translations::install("en");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }

    void installReplacesThePreviousLanguage() {
        LanguageChangeCounter changes;
        Translations::install("fr");
        QCOMPARE(Translations::current(), QString("fr"));
        // Qt sends the event for each translator that is added or removed, so the exact number
        // would depend on how many install uses.
        QVERIFY(changes.count > 0);
        QCOMPARE(qtTrId("logoutButton"), QString("Déconnexion"));

        // Installing the language already in use must send no event, which would make its
        // receivers refresh their texts for nothing.
        changes.count = 0;
        Translations::install("fr");
        QCOMPARE(changes.count, 0);

        // A failed install keeps the language that was there.
        QVERIFY_THROWS_EXCEPTION(Failure, Translations::install("es"));
        // The name and a text are both checked, because the recorded language and the active
        // catalogue could part.
        QCOMPARE(Translations::current(), QString("fr"));
        QCOMPARE(qtTrId("logoutButton"), QString("Déconnexion"));

        Translations::install("en");
        QCOMPARE(qtTrId("logoutButton"), QString("Logout"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));

        Translations::uninstall();
        QCOMPARE(Translations::current(), QString());
        QCOMPARE(qtTrId("logoutButton"), QString("logoutButton")); // only the key is left
    }
};

// This main creates a QCoreApplication, which the translators and qApp need, and does not need a
// display.
QTEST_GUILESS_MAIN(L10nTest)
#include "l10n_test.moc"
