#include "profile_page_state.h"

#include "avatar_picker.h"
#include "l10n/app_localizations.h"
#include "l10n/date_texts.h"
#include "platform/platform.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/picture_reply.h"
#include "services/uncaught_errors.h"

#include <QCoreApplication>
#include "l10n/language_follower.h"
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString placeholder = QStringLiteral("—");

// The language part of "fr", "fr-CA" or "fr_CA".
QString languageCodeOf(const QString& locale) {
    return locale.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
}

QString shownLanguage() {
    const QString current = Translations::current();
    return current.isEmpty() ? QStringLiteral("en") : current;
}

// The first `count` characters of text, never splitting a surrogate pair.
QString leadingCharacters(const QString& text, int count) {
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    return text.left(end);
}

} // namespace

ProfilePageState::ProfilePageState(QObject* parent)
    : PageState(parent)
    , m_itineraryLoad(new LoadState(this))
    , m_avatarFile(new FileChoice(this)) {
    // The count shows no card, so an expired session is just another failure here.
    m_itineraryLoad->setDistinguishSessionExpired(false);
    connect(m_itineraryLoad, &LoadState::stateChanged, this, &ProfilePageState::itineraryCountChanged);
    connect(new LanguageFollower(this), &LanguageFollower::changed, this, &ProfilePageState::textsChanged);
    connect(this, &PageState::controllerChanged, this, &ProfilePageState::followController);
}

void ProfilePageState::followController() {
    disconnect(m_controllerConnection);
    if (m_controller)
        m_controllerConnection =
            connect(m_controller, &SessionController::changed, this, &ProfilePageState::textsChanged);
    Q_EMIT textsChanged();
}

void ProfilePageState::start() {
    // A new visit of the section makes a new state, and with it a new count.
    setBioText(m_controller->bio().value_or(QString()));
    m_itineraryLoad->start(m_controller->itineraries(),
                           [this](const QList<Itinerary>& list) { m_itineraryCount = int(list.size()); });
}

QString ProfilePageState::itineraryCount() const {
    switch (m_itineraryLoad->state()) {
    case LoadState::Ready:
    case LoadState::Empty:
        return QString::number(m_itineraryCount.value_or(0));
    default:
        return placeholder;
    }
}

void ProfilePageState::setBioText(const QString& text) {
    if (text == m_bioText)
        return;
    m_bioText = text;
    Q_EMIT bioTextChanged();
}

QString ProfilePageState::displayName() const {
    const std::optional<QString> name = m_controller ? m_controller->username() : std::nullopt;
    return name ? *name : qtTrId("profileDefaultName");
}

QString ProfilePageState::email() const {
    return m_controller ? m_controller->email().value_or(QString()) : QString();
}

QString ProfilePageState::signedInText() const {
    const std::optional<QString> name = m_controller ? m_controller->username() : std::nullopt;
    return AppLocalizations::signedInAs(name ? *name : qtTrId("unknownUser"));
}

QUrl ProfilePageState::avatarSource() const {
    const QString path = m_controller ? m_controller->avatarPath().value_or(QString()) : QString();
    // Only a regular file: Qt Quick reads pictures on one shared thread, and a FIFO named here would
    // hold it, and every picture after this one, for good.
    // A picture declaring a huge size would take long to decode: it shows the initials instead.
    if (path.isEmpty() || !isRegularFileInside(path) || !CheckedPictureReply::declaresAcceptableSize(path))
        return {};
    return QUrl::fromLocalFile(path);
}

ProfilePageState::Language ProfilePageState::selectedLanguage() const {
    return selectedLanguageFor(m_controller ? m_controller->locale() : std::nullopt, shownLanguage());
}

ProfilePageState::Language ProfilePageState::selectedLanguageFor(const std::optional<QString>& storedLocale,
                                                                 const QString& shownLanguage) {
    const QString code = languageCodeOf(storedLocale ? *storedLocale : shownLanguage);
    return code == QLatin1String("fr") ? French : English;
}

QString ProfilePageState::_initials() const {
    return initialsFor(m_controller ? m_controller->username() : std::nullopt);
}

QString ProfilePageState::initialsFor(const std::optional<QString>& username) {
    const QString name = username.value_or(QString()).trimmed();
    if (name.isEmpty())
        return QStringLiteral("?");
    static const QRegularExpression separators(QStringLiteral("[\\s._-]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = name.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QStringLiteral("?");
    // QString's upper-casing is the locale-independent full mapping: "ß" gives "SS".
    if (pieces.size() == 1)
        return leadingCharacters(pieces.first(), 2).toUpper();
    return (leadingCharacters(pieces.at(0), 1) + leadingCharacters(pieces.at(1), 1)).toUpper();
}

QString ProfilePageState::_formatMemberSince() const {
    return formatMemberSince(m_controller ? m_controller->memberSinceDate() : std::nullopt, shownLanguage());
}

QString ProfilePageState::formatMemberSince(const std::optional<DateTime>& date, const QString& language) {
    if (!date)
        return qtTrId("memberSinceThisDevice");
    // Only the month and year show: format the middle of that month of the value's own calendar in
    // UTC, so that ICU's idea of the local zone plays no part.
    const DateTime::Fields fields = date->fields();
    const auto midMonth = DateTime::fromFields(int(fields.year), fields.month, 15, 12, 0, 0, 0, true);
    std::optional<QString> text;
    if (midMonth)
        text = DateTexts::monthYearUtc(midMonth->microsecondsSinceEpoch() / 1000, language);
    if (!text)
        // Without the locale data the toolkit's own month name still says when.
        text =
            QLocale(language).toString(QDate(int(fields.year), fields.month, 1), QStringLiteral("MMM yyyy"));
    return AppLocalizations::memberSince(*text);
}

QCoro::Task<> ProfilePageState::_saveBio() {
    if (m_savingBio || !m_controller)
        co_return;
    const QPointer<ProfilePageState> self(this);
    const QPointer<SessionController> controller = m_controller;
    setSavingBio(true);
    std::exception_ptr failure;
    try {
        co_await controller->updateBio(m_bioText.trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // A biography that did not reach the disk is said so: the traveller would otherwise take
        // the quiet page for a save.
        Q_EMIT self->message(failure ? AppLocalizations::bioSaveError(failureText(failure))
                                     : qtTrId("bioUpdated"));
        self->setSavingBio(false);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ProfilePageState::_pickAvatar(std::function<QCoro::Task<std::optional<QString>>()> pick) {
    if (m_pickingAvatar || !m_controller)
        co_return;
    const QPointer<ProfilePageState> self(this);
    const QPointer<SessionController> controller = m_controller;
    setPickingAvatar(true);
    std::exception_ptr failure;
    try {
        const std::optional<QString> path = co_await pick();
        // The picture stays where it is: the avatar refers to the chosen file.
        if (path && !path->isEmpty() && controller)
            co_await controller->updateAvatarPath(*path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        Q_EMIT self->message(AppLocalizations::pickImageError(failureText(failure)));
    self->setPickingAvatar(false);
}

void ProfilePageState::saveBio() {
    launch(_saveBio());
}

void ProfilePageState::pickAvatar() {
    // Asked at once, while the page is there.
    launch(_pickAvatar([this] { return m_avatarFile->ask(avatarPickerFolder()); }));
}

void ProfilePageState::selectLanguage(Language language) {
    if (!m_controller || language == selectedLanguage())
        return;
    launch(m_controller->setLocale(language == French ? QStringLiteral("fr") : QStringLiteral("en")));
}

void ProfilePageState::logout() {
    if (m_controller)
        launch(m_controller->logout());
}

void ProfilePageState::setSavingBio(bool saving) {
    if (saving == m_savingBio)
        return;
    m_savingBio = saving;
    Q_EMIT savingBioChanged();
}

void ProfilePageState::setPickingAvatar(bool picking) {
    if (picking == m_pickingAvatar)
        return;
    m_pickingAvatar = picking;
    Q_EMIT pickingAvatarChanged();
}

