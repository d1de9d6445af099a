#pragma once

#include "core/date_time.h"
#include "screens/page_state.h"
#include "services/load_state.h"
#include "services/session_controller.h"
#include "widgets/file_choice.h"

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The profile page's state: the biography being edited, the one itinerary load behind the count
// tile, the avatar pick and the biography save in progress, and the texts the page derives from
// the session. Everything it changes goes through the session controller. An operation that is
// still running when the page goes away finishes its work on the controller and touches nothing
// of the page.
class ProfilePageState : public PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState* itineraryLoad READ itineraryLoad CONSTANT)
    // The number of itineraries once they have loaded, "—" while loading and after a failure.
    Q_PROPERTY(QString itineraryCount READ itineraryCount NOTIFY itineraryCountChanged)
    // The biography field's text as typed; it starts with the stored biography.
    Q_PROPERTY(QString bioText READ bioText WRITE setBioText NOTIFY bioTextChanged)
    Q_PROPERTY(bool savingBio READ savingBio NOTIFY savingBioChanged)
    Q_PROPERTY(bool pickingAvatar READ pickingAvatar NOTIFY pickingAvatarChanged)
    // The picture file asked for by pickAvatar(), through the page's avatar dialog.
    Q_PROPERTY(FileChoice* avatarFile READ avatarFile CONSTANT)
    Q_PROPERTY(QString displayName READ displayName NOTIFY textsChanged)
    Q_PROPERTY(QString email READ email NOTIFY textsChanged)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY textsChanged)
    Q_PROPERTY(QString initials READ _initials NOTIFY textsChanged)
    Q_PROPERTY(QString memberSinceText READ _formatMemberSince NOTIFY textsChanged)
    Q_PROPERTY(QString signedInText READ signedInText NOTIFY textsChanged)
    // The stored avatar picture as a file address; empty when there is none.
    Q_PROPERTY(QUrl avatarSource READ avatarSource NOTIFY textsChanged)
    Q_PROPERTY(Language selectedLanguage READ selectedLanguage NOTIFY textsChanged)

public:
    enum Language { English, French };
    Q_ENUM(Language)

    explicit ProfilePageState(QObject* parent = nullptr);

    LoadState* itineraryLoad() const { return m_itineraryLoad; }
    QString itineraryCount() const;
    QString bioText() const { return m_bioText; }
    void setBioText(const QString& text);
    bool savingBio() const { return m_savingBio; }
    bool pickingAvatar() const { return m_pickingAvatar; }
    FileChoice* avatarFile() const { return m_avatarFile; }
    QString displayName() const;
    QString email() const;
    bool hasEmail() const { return !email().isEmpty(); }
    QString signedInText() const;
    QUrl avatarSource() const;
    Language selectedLanguage() const;

    // The avatar's text when there is no picture: "?" for no name, else the first two letters of a
    // one-word name or the first letters of its first two words, upper-cased.
    QString _initials() const;
    static QString initialsFor(const std::optional<QString>& username);

    // "Member since Mar 2025", the date in the shown language's abbreviated month and year, or
    // "Member since this device" when no date is held.
    QString _formatMemberSince() const;
    static QString formatMemberSince(const std::optional<DateTime>& date, const QString& language);

    // The segment of the language switch that is selected: the stored language's when one is held,
    // else the shown language's; French only for "fr".
    static Language selectedLanguageFor(const std::optional<QString>& storedLocale,
                                        const QString& shownLanguage);

    // Stores the trimmed biography; the field keeps what was typed. Announces bioUpdated through
    // message() while the page is shown. A failure to store goes on to the caller.
    QCoro::Task<> _saveBio();
    // Asks pick for a picture and stores the path it gives; nothing given changes nothing. A
    // failure becomes the pickImageError message while the page is shown and goes no further.
    QCoro::Task<> _pickAvatar(std::function<QCoro::Task<std::optional<QString>>()> pick);

    // For the view, which does not wait.
    Q_INVOKABLE void saveBio();
    // Asks for a picture through the page's image dialog (avatarFile), in the picture library.
    Q_INVOKABLE void pickAvatar();
    // Stores the other language; the selected one again does nothing.
    Q_INVOKABLE void selectLanguage(ProfilePageState::Language language);
    Q_INVOKABLE void logout();

Q_SIGNALS:
    void itineraryCountChanged();
    void bioTextChanged();
    void savingBioChanged();
    void pickingAvatarChanged();
    // The session or the language changed.
    void textsChanged();
    // A transient message for the window.
    void message(const QString& text);

private:
    void start() override;
    // The texts follow the session's changes.
    void followController();
    void setSavingBio(bool saving);
    void setPickingAvatar(bool picking);

    QMetaObject::Connection m_controllerConnection;
    LoadState* m_itineraryLoad;
    FileChoice* m_avatarFile;
    std::optional<int> m_itineraryCount;
    QString m_bioText;
    bool m_savingBio = false;
    bool m_pickingAvatar = false;
};
