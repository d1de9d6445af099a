<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <!-- Shared cards -->
    <message id="sessionExpiredTitle">
        <source>Your session has expired</source>
        <translation>Your session has expired</translation>
    </message>
    <message id="sessionExpiredMessage">
        <source>Please sign in again to continue.</source>
        <translation>Please sign in again to continue.</translation>
    </message>
    <message id="signInAgain">
        <source>Sign in again</source>
        <translation>Sign in again</translation>
    </message>
    <!-- Sign-in and registration -->
    <message id="authLoginTitle">
        <source>Log In</source>
        <translation>Log In</translation>
    </message>
    <message id="authRegisterTitle">
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message id="authLoginSubtitle">
        <source>Sign in to continue planning and managing your trips.</source>
        <translation>Sign in to continue planning and managing your trips.</translation>
    </message>
    <message id="authRegisterSubtitle">
        <source>Create your account to save itineraries and get recommendations.</source>
        <translation>Create your account to save itineraries and get recommendations.</translation>
    </message>
    <message id="emailLabel">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="emailHelper">
        <source>We use this for account contact and profile info</source>
        <translation>We use this for account contact and profile info</translation>
    </message>
    <message id="usernameLabel">
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message id="usernameHelper">
        <source>This is your account login name</source>
        <translation>This is your account login name</translation>
    </message>
    <message id="passwordLabel">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="confirmPasswordLabel">
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message id="showPassword">
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message id="hidePassword">
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message id="loginTip">
        <source>Tip: use the correct username and password you used in your account creation.</source>
        <translation>Tip: use the correct username and password you used in your account creation.</translation>
    </message>
    <message id="loginButton">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="createAccountButton">
        <source>Create account</source>
        <translation>Create account</translation>
    </message>
    <message id="switchToRegister">
        <source>No account? Register</source>
        <translation>No account? Register</translation>
    </message>
    <message id="switchToLogin">
        <source>Already have an account? Login</source>
        <translation>Already have an account? Login</translation>
    </message>
    <message id="emailRequired">
        <source>Email is required</source>
        <translation>Email is required</translation>
    </message>
    <message id="emailInvalid">
        <source>Enter a valid email address</source>
        <translation>Enter a valid email address</translation>
    </message>
    <message id="usernameRequired">
        <source>Username is required</source>
        <translation>Username is required</translation>
    </message>
    <message id="passwordRequired">
        <source>Password is required</source>
        <translation>Password is required</translation>
    </message>
    <message id="confirmPasswordRequired">
        <source>Please confirm your password</source>
        <translation>Please confirm your password</translation>
    </message>
    <message id="passwordsDoNotMatch">
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
    <message id="authTagline">
        <source>Plan faster. Travel smarter.</source>
        <translation>Plan faster. Travel smarter.</translation>
    </message>
    <message id="authTaglineBody">
        <source>Search destinations, create itineraries, and keep your account synced across mobile, web, and Windows.</source>
        <translation>Search destinations, create itineraries, and keep your account synced across mobile, web, and Windows.</translation>
    </message>
    <message id="featureMobile">
        <source>Mobile ready</source>
        <translation>Mobile ready</translation>
    </message>
    <message id="featureWeb">
        <source>Web ready</source>
        <translation>Web ready</translation>
    </message>
    <message id="featureDesktop">
        <source>Desktop ready</source>
        <translation>Desktop ready</translation>
    </message>
    <!-- Navigation shell -->
    <message id="destinationsLabel">
        <source>Destinations</source>
        <translation>Destinations</translation>
    </message>
    <message id="recommendationsLabel">
        <source>Recommendations</source>
        <translation>Recommendations</translation>
    </message>
    <message id="itinerariesLabel">
        <source>Itineraries</source>
        <translation>Itineraries</translation>
    </message>
    <message id="profileLabel">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <!-- Destination search -->
    <message id="destinationsLoadError">
        <source>Could not load destinations.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Could not load destinations.
%1</translation>
    </message>
    <message id="destinationsTitle">
        <source>Yaoundé Destinations</source>
        <translation>Yaoundé Destinations</translation>
    </message>
    <message id="destinationsSubtitle">
        <source>Search Cameroon's capital for landmarks, culture and nature spots.</source>
        <translation>Search Cameroon's capital for landmarks, culture and nature spots.</translation>
    </message>
    <message id="destinationsSearchHint">
        <source>Search destinations by name or tag</source>
        <translation>Search destinations by name or tag</translation>
    </message>
    <message id="searchButton">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="noDestinationsFound">
        <source>No destinations found.</source>
        <translation>No destinations found.</translation>
    </message>
    <!-- Recommendations -->
    <message id="recommendationsErrorMessage">
        <source>Could not load recommendations.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Could not load recommendations.
%1</translation>
    </message>
    <message id="recommendationsTitle">
        <source>Picked for you</source>
        <translation>Picked for you</translation>
    </message>
    <message id="recommendationsSubtitle">
        <source>A quick shortlist of Yaoundé spots worth adding to your itinerary.</source>
        <translation>A quick shortlist of Yaoundé spots worth adding to your itinerary.</translation>
    </message>
    <message id="recommendationsEmptyTitle">
        <source>No recommendations yet</source>
        <translation>No recommendations yet</translation>
    </message>
    <message id="recommendationsEmptyMessage">
        <source>Browse destinations and we'll start suggesting spots for you.</source>
        <translation>Browse destinations and we'll start suggesting spots for you.</translation>
    </message>
    <!-- Itinerary list -->
    <message id="itinerariesErrorMessage">
        <source>Could not load itineraries.
%1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Could not load itineraries.
%1</translation>
    </message>
    <message id="itinerariesTitle">
        <source>Your itineraries</source>
        <translation>Your itineraries</translation>
    </message>
    <message id="itinerariesEmptyTitle">
        <source>No itineraries yet</source>
        <translation>No itineraries yet</translation>
    </message>
    <message id="itinerariesEmptyMessage">
        <source>Pick a few destinations above and create your first plan.</source>
        <translation>Pick a few destinations above and create your first plan.</translation>
    </message>
    <!-- Itinerary planning form -->
    <message id="itineraryStartTime">
        <source>Start time: %1</source>
        <extracomment>%1: the start time of day, already formatted.</extracomment>
        <translation>Start time: %1</translation>
    </message>
    <message id="itineraryAvailableTime">
        <source>Available time: %1</source>
        <extracomment>%1: the time available, as a duration text (4h, 1h 30m).</extracomment>
        <translation>Available time: %1</translation>
    </message>
    <message id="itineraryOverrunWarning">
        <source>This plan needs about %1 more than you have available, so stops get %2 min each at minimum.</source>
        <extracomment>%1: the excess duration, as a duration text; %2: the minimum minutes per stop, in decimal digits.</extracomment>
        <translation>This plan needs about %1 more than you have available, so stops get %2 min each at minimum.</translation>
    </message>
    <message id="planItineraryTitle">
        <source>Plan a new itinerary</source>
        <translation>Plan a new itinerary</translation>
    </message>
    <message id="itineraryTitleLabel">
        <source>Itinerary title</source>
        <translation>Itinerary title</translation>
    </message>
    <message id="itineraryTitleHint">
        <source>My Yaoundé weekend</source>
        <translation>My Yaoundé weekend</translation>
    </message>
    <message id="noDestinationsAvailable">
        <source>No destinations available yet.</source>
        <translation>No destinations available yet.</translation>
    </message>
    <message id="createItineraryButton">
        <source>Create Itinerary</source>
        <translation>Create Itinerary</translation>
    </message>
    <message id="itineraryValidationMessage">
        <source>Add a title and pick at least one destination.</source>
        <translation>Add a title and pick at least one destination.</translation>
    </message>
    <message id="itineraryCreated">
        <source>Itinerary created.</source>
        <translation>Itinerary created.</translation>
    </message>
    <!-- Itinerary detail -->
    <message id="itineraryStopsSummary">
        <source>%1 stops · %2 total</source>
        <extracomment>%1: the number of stops, in decimal digits; %2: the total duration, as a duration text.</extracomment>
        <translation>%1 stops · %2 total</translation>
    </message>
    <message id="itineraryPlanTitle">
        <source>Your plan</source>
        <translation>Your plan</translation>
    </message>
    <message id="itineraryNoTimedPlan">
        <source>No timed plan for this itinerary yet.</source>
        <translation>No timed plan for this itinerary yet.</translation>
    </message>
    <message id="travelTime">
        <source>Travel time</source>
        <translation>Travel time</translation>
    </message>
    <!-- Profile -->
    <message id="memberSince">
        <source>Member since %1</source>
        <extracomment>%1: the member-since date, already formatted.</extracomment>
        <translation>Member since %1</translation>
    </message>
    <message id="signedInAs">
        <source>Signed in as %1</source>
        <extracomment>%1: the user name, or the text of unknownUser.</extracomment>
        <translation>Signed in as %1</translation>
    </message>
    <message id="pickImageError">
        <source>Could not pick image: %1</source>
        <extracomment>%1: the text form of the failure, unchanged.</extracomment>
        <translation>Could not pick image: %1</translation>
    </message>
    <message id="profileDefaultName">
        <source>Traveller</source>
        <translation>Traveller</translation>
    </message>
    <message id="memberSinceThisDevice">
        <source>Member since this device</source>
        <translation>Member since this device</translation>
    </message>
    <message id="basedInYaounde">
        <source>Based in Yaoundé, Cameroon</source>
        <translation>Based in Yaoundé, Cameroon</translation>
    </message>
    <message id="statRegion">
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message id="statFeaturedSpots">
        <source>Featured spots</source>
        <translation>Featured spots</translation>
    </message>
    <message id="aboutMe">
        <source>About me</source>
        <translation>About me</translation>
    </message>
    <message id="bioHint">
        <source>Tell fellow travellers a bit about yourself...</source>
        <translation>Tell fellow travellers a bit about yourself...</translation>
    </message>
    <message id="saveButton">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="bioUpdated">
        <source>Bio updated.</source>
        <translation>Bio updated.</translation>
    </message>
    <message id="languageLabel">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="languageEnglish">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="languageFrench">
        <source>French</source>
        <translation>French</translation>
    </message>
    <message id="unknownUser">
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message id="logoutButton">
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <!-- The application shell: start-up -->
    <message id="loading">
        <source>Loading</source>
        <translation>Loading</translation>
    </message>
    <message id="restoreFailedMessage">
        <extracomment>%1: the text form of the failure</extracomment>
        <source>Could not restore your session.
%1</source>
        <translation>Could not restore your session.
%1</translation>
    </message>
    <message id="retryButton">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <!-- Requests that got no answer from the service -->
    <message id="serviceTimedOut">
        <extracomment>%1: the service's address, such as https://travel.example.cm</extracomment>
        <source>The service at %1 did not answer in time.</source>
        <translation>The service at %1 did not answer in time.</translation>
    </message>
    <message id="serviceUnreachable">
        <extracomment>%1: the service's address; %2: the cause, in the toolkit's own words</extracomment>
        <source>Could not reach the service at %1: %2</source>
        <translation>Could not reach the service at %1: %2</translation>
    </message>
    <message id="serviceAnswerTooLarge">
        <extracomment>%1: the service's address</extracomment>
        <source>The service at %1 sent an answer too large to read.</source>
        <translation>The service at %1 sent an answer too large to read.</translation>
    </message>
    <message id="answerNestedTooDeep">
        <extracomment>%1: the deepest nesting that is read</extracomment>
        <source>The answer nests values more than %1 levels deep and cannot be read.</source>
        <translation>The answer nests values more than %1 levels deep and cannot be read.</translation>
    </message>
    <!-- A service whose certificate could not be trusted -->
    <message id="serviceNotTrusted">
        <extracomment>%1: the service's address; %2: why its certificate is not trusted (one of the certificate texts)</extracomment>
        <source>Could not connect safely to the service at %1: %2</source>
        <translation>Could not connect safely to the service at %1: %2</translation>
    </message>
    <message id="certificateUntrusted">
        <source>its certificate does not come from an authority this computer trusts.</source>
        <translation>its certificate does not come from an authority this computer trusts.</translation>
    </message>
    <message id="certificateExpired">
        <source>its certificate has expired.</source>
        <translation>its certificate has expired.</translation>
    </message>
    <message id="certificateNotYetValid">
        <source>its certificate is not valid yet.</source>
        <translation>its certificate is not valid yet.</translation>
    </message>
    <message id="certificateOtherAddress">
        <source>its certificate is for another address.</source>
        <translation>its certificate is for another address.</translation>
    </message>
    <message id="certificateNotVerified">
        <source>its certificate could not be verified.</source>
        <translation>its certificate could not be verified.</translation>
    </message>
    <!-- Names for assistive technology: the sign-in card and the section list -->
    <message id="signInFormName">
        <source>Sign-in form</source>
        <translation>Sign-in form</translation>
    </message>
    <message id="registerFormName">
        <source>Registration form</source>
        <translation>Registration form</translation>
    </message>
    <message id="sectionsName">
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <!-- The profile page's picture dialog, and the avatar's name for assistive technology -->
    <message id="avatarDialogTitle">
        <source>Choose a profile picture</source>
        <translation>Choose a profile picture</translation>
    </message>
    <message id="imagesFilter">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="changeAvatarName">
        <source>Change profile picture</source>
        <translation>Change profile picture</translation>
    </message>
    <!-- The start time picker -->
    <message id="timePickerTitle">
        <source>Select time</source>
        <translation>Select time</translation>
    </message>
    <message id="timePickerHour">
        <source>Hour</source>
        <translation>Hour</translation>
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
        <translation>Cancel</translation>
    </message>
    <!-- Lists read without the network -->
    <message id="offlineNotice">
        <source>Offline — showing what was saved on %1</source>
        <translation>Offline — showing what was saved on %1</translation>
    </message>
    <!-- The itinerary detail page's calendar file -->
    <message id="calendarAction">
        <source>Add to calendar</source>
        <translation>Add to calendar</translation>
    </message>
    <message id="parentFolderButton">
        <source>Parent folder</source>
        <extracomment>The name screen readers give the file dialog's button that goes up one folder.</extracomment>
        <translation>Parent folder</translation>
    </message>
    <message id="calendarDialogTitle">
        <source>Save the plan as a calendar file</source>
        <translation>Save the plan as a calendar file</translation>
    </message>
    <message id="calendarFilesFilter">
        <source>Calendar files</source>
        <translation>Calendar files</translation>
    </message>
    <message id="calendarDefaultFileName">
        <source>Itinerary</source>
        <extracomment>The file name offered when the itinerary's title gives none.</extracomment>
        <translation>Itinerary</translation>
    </message>
    <message id="calendarNoSchedule">
        <source>This itinerary has no timed plan to add to a calendar.</source>
        <translation>This itinerary has no timed plan to add to a calendar.</translation>
    </message>
    <message id="calendarSaved">
        <source>Calendar file saved.</source>
        <translation>Calendar file saved.</translation>
    </message>
    <message id="calendarSaveError">
        <source>Could not save the calendar file: %1</source>
        <extracomment>%1: the system's reason, unchanged.</extracomment>
        <translation>Could not save the calendar file: %1</translation>
    </message>
    <message id="bioSaveError">
        <source>Could not save your biography: %1</source>
        <extracomment>%1: why the preference file took no write, unchanged.</extracomment>
        <translation>Could not save your biography: %1</translation>
    </message>
</context>
</TS>
