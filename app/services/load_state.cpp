/*
 * Numbers each load and accepts an outcome only under the latest number, so answers may arrive in
 * any order. begin() gives the number, finish() or fail() must name it, and all three change the
 * state through one setter that stays silent when nothing differs. The offline notice is built on
 * request, so a language change has to announce it again.
 */
#include "load_state.h"

#include "l10n/app_localizations.h"
#include "l10n/date_texts.h"
#include "l10n/translations.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "core/is_auth_error.h"

#include <QLocale>

LoadState::LoadState(QObject* parent)
    : QObject(parent), m_language(new LanguageFollower(this)) {
    connect(m_language, &LanguageFollower::changed, this, [this] {
        if (offline())
            Q_EMIT offlineNoticeChanged();
    });
}

QString LoadState::offlineNotice() const {
    return offline() ? AppLocalizations::offlineNotice(formatSavedAt(m_savedAt, Translations::current())) : QString();
}

QString LoadState::formatSavedAt(const QDateTime& savedAt, const QString& language) {
    if (auto text = DateTexts::mediumDateShortTime(savedAt, language))
        return *std::move(text);
    // Without the locale data the toolkit's own format still says when.
    return QLocale(language).toString(savedAt.toLocalTime(), QLocale::ShortFormat);
}

void LoadState::setDistinguishSessionExpired(bool distinguish) {
    if (distinguish == m_distinguishSessionExpired)
        return;
    // A failure already shown keeps its state, because fail() reads this flag when the failure
    // arrives.
    m_distinguishSessionExpired = distinguish;
    Q_EMIT distinguishSessionExpiredChanged();
}

quint64 LoadState::begin() {
    // With two loads begun as 1 and 2, an outcome naming 1 is refused.
    ++m_generation;
    set(Loading, {});
    return m_generation;
}

bool LoadState::finish(quint64 generation, bool empty, const QDateTime& savedAt) {
    if (!isCurrent(generation))
        return false;
    set(empty ? Empty : Ready, {}, savedAt);
    return true;
}

bool LoadState::fail(quint64 generation, const std::exception_ptr& failure) {
    if (!isCurrent(generation))
        return false;
    const QString text = failureText(failure);
    set(m_distinguishSessionExpired && isAuthError(failure) ? SessionExpired : Failed, text);
    return true;
}

void LoadState::set(State state, QString errorText, QDateTime savedAt) {
    if (state == m_state && errorText == m_errorText && savedAt == m_savedAt)
        return;
    // Compared before the assignments below make both times equal.
    const bool noticeChanges = savedAt != m_savedAt;
    m_state = state;
    m_errorText = std::move(errorText);
    m_savedAt = std::move(savedAt);
    // Signalled after every field is set, so listeners read a matching state, text and time.
    Q_EMIT stateChanged();
    if (noticeChanges)
        Q_EMIT offlineNoticeChanged();
}
