#pragma once

#include "services/session_controller.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The root view's state: owns the one SessionController for the life of the application, starts
// restoring the stored session, and after every change the controller announces decides the home
// screen and the interface language.
class VoyaloAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionController* controller READ controller CONSTANT)
    Q_PROPERTY(Home home READ home NOTIFY homeChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString restoreError READ restoreError NOTIFY homeChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // True between the window's first frame and the start: the root view then has the renderer make
    // its first draw, in a frame of its own that the render thread draws while this thread builds the
    // shell. With software rendering that first draw also sets the renderer up (about 30 ms), which
    // the home's first frame would otherwise wait for.
    Q_PROPERTY(bool warmingRenderer READ warmingRenderer NOTIFY warmingRendererChanged)

public:
    enum class Home { Loading, SignIn, Dashboard, RestoreFailed };
    Q_ENUM(Home)

    explicit VoyaloAppState(QObject* parent = nullptr);
    ~VoyaloAppState() override;

    SessionController* controller() const { return m_controller; }
    Home home() const { return m_home; }
    QString language() const { return m_language; }
    QString restoreError() const { return m_restoreError; }
    // Whether the start has come, behind the window's first frames: from then on the rest of the
    // window is made.
    bool started() const { return m_started; }
    bool warmingRenderer() const { return m_warmingRenderer; }

    // The home for a controller state: loading until the store is read, then the dashboard when a
    // non-empty token is held, else the sign-in screen.
    static Home _buildHome(const SessionController& controller);

    // Reads the stored session again after a failed attempt.
    Q_INVOKABLE void retryRestore();

    // Starts once the window's first frame has taken the loading view from the scene, and a second
    // one the renderer's warm-up (`warmingRenderer`): `started` turns true and the stored session is
    // restored. The first frame is therefore always the loading view. (Qt keeps this thread waiting
    // until a window's first frame is shown, so the start comes right after it.) Without a window it
    // starts at once. Not waited for.
    Q_INVOKABLE void startBehindFirstFrame(QQuickWindow* window);

Q_SIGNALS:
    void homeChanged();
    void startedChanged();
    void warmingRendererChanged();
    void languageChanged();

private:
    void start();
    // Runs `then` on this thread once the window's next frame has taken the scene as it is now.
    void afterNextSync(QQuickWindow* window, std::function<void()> then);
    void onControllerChanged();
    void applyLanguage();
    QCoro::Task<> restore();
    bool m_started = false;
    bool m_warmingRenderer = false;
    QPointer<QQuickWindow> m_window;

    SessionController* m_controller;
    Home m_home = Home::Loading;
    QString m_language;
    QString m_restoreError;
};
