#include "load_state.h"

#include "services/failure.h"
#include "widgets/is_auth_error.h"

LoadState::LoadState(QObject* parent)
    : QObject(parent) {}

void LoadState::setDistinguishSessionExpired(bool distinguish) {
    if (distinguish == m_distinguishSessionExpired)
        return;
    m_distinguishSessionExpired = distinguish;
    Q_EMIT distinguishSessionExpiredChanged();
}

quint64 LoadState::begin() {
    ++m_generation;
    set(Loading, {});
    return m_generation;
}

bool LoadState::finish(quint64 generation, bool empty) {
    if (!isCurrent(generation))
        return false;
    set(empty ? Empty : Ready, {});
    return true;
}

bool LoadState::fail(quint64 generation, const std::exception_ptr& failure) {
    if (!isCurrent(generation))
        return false;
    const QString text = failureText(failure);
    set(m_distinguishSessionExpired && isAuthError(text) ? SessionExpired : Failed, text);
    return true;
}

void LoadState::set(State state, QString errorText) {
    if (state == m_state && errorText == m_errorText)
        return;
    m_state = state;
    m_errorText = std::move(errorText);
    Q_EMIT stateChanged();
}
