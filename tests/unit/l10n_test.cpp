#include "l10n/app_localizations.h"
#include "services/failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <map>

namespace {

struct Message {
    const char* key;
    QStringList args; // sample parameters, for the messages that take them
    QString english;
    QString french;
};

// The whole catalogue as its texts must read, with each row's sample parameters filled in.
const QList<Message>& catalogue() {
    static const QList<Message> messages = {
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
        {"sessionExpiredTitle", {}, "Your session has expired", "Votre session a expiré"},
        {"sessionExpiredMessage",
         {},
         "Please sign in again to continue.",
         "Veuillez vous reconnecter pour continuer."},
        {"signInAgain", {}, "Sign in again", "Se reconnecter"},
        {"loading", {}, "Loading", "Chargement"},
        {"restoreFailedMessage",
         {"Exception: disk full"},
         "Could not restore your session.\nException: disk full",
         "Impossible de restaurer votre session.\nException: disk full"},
        {"retryButton", {}, "Try again", "Réessayer"},
        {"authLoginTitle", {}, "Log In", "Connexion"},
        {"authRegisterTitle", {}, "Register", "Inscription"},
        {"authLoginSubtitle",
         {},
         "Sign in to continue planning and managing your trips.",
         "Connectez-vous pour continuer à planifier et gérer vos voyages."},
        {"authRegisterSubtitle",
         {},
         "Create your account to save itineraries and get recommendations.",
         "Créez votre compte pour enregistrer vos itinéraires et recevoir des recommandations."},
        {"emailLabel", {}, "Email", "E-mail"},
        {"emailHelper",
         {},
         "We use this for account contact and profile info",
         "Utilisé pour vous contacter et compléter votre profil"},
        {"usernameLabel", {}, "Username", "Nom d'utilisateur"},
        {"usernameHelper",
         {},
         "This is your account login name",
         "C'est l'identifiant de connexion de votre compte"},
        {"passwordLabel", {}, "Password", "Mot de passe"},
        {"confirmPasswordLabel", {}, "Confirm password", "Confirmer le mot de passe"},
        {"showPassword", {}, "Show password", "Afficher le mot de passe"},
        {"hidePassword", {}, "Hide password", "Masquer le mot de passe"},
        {"loginTip",
         {},
         "Tip: use the correct username and password you used in your account creation.",
         "Astuce : utilisez le nom d'utilisateur et le mot de passe saisis lors de la création de votre "
         "compte."},
        {"loginButton", {}, "Login", "Connexion"},
        {"createAccountButton", {}, "Create account", "Créer un compte"},
        {"switchToRegister", {}, "No account? Register", "Pas de compte ? Inscrivez-vous"},
        {"switchToLogin", {}, "Already have an account? Login", "Déjà un compte ? Connectez-vous"},
        {"emailRequired", {}, "Email is required", "L'e-mail est requis"},
        {"emailInvalid", {}, "Enter a valid email address", "Saisissez une adresse e-mail valide"},
        {"usernameRequired", {}, "Username is required", "Le nom d'utilisateur est requis"},
        {"passwordRequired", {}, "Password is required", "Le mot de passe est requis"},
        {"confirmPasswordRequired",
         {},
         "Please confirm your password",
         "Veuillez confirmer votre mot de passe"},
        {"passwordsDoNotMatch", {}, "Passwords do not match", "Les mots de passe ne correspondent pas"},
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
        {"destinationsLabel", {}, "Destinations", "Destinations"},
        {"recommendationsLabel", {}, "Recommendations", "Recommandations"},
        {"itinerariesLabel", {}, "Itineraries", "Itinéraires"},
        {"profileLabel", {}, "Profile", "Profil"},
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
        {"recommendationsEmptyTitle", {}, "No recommendations yet", "Aucune recommandation pour l'instant"},
        {"recommendationsEmptyMessage",
         {},
         "Browse destinations and we'll start suggesting spots for you.",
         "Explorez les destinations et nous vous suggérerons des lieux."},
        {"itinerariesTitle", {}, "Your itineraries", "Vos itinéraires"},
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
        {"memberSinceThisDevice", {}, "Member since this device", "Membre depuis cet appareil"},
        {"basedInYaounde", {}, "Based in Yaoundé, Cameroon", "Basé à Yaoundé, Cameroun"},
        {"statRegion", {}, "Region", "Région"},
        {"statFeaturedSpots", {}, "Featured spots", "Lieux en vedette"},
        {"aboutMe", {}, "About me", "À propos de moi"},
        {"bioHint",
         {},
         "Tell fellow travellers a bit about yourself...",
         "Parlez un peu de vous aux autres voyageurs..."},
        {"saveButton", {}, "Save", "Enregistrer"},
        {"bioUpdated", {}, "Bio updated.", "Biographie mise à jour."},
        {"languageLabel", {}, "Language", "Langue"},
        {"languageEnglish", {}, "English", "Anglais"},
        {"languageFrench", {}, "French", "Français"},
        {"unknownUser", {}, "unknown", "inconnu"},
        {"logoutButton", {}, "Logout", "Déconnexion"},
        {"serviceTimedOut",
         {"https://travel.example.cm"},
         "The service at https://travel.example.cm did not answer in time.",
         "Le service à l'adresse https://travel.example.cm n'a pas répondu à temps."},
        {"serviceTimedOutNoAddress",
         {},
         "The service did not answer in time.",
         "Le service n'a pas répondu à temps."},
        {"serviceUnreachable",
         {"https://travel.example.cm", "Host travel.example.cm not found"},
         "Could not reach the service at https://travel.example.cm: Host travel.example.cm not found",
         "Impossible de joindre le service à l'adresse https://travel.example.cm : Host travel.example.cm "
         "not found"},
        {"serviceUnreachableNoDetail",
         {"105"},
         "Could not reach the service (network error 105).",
         "Impossible de joindre le service (erreur réseau 105)."},
        {"serviceAnswerTooLarge",
         {"https://travel.example.cm"},
         "The service at https://travel.example.cm sent an answer too large to read.",
         "Le service à l'adresse https://travel.example.cm a envoyé une réponse trop volumineuse pour être lue."},
        {"serviceAnswerTooLargeNoAddress",
         {},
         "The service sent an answer too large to read.",
         "Le service a envoyé une réponse trop volumineuse pour être lue."},
        {"answerNestedTooDeep",
         {"128"},
         "The answer nests values more than 128 levels deep and cannot be read.",
         "La réponse imbrique des valeurs sur plus de 128 niveaux et ne peut pas être lue."},
        {"serviceNotTrusted",
         {"https://travel.example.cm", "its certificate has expired."},
         "Could not connect safely to the service at https://travel.example.cm: its certificate has expired.",
         "Impossible de se connecter en toute sécurité au service à l'adresse https://travel.example.cm : "
         "its certificate has expired."},
        {"certificateUntrusted",
         {},
         "its certificate does not come from an authority this computer trusts.",
         "son certificat ne vient pas d'une autorité à laquelle cet ordinateur fait confiance."},
        {"certificateExpired", {}, "its certificate has expired.", "son certificat a expiré."},
        {"certificateNotYetValid",
         {},
         "its certificate is not valid yet.",
         "son certificat n'est pas encore valide."},
        {"certificateOtherAddress",
         {},
         "its certificate is for another address.",
         "son certificat est celui d'une autre adresse."},
        {"certificateNotVerified",
         {},
         "its certificate could not be verified.",
         "son certificat n'a pas pu être vérifié."},
        {"signInFormName", {}, "Sign-in form", "Formulaire de connexion"},
        {"registerFormName", {}, "Registration form", "Formulaire d'inscription"},
        {"sectionsName", {}, "Sections", "Rubriques"},
        {"avatarDialogTitle", {}, "Choose a profile picture", "Choisir une photo de profil"},
        {"imagesFilter", {}, "Images", "Images"},
        {"changeAvatarName", {}, "Change profile picture", "Changer la photo de profil"},
        {"timePickerTitle", {}, "Select time", "Choisir l'heure"},
        {"timePickerHour", {}, "Hour", "Heure"},
        {"timePickerMinute", {}, "Minute", "Minute"},
        {"dialogOk", {}, "OK", "OK"},
        {"dialogCancel", {}, "Cancel", "Annuler"},
        {"offlineNotice",
         {"15 Dec 2026, 10:40"},
         "Offline — showing what was saved on 15 Dec 2026, 10:40",
         "Hors ligne — voici ce qui a été enregistré le 15 Dec 2026, 10:40"},
        {"calendarAction", {}, "Add to calendar", "Ajouter au calendrier"},
        {"parentFolderButton", {}, "Parent folder", "Dossier parent"},
        {"calendarDialogTitle",
         {},
         "Save the plan as a calendar file",
         "Enregistrer le plan comme fichier de calendrier"},
        {"calendarFilesFilter", {}, "Calendar files", "Fichiers de calendrier"},
        {"calendarDefaultFileName", {}, "Itinerary", "Itinéraire"},
        {"calendarNoSchedule",
         {},
         "This itinerary has no timed plan to add to a calendar.",
         "Cet itinéraire n'a pas de plan chronométré à ajouter à un calendrier."},
        {"calendarSaved", {}, "Calendar file saved.", "Fichier de calendrier enregistré."},
        {"bioSaveError",
         {"The preference file /home/a/prefs.ini cannot be written."},
         "Could not save your biography: The preference file /home/a/prefs.ini cannot be written.",
         "Impossible d'enregistrer votre biographie : The preference file /home/a/prefs.ini cannot be written."},
        {"calendarSaveError",
         {"No space left on device"},
         "Could not save the calendar file: No space left on device",
         "Impossible d'enregistrer le fichier de calendrier : No space left on device"},
    };
    return messages;
}

// Messages with parameters go through their typed accessor; the others are read by key.
QString render(const Message& message) {
    using Compose = std::function<QString(const QStringList&)>;
    static const std::map<QByteArray, Compose> accessors = {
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
        {"serviceUnreachableNoDetail",
         [](const QStringList& a) { return AppLocalizations::serviceUnreachableNoDetail(a[0]); }},
        {"serviceAnswerTooLarge",
         [](const QStringList& a) { return AppLocalizations::serviceAnswerTooLarge(a[0]); }},
        {"serviceNotTrusted",
         [](const QStringList& a) { return AppLocalizations::serviceNotTrusted(a[0], a[1]); }},
        {"offlineNotice", [](const QStringList& a) { return AppLocalizations::offlineNotice(a[0]); }},
        // Made by the JSON reader itself, below the facade.
        {"answerNestedTooDeep", [](const QStringList& a) { return qtTrId("answerNestedTooDeep").arg(a[0]); }},
    };
    const auto accessor = accessors.find(message.key);
    if (accessor != accessors.end())
        return accessor->second(message.args);
    if (!message.args.isEmpty())
        return QStringLiteral("(no accessor for %1)").arg(message.key);
    return qtTrId(message.key);
}

// Counts the LanguageChange events the application receives.
class LanguageChangeCounter : public QObject {
public:
    LanguageChangeCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

} // namespace

class L10nTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Translations::uninstall(); }

    void everyMessageInBothLanguages_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < catalogue().size(); ++i)
            QTest::newRow(catalogue()[i].key) << i;
    }

    void everyMessageInBothLanguages() {
        QFETCH(int, index);
        const Message& message = catalogue()[index];

        Translations::install("en");
        QCOMPARE(render(message), message.english);
        Translations::install("fr");
        QCOMPARE(render(message), message.french);
    }

    void catalogueFilesHoldExactlyTheCatalogue_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }

    void catalogueFilesHoldExactlyTheCatalogue() {
        QFETCH(QString, language);
        QFile file(QStringLiteral(VOYALO_L10N_DIR "/app_%1.ts").arg(language));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));

        QXmlStreamReader xml(&file);
        QStringList ids;
        int translations = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"TS") {
                QCOMPARE(xml.attributes().value("language").toString(), language);
            } else if (xml.name() == u"message") {
                ids << xml.attributes().value("id").toString();
            } else if (xml.name() == u"translation") {
                // An unfinished or vanished translation would not be shipped.
                QCOMPARE(xml.attributes().value("type").toString(), QString());
                ++translations;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        QSet<QString> expected;
        for (const Message& message : catalogue())
            expected << QString::fromLatin1(message.key);
        const QSet<QString> distinct(ids.begin(), ids.end());
        QCOMPARE(ids.size(), distinct.size()); // no key twice
        QCOMPARE(translations, ids.size());
        // The 81 messages of the screens, the start-up view's three (loading, restore failed, retry)
        // the six sentences for requests that got no usable answer, three names read only by
        // assistive technology (the sign-in card in each mode, the section list), the profile
        // picture's dialog title, its filter name and the avatar's name, the time picker's five,
        // the notice of lists read without the network, the calendar file's seven, and the sentence
        // for a service whose certificate is refused with its five causes, the answer nested too deep,
        // and the file dialog's parent-folder button.
        QCOMPARE(distinct.size(), 118);
        QCOMPARE(distinct - expected, QSet<QString>());
        QCOMPARE(expected - distinct, QSet<QString>());
    }

    // A parameter that itself holds "%1" or "%2" must come out as written.
    void parametersAreInsertedVerbatim() {
        Translations::install("fr");
        QCOMPARE(AppLocalizations::itineraryStopsSummary("%2", "2h"), QString("%2 arrêts · 2h au total"));
        QCOMPARE(
            AppLocalizations::itineraryOverrunWarning("%2", "20"),
            QString(
                "Ce plan nécessite environ %2 de plus que le temps disponible ; chaque arrêt dure donc au "
                "moins 20 min."));
        QCOMPARE(AppLocalizations::destinationsLoadError("Exception: 100% %1 down"),
                 QString("Impossible de charger les destinations.\nException: 100% %1 down"));
        QCOMPARE(AppLocalizations::signedInAs(""), QString("Connecté en tant que "));
    }

    void resolveLanguage_data() {
        QTest::addColumn<bool>("hasStored");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing at all") << false << "" << QStringList() << "en";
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
        QTest::newRow("stored es, French system") << true << "es" << QStringList{"fr-FR"} << "en";
        QTest::newRow("stored deprecated iw") << true << "iw" << QStringList{"fr-FR"} << "en";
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
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << true;
        QTest::newRow("upper case FR") << "FR" << true;
        QTest::newRow("es") << "es" << false;
        QTest::newRow("es_FR") << "es_FR" << false;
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
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failure.text(),
                     "AppLocalizations.delegate failed to load unsupported locale \"" + shown +
                         "\". The text catalogue was most likely generated without this language.");
        }
    }

    // Dialog buttons and other toolkit texts follow the installed language.
    void toolkitTextsFollowTheLanguage() {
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
        QVERIFY(changes.count > 0);
        QCOMPARE(qtTrId("logoutButton"), QString("Déconnexion"));

        changes.count = 0;
        Translations::install("fr");
        QCOMPARE(changes.count, 0);

        // A failed install keeps the language that was there.
        QVERIFY_THROWS_EXCEPTION(Failure, Translations::install("es"));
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

QTEST_GUILESS_MAIN(L10nTest)
#include "l10n_test.moc"
