#include "app.h"

#include "app_engine.h"
#include "l10n/app_localizations.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/uncaught_errors.h"

#include <QLocale>
#include <QQmlEngine>

#include <utility>

VoyaloAppState::VoyaloAppState(QObject* parent)
    : QObject(parent)
    , m_controller(new SessionController(this)) {
    connect(m_controller, &SessionController::changed, this, &VoyaloAppState::onControllerChanged);
    applyLanguage();
}

VoyaloAppState::~VoyaloAppState() {
    m_controller->dispose();
}

VoyaloAppState::Home VoyaloAppState::_buildHome(const SessionController& controller) {
    if (!controller.isInitialized())
        return Home::Loading;
    return controller.isAuthenticated() ? Home::Dashboard : Home::SignIn;
}

void VoyaloAppState::startBehindFirstFrame(QQuickWindow* window) {
    if (m_started || m_window)
        return;
    m_window = window;
    if (!window) {
        start();
        return;
    }
    afterNextSync(window, [this, window] {
        m_warmingRenderer = true;
        Q_EMIT warmingRendererChanged();
        afterNextSync(window, [this] { start(); });
    });
}

void VoyaloAppState::afterNextSync(QQuickWindow* window, std::function<void()> then) {
    // afterSynchronizing comes from the render thread, while this thread waits for the scene to be
    // copied; the queued hop runs `then` on this thread once it is free again, while the render
    // thread draws the frame.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [connection, then = std::move(then)] {
            QObject::disconnect(*connection);
            then();
        },
        Qt::QueuedConnection);
    // A window that already shows would otherwise wait for something else to ask for a frame.
    window->update();
}

void VoyaloAppState::start() {
    if (m_started)
        return;
    m_started = true;
    startupTrace("restore-start");
    if (std::exchange(m_warmingRenderer, false))
        Q_EMIT warmingRendererChanged();
    Q_EMIT startedChanged();
    launch(restore());
}

void VoyaloAppState::retryRestore() {
    if (m_home != Home::RestoreFailed)
        return;
    m_restoreError.clear();
    m_home = Home::Loading;
    Q_EMIT homeChanged();
    launch(restore());
}

QCoro::Task<> VoyaloAppState::restore() {
    try {
        co_await m_controller->initialize();
    } catch (...) {
        // The failure is still reported as uncaught, and the traveller gets a way out of the
        // loading view instead of waiting forever.
        const auto failure = std::current_exception();
        UncaughtErrors::report(failure);
        m_restoreError = failureText(failure);
        m_home = Home::RestoreFailed;
        Q_EMIT homeChanged();
    }
}

void VoyaloAppState::onControllerChanged() {
    applyLanguage();
    const Home home = _buildHome(*m_controller);
    if (home != m_home) {
        const bool leavesLoading = m_home == Home::Loading;
        if (leavesLoading)
            startupTrace("home-chosen");
        m_home = home;
        Q_EMIT homeChanged();
        // The root view has built the new home by now; its first frame is the one traced.
        if (leavesLoading && home != Home::RestoreFailed && startupTraceEnabled()) {
            startupTrace("home-built");
            startupTraceNextFrame(m_window, "home");
        }
    }
}

void VoyaloAppState::applyLanguage() {
    const QString language =
        AppLocalizations::resolveLanguage(m_controller->locale(), QLocale::system().uiLanguages());
    if (language == m_language)
        return;
    m_language = language;
    Translations::install(language);
    QLocale::setDefault(QLocale(language));
    if (QQmlEngine* engine = qmlEngine(this))
        engine->retranslate();
    Q_EMIT languageChanged();
}
