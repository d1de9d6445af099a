<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <!-- Shared cards -->
    <message id="sessionExpiredTitle">
        <source>Your session has expired</source>
        <translation>Votre session a expiré</translation>
    </message>
    <message id="sessionExpiredMessage">
        <source>Please sign in again to continue.</source>
        <translation>Veuillez vous reconnecter pour continuer.</translation>
    </message>
    <message id="signInAgain">
        <source>Sign in again</source>
        <translation>Se reconnecter</translation>
    </message>
    <!-- Sign-in and registration -->
    <message id="authLoginTitle">
        <source>Log In</source>
        <translation>Connexion</translation>
    </message>
    <message id="authRegisterTitle">
        <source>Register</source>
        <translation>Inscription</translation>
    </message>
    <message id="authLoginSubtitle">
        <source>Sign in to continue planning and managing your trips.</source>
        <translation>Connectez-vous pour continuer à planifier et gérer vos voyages.</translation>
    </message>
    <message id="authRegisterSubtitle">
        <source>Create your account to save itineraries and get recommendations.</source>
        <translation>Créez votre compte pour enregistrer vos itinéraires et recevoir des recommandations.</translation>
    </message>
    <message id="emailLabel">
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message id="emailHelper">
        <source>We use this for account contact and profile info</source>
        <translation>Utilisé pour vous contacter et compléter votre profil</translation>
    </message>
    <message id="usernameLabel">
        <source>Username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message id="usernameHelper">
        <source>This is your account login name</source>
        <translation>C'est l'identifiant de connexion de votre compte</translation>
    </message>
    <message id="passwordLabel">
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message id="confirmPasswordLabel">
        <source>Confirm password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message id="showPassword">
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message id="hidePassword">
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message id="loginTip">
        <source>Tip: use the correct username and password you used in your account creation.</source>
        <translation>Astuce : utilisez le nom d'utilisateur et le mot de passe saisis lors de la création de votre compte.</translation>
    </message>
    <message id="loginButton">
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message id="createAccountButton">
        <source>Create account</source>
        <translation>Créer un compte</translation>
    </message>
    <message id="switchToRegister">
        <source>No account? Register</source>
        <translation>Pas de compte ? Inscrivez-vous</translation>
    </message>
    <message id="switchToLogin">
        <source>Already have an account? Login</source>
        <translation>Déjà un compte ? Connectez-vous</translation>
    </message>
    <message id="emailRequired">
        <source>Email is required</source>
        <translation>L'e-mail est requis</translation>
    </message>
    <message id="emailInvalid">
        <source>Enter a valid email address</source>
        <translation>Saisissez une adresse e-mail valide</translation>
    </message>
    <message id="usernameRequired">
        <source>Username is required</source>
        <translation>Le nom d'utilisateur est requis</translation>
    </message>
    <message id="passwordRequired">
        <source>Password is required</source>
        <translation>Le mot de passe est requis</translation>
    </message>
    <message id="confirmPasswordRequired">
        <source>Please confirm your password</source>
        <translation>Veuillez confirmer votre mot de passe</translation>
    </message>
    <message id="passwordsDoNotMatch">
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message id="authTagline">
        <source>Plan faster. Travel smarter.</source>
        <translation>Planifiez plus vite. Voyagez plus intelligemment.</translation>
    </message>
    <message id="authTaglineBody">
        <source>Search destinations, create itineraries, and keep your account synced across mobile, web, and Windows.</source>
        <translation>Recherchez des destinations, créez des itinéraires et gardez votre compte synchronisé sur mobile, web et Windows.</translation>
    </message>
    <message id="featureMobile">
        <source>Mobile ready</source>
        <translation>Compatible mobile</translation>
    </message>
    <message id="featureWeb">
        <source>Web ready</source>
        <translation>Compatible web</translation>
    </message>
    <message id="featureDesktop">
        <source>Desktop ready</source>
        <translation>Compatible bureau</translation>
    </message>
    <!-- Navigation shell -->
    <message id="destinationsLabel">
        <source>Destinations</source>
        <translation>Destinations</translation>
    </message>
    <message id="recommendationsLabel">
        <source>Recommendations</source>
        <translation>Recommandations</translation>
    </message>
    <message id="itinerariesLabel">
        <source>Itineraries</source>
        <translation>Itinéraires</translation>
    </message>
    <message id="profileLabel">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <!-- Destination search -->
    <message id="destinationsLoadError">
        <source>Could not load destinations.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Impossible de charger les destinations.
%1</translation>
    </message>
    <message id="destinationsTitle">
        <source>Yaoundé Destinations</source>
        <translation>Destinations à Yaoundé</translation>
    </message>
    <message id="destinationsSubtitle">
        <source>Search Cameroon's capital for landmarks, culture and nature spots.</source>
        <translation>Explorez les monuments, la culture et la nature de la capitale du Cameroun.</translation>
    </message>
    <message id="destinationsSearchHint">
        <source>Search destinations by name or tag</source>
        <translation>Rechercher une destination par nom ou mot-clé</translation>
    </message>
    <message id="searchButton">
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message id="noDestinationsFound">
        <source>No destinations found.</source>
        <translation>Aucune destination trouvée.</translation>
    </message>
    <!-- Recommendations -->
    <message id="recommendationsErrorMessage">
        <source>Could not load recommendations.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Impossible de charger les recommandations.
%1</translation>
    </message>
    <message id="recommendationsTitle">
        <source>Picked for you</source>
        <translation>Sélectionné pour vous</translation>
    </message>
    <message id="recommendationsSubtitle">
        <source>A quick shortlist of Yaoundé spots worth adding to your itinerary.</source>
        <translation>Une courte liste de lieux à Yaoundé à ajouter à votre itinéraire.</translation>
    </message>
    <message id="recommendationsEmptyTitle">
        <source>No recommendations yet</source>
        <translation>Aucune recommandation pour l'instant</translation>
    </message>
    <message id="recommendationsEmptyMessage">
        <source>Browse destinations and we'll start suggesting spots for you.</source>
        <translation>Explorez les destinations et nous vous suggérerons des lieux.</translation>
    </message>
    <!-- Itinerary list -->
    <message id="itinerariesErrorMessage">
        <source>Could not load itineraries.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Impossible de charger les itinéraires.
%1</translation>
    </message>
    <message id="itinerariesTitle">
        <source>Your itineraries</source>
        <translation>Vos itinéraires</translation>
    </message>
    <message id="itinerariesEmptyTitle">
        <source>No itineraries yet</source>
        <translation>Aucun itinéraire pour l'instant</translation>
    </message>
    <message id="itinerariesEmptyMessage">
        <source>Pick a few destinations above and create your first plan.</source>
        <translation>Choisissez quelques destinations ci-dessus pour créer votre premier plan.</translation>
    </message>
    <!-- Itinerary planning form -->
    <message id="itineraryStartTime">
        <source>Start time: %1</source>
        <extracomment>%1: the start time of day, already formatted.</extracomment>
        <translation>Heure de départ : %1</translation>
    </message>
    <message id="itineraryAvailableTime">
        <source>Available time: %1</source>
        <extracomment>%1: the time available, as a duration text (4h, 1h 30m).</extracomment>
        <translation>Temps disponible : %1</translation>
    </message>
    <message id="itineraryOverrunWarning">
        <source>This plan needs about %1 more than you have available, so stops get %2 min each at minimum.</source>
        <extracomment>%1: the excess duration, as a duration text; %2: the minimum minutes per stop, in decimal digits.</extracomment>
        <translation>Ce plan nécessite environ %1 de plus que le temps disponible ; chaque arrêt dure donc au moins %2 min.</translation>
    </message>
    <message id="planItineraryTitle">
        <source>Plan a new itinerary</source>
        <translation>Planifier un nouvel itinéraire</translation>
    </message>
    <message id="itineraryTitleLabel">
        <source>Itinerary title</source>
        <translation>Titre de l'itinéraire</translation>
    </message>
    <message id="itineraryTitleHint">
        <source>My Yaoundé weekend</source>
        <translation>Mon week-end à Yaoundé</translation>
    </message>
    <message id="noDestinationsAvailable">
        <source>No destinations available yet.</source>
        <translation>Aucune destination disponible pour l'instant.</translation>
    </message>
    <message id="createItineraryButton">
        <source>Create Itinerary</source>
        <translation>Créer l'itinéraire</translation>
    </message>
    <message id="itineraryValidationMessage">
        <source>Add a title and pick at least one destination.</source>
        <translation>Ajoutez un titre et choisissez au moins une destination.</translation>
    </message>
    <message id="itineraryCreated">
        <source>Itinerary created.</source>
        <translation>Itinéraire créé.</translation>
    </message>
    <!-- Itinerary detail -->
    <message id="itineraryStopsSummary">
        <source>%1 stops · %2 total</source>
        <extracomment>%1: the number of stops, in decimal digits; %2: the total duration, as a duration text.</extracomment>
        <translation>%1 arrêts · %2 au total</translation>
    </message>
    <message id="itineraryPlanTitle">
        <source>Your plan</source>
        <translation>Votre plan</translation>
    </message>
    <message id="itineraryNoTimedPlan">
        <source>No timed plan for this itinerary yet.</source>
        <translation>Aucun plan chronométré pour cet itinéraire pour l'instant.</translation>
    </message>
    <message id="travelTime">
        <source>Travel time</source>
        <translation>Temps de trajet</translation>
    </message>
    <!-- Profile -->
    <message id="memberSince">
        <source>Member since %1</source>
        <extracomment>%1: the member-since date, already formatted.</extracomment>
        <translation>Membre depuis %1</translation>
    </message>
    <message id="signedInAs">
        <source>Signed in as %1</source>
        <extracomment>%1: the user name, or the text of unknownUser.</extracomment>
        <translation>Connecté en tant que %1</translation>
    </message>
    <message id="pickImageError">
        <source>Could not pick image: %1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Impossible de sélectionner l'image : %1</translation>
    </message>
    <message id="profileDefaultName">
        <source>Traveller</source>
        <translation>Voyageur</translation>
    </message>
    <message id="memberSinceThisDevice">
        <source>Member since this device</source>
        <translation>Membre depuis cet appareil</translation>
    </message>
    <message id="basedInYaounde">
        <source>Based in Yaoundé, Cameroon</source>
        <translation>Basé à Yaoundé, Cameroun</translation>
    </message>
    <message id="statRegion">
        <source>Region</source>
        <translation>Région</translation>
    </message>
    <message id="statFeaturedSpots">
        <source>Featured spots</source>
        <translation>Lieux en vedette</translation>
    </message>
    <message id="aboutMe">
        <source>About me</source>
        <translation>À propos de moi</translation>
    </message>
    <message id="bioHint">
        <source>Tell fellow travellers a bit about yourself...</source>
        <translation>Parlez un peu de vous aux autres voyageurs...</translation>
    </message>
    <message id="saveButton">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="bioUpdated">
        <source>Bio updated.</source>
        <translation>Biographie mise à jour.</translation>
    </message>
    <message id="languageLabel">
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message id="languageEnglish">
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message id="languageFrench">
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message id="unknownUser">
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message id="logoutButton">
        <source>Logout</source>
        <translation>Déconnexion</translation>
    </message>
    <!-- The application shell: start-up -->
    <message id="loading">
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
    <message id="restoreFailedMessage">
        <extracomment>%1: the text form of the failure</extracomment>
        <source>Could not restore your session.
%1</source>
        <translation>Impossible de restaurer votre session.
%1</translation>
    </message>
    <message id="retryButton">
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <!-- Requests that got no answer from the service -->
    <message id="serviceTimedOut">
        <extracomment>%1: the service's address, such as https://travel.example.cm</extracomment>
        <source>The service at %1 did not answer in time.</source>
        <translation>Le service à l'adresse %1 n'a pas répondu à temps.</translation>
    </message>
    <message id="serviceUnreachable">
        <extracomment>%1: the service's address; %2: the cause, in the toolkit's own words</extracomment>
        <source>Could not reach the service at %1: %2</source>
        <translation>Impossible de joindre le service à l'adresse %1 : %2</translation>
    </message>
    <message id="serviceAnswerTooLarge">
        <extracomment>%1: the service's address</extracomment>
        <source>The service at %1 sent an answer too large to read.</source>
        <translation>Le service à l'adresse %1 a envoyé une réponse trop volumineuse pour être lue.</translation>
    </message>
    <message id="answerNestedTooDeep">
        <extracomment>%1: the deepest nesting that is read</extracomment>
        <source>The answer nests values more than %1 levels deep and cannot be read.</source>
        <translation>La réponse imbrique des valeurs sur plus de %1 niveaux et ne peut pas être lue.</translation>
    </message>
    <!-- A service whose certificate could not be trusted -->
    <message id="serviceNotTrusted">
        <extracomment>%1: the service's address; %2: why its certificate is not trusted (one of the certificate texts)</extracomment>
        <source>Could not connect safely to the service at %1: %2</source>
        <translation>Impossible de se connecter en toute sécurité au service à l'adresse %1 : %2</translation>
    </message>
    <message id="certificateUntrusted">
        <source>its certificate does not come from an authority this computer trusts.</source>
        <translation>son certificat ne vient pas d'une autorité à laquelle cet ordinateur fait confiance.</translation>
    </message>
    <message id="certificateExpired">
        <source>its certificate has expired.</source>
        <translation>son certificat a expiré.</translation>
    </message>
    <message id="certificateNotYetValid">
        <source>its certificate is not valid yet.</source>
        <translation>son certificat n'est pas encore valide.</translation>
    </message>
    <message id="certificateOtherAddress">
        <source>its certificate is for another address.</source>
        <translation>son certificat est celui d'une autre adresse.</translation>
    </message>
    <message id="certificateNotVerified">
        <source>its certificate could not be verified.</source>
        <translation>son certificat n'a pas pu être vérifié.</translation>
    </message>
    <!-- Names for assistive technology: the sign-in card and the section list -->
    <message id="signInFormName">
        <source>Sign-in form</source>
        <translation>Formulaire de connexion</translation>
    </message>
    <message id="registerFormName">
        <source>Registration form</source>
        <translation>Formulaire d'inscription</translation>
    </message>
    <message id="sectionsName">
        <source>Sections</source>
        <translation>Rubriques</translation>
    </message>
    <!-- The profile page's picture dialog, and the avatar's name for assistive technology -->
    <message id="avatarDialogTitle">
        <source>Choose a profile picture</source>
        <translation>Choisir une photo de profil</translation>
    </message>
    <message id="imagesFilter">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="changeAvatarName">
        <source>Change profile picture</source>
        <translation>Changer la photo de profil</translation>
    </message>
    <!-- The start time picker -->
    <message id="timePickerTitle">
        <source>Select time</source>
        <translation>Choisir l'heure</translation>
    </message>
    <message id="timePickerHour">
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message id="timePickerMinute">
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message id="dialogOk">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="dialogCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <!-- Lists read without the network -->
    <message id="offlineNotice">
        <source>Offline — showing what was saved on %1</source>
        <translation>Hors ligne — voici ce qui a été enregistré le %1</translation>
    </message>
    <!-- The itinerary detail page's calendar file -->
    <message id="calendarAction">
        <source>Add to calendar</source>
        <translation>Ajouter au calendrier</translation>
    </message>
    <message id="parentFolderButton">
        <source>Parent folder</source>
        <extracomment>The name screen readers give the file dialog's button that goes up one folder.</extracomment>
        <translation>Dossier parent</translation>
    </message>
    <message id="calendarDialogTitle">
        <source>Save the plan as a calendar file</source>
        <translation>Enregistrer le plan comme fichier de calendrier</translation>
    </message>
    <message id="calendarFilesFilter">
        <source>Calendar files</source>
        <translation>Fichiers de calendrier</translation>
    </message>
    <message id="calendarDefaultFileName">
        <source>Itinerary</source>
        <extracomment>The file name offered when the itinerary's title gives none.</extracomment>
        <translation>Itinéraire</translation>
    </message>
    <message id="calendarNoSchedule">
        <source>This itinerary has no timed plan to add to a calendar.</source>
        <translation>Cet itinéraire n'a pas de plan chronométré à ajouter à un calendrier.</translation>
    </message>
    <message id="calendarSaved">
        <source>Calendar file saved.</source>
        <translation>Fichier de calendrier enregistré.</translation>
    </message>
    <message id="calendarSaveError">
        <source>Could not save the calendar file: %1</source>
        <extracomment>%1: the system's reason, unchanged.</extracomment>
        <translation>Impossible d'enregistrer le fichier de calendrier : %1</translation>
    </message>
    <message id="bioSaveError">
        <source>Could not save your biography: %1</source>
        <extracomment>%1: why the preference file took no write, unchanged.</extracomment>
        <translation>Impossible d'enregistrer votre biographie : %1</translation>
    </message>
</context>
</TS>
