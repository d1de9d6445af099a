#pragma once

class QNetworkAccessManager;

// The one network access manager of the process, shared by every ApiClient so that connections to
// the service are reused. Made on first use on the calling (UI) thread and released with the
// application object. TLS peers are always verified: nothing here relaxes Qt's checks.
QNetworkAccessManager& sharedNetworkAccessManager();
