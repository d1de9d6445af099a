/*
 * Setting the controller and finishing QML construction both lead to startOnce(), and whichever
 * comes last triggers start().
 */
#include "page_state.h"

PageState::PageState(QObject* parent)
    : QObject(parent) {}

void PageState::setController(SessionController* controller) {
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
    if (!m_building)
        startOnce();
}

void PageState::classBegin() {
    m_building = true;
}

void PageState::componentComplete() {
    m_building = false;
    startOnce();
}

void PageState::startOnce() {
    if (m_started || !m_controller)
        return;
    // Set before start(), so a call arriving from inside it returns early.
    m_started = true;
    start();
}
