#pragma once

#include "l10n/language_follower.h"
#include "services/loaded.h"
#include "services/uncaught_errors.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

// The state of one asynchronous load that a page shows: loading, then the session-expired card,
// the error card, the empty card or the content. Only the latest load counts: starting a load
// makes the outcome of every earlier one void, whenever it arrives. The object belongs to the page
// state it serves, so once the page is gone the outcome of its load changes nothing.
//
//     m_load = new LoadState(this);
//     m_load->start(m_controller->recommendations(),
//                   [this](const QList<Destination>& list) { m_model->setDestinations(list); });
//
// The apply step runs only for the latest load while this object lives, and before the state
// turns Ready or Empty, so a view that follows the state finds its model already filled.
class LoadState : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    // The failure's full text form; empty unless the state is Failed or SessionExpired.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Whether a failure of authentication shows as SessionExpired rather than Failed.
    // When the content shown is an answer saved earlier, because the service could not be
    // reached: the time it was saved. Invalid for a live answer and in every other state.
    Q_PROPERTY(QDateTime savedAt READ savedAt NOTIFY stateChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY stateChanged)
    // "Offline — showing what was saved on …", in the current language; empty when not offline.
    Q_PROPERTY(QString offlineNotice READ offlineNotice NOTIFY offlineNoticeChanged)
    Q_PROPERTY(bool distinguishSessionExpired READ distinguishSessionExpired WRITE
                   setDistinguishSessionExpired NOTIFY distinguishSessionExpiredChanged)

public:
    enum State { Loading, SessionExpired, Failed, Empty, Ready };
    Q_ENUM(State)

    explicit LoadState(QObject* parent = nullptr);

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QDateTime savedAt() const { return m_savedAt; }
    bool offline() const { return m_savedAt.isValid(); }
    QString offlineNotice() const;
    // The saved time as the notice gives it: the language's medium date and its short time, in
    // the local time zone.
    static QString formatSavedAt(const QDateTime& savedAt, const QString& language);
    bool distinguishSessionExpired() const { return m_distinguishSessionExpired; }
    void setDistinguishSessionExpired(bool distinguish);

    // Starts a load: the state turns Loading and every earlier load becomes void. Returns the new
    // load's generation, which its outcome must name.
    quint64 begin();
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // The outcome of a load; ignored, with false, when a later load has begun since.
    bool finish(quint64 generation, bool empty, const QDateTime& savedAt = {});
    bool fail(quint64 generation, const std::exception_ptr& failure);

    // Runs task as the latest load. On success apply(result) runs and the state turns Empty or
    // Ready; for a Loaded<T> result apply is given its value and savedAt is kept. On failure the state turns SessionExpired or Failed. Gives true when the outcome was
    // taken, false when the load was replaced or this object was destroyed meanwhile: then nothing
    // has been touched, not even a failure reported.
    template <typename T, typename Apply> QCoro::Task<bool> run(QCoro::Task<T> task, Apply apply);
    template <typename T> QCoro::Task<bool> run(QCoro::Task<T> task) {
        return run(std::move(task), [](const T&) {});
    }
    // The same without waiting for it.
    template <typename T, typename Apply> void start(QCoro::Task<T> task, Apply apply) {
        launch(discardResult(run(std::move(task), std::move(apply))));
    }

Q_SIGNALS:
    void stateChanged();
    void offlineNoticeChanged();
    void distinguishSessionExpiredChanged();

private:
    void set(State state, QString errorText, QDateTime savedAt = {});
    static QCoro::Task<> discardResult(QCoro::Task<bool> task) { co_await std::move(task); }

    // A list with no elements and a missing list both count as empty.
    template <typename T> static bool isEmptyResult(const T& result) {
        if constexpr (requires { result.savedAt; })
            return isEmptyResult(result.value);
        else if constexpr (requires { result.has_value(); })
            return !result.has_value() || isEmptyResult(*result);
        else if constexpr (requires { result.isEmpty(); })
            return result.isEmpty();
        else
            return false;
    }

    State m_state = Loading;
    QString m_errorText;
    QDateTime m_savedAt;
    LanguageFollower* m_language = nullptr;
    bool m_distinguishSessionExpired = true;
    quint64 m_generation = 0;
};

template <typename T, typename Apply> QCoro::Task<bool> LoadState::run(QCoro::Task<T> task, Apply apply) {
    const QPointer<LoadState> self(this);
    const quint64 generation = begin();
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        failure = std::current_exception();
    }
    // Past the wait, this object and the page that owns it may be gone.
    if (!self || !self->isCurrent(generation))
        co_return false;
    if (failure)
        co_return self->fail(generation, failure);
    QDateTime savedAt;
    if constexpr (requires { result->savedAt; }) {
        apply(std::as_const(result->value));
        savedAt = result->savedAt;
    } else {
        apply(std::as_const(*result));
    }
    // apply may have started another load or let the page go.
    if (!self)
        co_return false;
    co_return self->finish(generation, isEmptyResult(*result), savedAt);
}
