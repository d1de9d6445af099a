/*
 * Runs SessionController against a real preferences file in a temporary directory and checks both
 * what the controller holds and signals and what ends up in the file. A typical test fills the
 * shared PreferenceStore, creates a controller, completes its initialize task through runTask and
 * then calls the operation under test. The store has to be filled first, because initialize is
 * what reads it. The store, clock and time zone are shared by the whole process, so they are set
 * up before a test makes its controller.
 */
#include "services/clock.h"
#include "l10n/failure_texts.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "../fixtures/file_size_limit.h"
#include "../fixtures/run_task.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Entries = QList<std::pair<QString, QString>>;
// Lets Entries serve as a column type in the data tables. The alias is needed as well: written
// out, the comma inside the pair would split the macro's argument in two.
Q_DECLARE_METATYPE(Entries)

namespace {

// Details lie here under the shared keys, not under an account's own keys, so a controller
// restored from this has to move them. The blanks around the biography and the six decimals of the
// date are there to show whether a value is altered on the way.
const Entries fullProfile{{"gt_token", "tok-1"},
                          {"gt_username", "amina"},
                          {"gt_email", "amina@example.cm"},
                          {"gt_avatar_path", "/home/amina/me.png"},
                          {"gt_bio", " Guide à Yaoundé "},
                          {"gt_member_since", "2025-03-01T10:15:00.123456"},
                          {"gt_locale", "fr"}};
// The keys that aren't part of the sign-in itself. The language is among them but belongs to the
// computer, so the sign-out test treats it separately.
const QStringList deviceLocalKeys{"gt_email", "gt_avatar_path", "gt_bio", "gt_member_since", "gt_locale"};

// The result is dereferenced without a check, so the fields must form a real date and time.
DateTime localTime(int year, int month, int day, int hour, int minute, int second, int micros) {
    return *DateTime::fromFields(year, month, day, hour, minute, second, micros, false);
}

} // namespace

class SessionControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the file opened in init. Tests open a second PreferenceStore on it to read what was
    // really written, independently of the shared store.
    QString m_path;

    // Fetched at each use and not kept, because init opens a different file before each test.
    PreferenceStore& store() { return PreferenceStore::shared(); }

    // A controller initialised from a store that holds entries.
    std::unique_ptr<SessionController> restored(const Entries& entries) {
        // The entries are added to what the store already holds. With an empty list the store
        // stays as earlier steps left it, which is how restored({}) imitates the next start of the
        // program.
        if (!entries.isEmpty())
            store().setValues(entries);
        auto controller = std::make_unique<SessionController>();
        runTask(controller->initialize());
        return controller;
    }

private slots:
    void initTestCase() {
        // Local times are compared below, so the zone must not depend on the machine. tzset makes
        // the C library take up the changed variable.
        qputenv("TZ", "Africa/Douala");
        tzset();
    }

    void init() {
        // Qt Test calls init before each data row too, so no row sees another's entries. Replacing
        // the pointer also deletes the previous temporary directory.
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath("voyalo/preferences.ini");
        PreferenceStore::openAt(m_path);
        Clock::setFixedNow(localTime(2026, 12, 15, 9, 30, 0, 250));
    }

    void cleanup() { Clock::setFixedNow(std::nullopt); }

    // Constructing a controller reads nothing from the store; until initialize has run, every
    // value is absent and nobody is signed in.
    void startsEmpty() {
        const SessionController controller;
        QVERIFY(!controller.isInitialized() && !controller.isLoading() && !controller.isAuthenticated());
        QVERIFY(!controller.errorMessage() && !controller.token() && !controller.username() &&
                !controller.email());
        QVERIFY(!controller.avatarPath() && !controller.bio() && !controller.memberSinceDate() &&
                !controller.locale());
    }

    void initializeRestoresTheStore_data() {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<std::optional<QString>>("locale");
        QTest::addColumn<std::optional<DateTime>>("memberSince");
        QTest::newRow("nothing stored") << Entries{} << false << std::optional<QString>()
                                        << std::optional<QString>() << std::optional<DateTime>();
        // An empty token is restored as it stands, present but empty, and doesn't count as being
        // signed in even though a user name is stored.
        QTest::newRow("empty token") << Entries{{"gt_token", ""}, {"gt_username", "amina"}} << false
                                     << std::optional<QString>("") << std::optional<QString>()
                                     << std::optional<DateTime>();
        QTest::newRow("language only") << Entries{{"gt_locale", "fr"}} << false << std::optional<QString>()
                                       << std::optional<QString>("fr") << std::optional<DateTime>();
        // A date that can't be read is dropped without an error, and the rest of the session is
        // still restored.
        QTest::newRow("unparseable date")
            << Entries{{"gt_token", "t"}, {"gt_member_since", "last spring"}} << true
            << std::optional<QString>("t") << std::optional<QString>() << std::optional<DateTime>();
        QTest::newRow("empty date") << Entries{{"gt_member_since", ""}} << false << std::optional<QString>()
                                    << std::optional<QString>() << std::optional<DateTime>();
        QTest::newRow("full profile")
            << fullProfile << true << std::optional<QString>("tok-1") << std::optional<QString>("fr")
            << std::optional<DateTime>(localTime(2025, 3, 1, 10, 15, 0, 123456));
    }
    void initializeRestoresTheStore() {
        QFETCH(Entries, stored);
        QFETCH(bool, authenticated);
        QFETCH(std::optional<QString>, token);
        QFETCH(std::optional<QString>, locale);
        QFETCH(std::optional<DateTime>, memberSince);

        store().setValues(stored);
        SessionController controller;
        // Attached before initialize so that its signal is caught. However many values are
        // restored, one signal announces them together.
        QSignalSpy changed(&controller, &SessionController::changed);
        runTask(controller.initialize());

        QCOMPARE(changed.count(), 1);
        QVERIFY(controller.isInitialized());
        QVERIFY(!controller.isLoading() && !controller.errorMessage());
        QCOMPARE(controller.isAuthenticated(), authenticated);
        QCOMPARE(controller.token(), token);
        QCOMPARE(controller.locale(), locale);
        QCOMPARE(controller.memberSinceDate(), memberSince);
    }

    // Texts come back as stored, untrimmed, and reach QML through the properties.
    void restoredProfileIsVisibleToQml() {
        const auto controller = restored(fullProfile);
        QCOMPARE(controller->username(), std::optional<QString>("amina"));
        QCOMPARE(controller->email(), std::optional<QString>("amina@example.cm"));
        QCOMPARE(controller->avatarPath(), std::optional<QString>("/home/amina/me.png"));
        QCOMPARE(controller->bio(), std::optional<QString>(" Guide à Yaoundé "));

        QCOMPARE(controller->property("isInitialized").toBool(), true);
        QCOMPARE(controller->property("isAuthenticated").toBool(), true);
        QCOMPARE(controller->property("hasErrorMessage").toBool(), false);
        QCOMPARE(controller->property("username").toString(), QString("amina"));
        QCOMPARE(controller->property("bio").toString(), QString(" Guide à Yaoundé "));
        QCOMPARE(controller->property("locale").toString(), QString("fr"));
        // QDateTime keeps milliseconds, so 123456 microseconds arrive in QML as 123. The C++
        // getter keeps all six digits.
        QCOMPARE(controller->property("memberSinceDate").toDateTime(),
                 QDateTime(QDate(2025, 3, 1), QTime(10, 15, 0, 123), Qt::LocalTime));
        // Asking a QObject for a property it doesn't have gives an invalid QVariant, which counts
        // as null.
        QVERIFY(controller->property("token").isNull()); // the token stays out of QML
    }

    // Sign-out takes the account's details out of sight: the next account on this computer sees none of
    // them, and they come back when the same account returns. Details kept before they belonged to an
    // account go to the first one that signs in, and leave the shared keys.
    void detailsBelongToTheirAccount() {
        const auto controller = restored(fullProfile);
        QSignalSpy changed(controller.get(), &SessionController::changed);
        runTask(controller->logout());

        QCOMPARE(changed.count(), 1);
        QVERIFY(!controller->isAuthenticated() && !controller->token() && !controller->username());
        QCOMPARE(store().value("gt_token"), std::nullopt);
        QCOMPARE(store().value("gt_username"), std::nullopt);
        QVERIFY(!controller->email() && !controller->avatarPath() && !controller->bio() &&
                !controller->memberSinceDate());
        QCOMPARE(controller->locale(), std::optional<QString>("fr")); // the computer's language stays
        for (const QString& key : deviceLocalKeys) {
            // The language is skipped because it stays under its shared key. The others must be
            // gone from there and present under the key that profileKey builds for amina.
            if (key == "gt_locale")
                continue;
            QCOMPARE(store().value(key), std::nullopt);
            QVERIFY2(store().value(SessionController::profileKey("amina", key)), qPrintable(key));
        }

        // The second account signs in on the same store. Its biography is written before the first
        // account returns, so a mix-up of the two accounts' keys would show in the checks that
        // follow.
        const auto bruno = restored({{"gt_token", "tok-2"}, {"gt_username", "bruno"}});
        QVERIFY(!bruno->email() && !bruno->avatarPath() && !bruno->bio() && !bruno->memberSinceDate());
        runTask(bruno->updateBio("Bruno's"));

        // Just a token and a user name are supplied, so the details can only come from what was
        // kept for this account at sign-out.
        const auto amina = restored({{"gt_token", "tok-3"}, {"gt_username", "amina"}});
        QCOMPARE(amina->email(), std::optional<QString>("amina@example.cm"));
        QCOMPARE(amina->avatarPath(), std::optional<QString>("/home/amina/me.png"));
        QCOMPARE(amina->bio(), std::optional<QString>(" Guide à Yaoundé "));
        QCOMPARE(amina->memberSinceDate(), localTime(2025, 3, 1, 10, 15, 0, 123456));
    }

    void setLocaleStoresTheCanonicalLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stored");
        QTest::newRow("fr") << "fr"
                            << "fr";
        QTest::newRow("country with underscore") << "fr_CA"
                                                 << "fr";
        QTest::newRow("country with hyphen") << "en-GB"
                                             << "en";
        // "iw" and "in" are withdrawn language codes for Hebrew and Indonesian; they are stored as
        // their present forms "he" and "id".
        QTest::newRow("deprecated code") << "iw"
                                         << "he";
        QTest::newRow("deprecated code with country") << "in_ID"
                                                      << "id";
    }
    void setLocaleStoresTheCanonicalLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, stored);
        const auto controller = restored({});
        QSignalSpy changed(controller.get(), &SessionController::changed);
        runTask(controller->setLocale(locale));

        QCOMPARE(changed.count(), 1);
        // Memory and file differ on purpose: after setLocale("fr_CA") the running controller
        // reports fr_CA, while the file holds fr.
        QCOMPARE(controller->locale(), std::optional<QString>(locale)); // exactly as passed
        QCOMPARE(PreferenceStore(m_path).value("gt_locale"), std::optional<QString>(stored));
        // A new controller on the same store adopts the stored form, so the country part is gone
        // after a restart.
        QCOMPARE(restored({})->locale(), std::optional<QString>(stored)); // what the next start sees
    }

    void profileDetailsAreStored() {
        // A user name is needed here, because the details are expected under that account's keys.
        const auto controller = restored({{"gt_token", "t"}, {"gt_username", "amina"}});
        QSignalSpy changed(controller.get(), &SessionController::changed);
        // The comma and the blank in the path have to survive being written to the file and read
        // back.
        runTask(controller->updateAvatarPath("/home/amina/Pictures/me, at Mefou.jpg"));
        // An empty biography is a value of its own: it is stored and returned as present but
        // empty, not removed.
        runTask(controller->updateBio(""));

        QCOMPARE(changed.count(), 2);
        QCOMPARE(controller->avatarPath(), std::optional<QString>("/home/amina/Pictures/me, at Mefou.jpg"));
        QCOMPARE(controller->bio(), std::optional<QString>(""));
        const PreferenceStore reopened(m_path);
        QCOMPARE(reopened.value(SessionController::profileKey("amina", "gt_avatar_path")),
                 std::optional<QString>("/home/amina/Pictures/me, at Mefou.jpg"));
        QCOMPARE(reopened.value(SessionController::profileKey("amina", "gt_bio")), std::optional<QString>(""));
    }

    // The signal is sent even though there was no error to clear, so listeners can't take it as
    // proof that something changed.
    void clearErrorAlwaysNotifies() {
        SessionController controller;
        QSignalSpy changed(&controller, &SessionController::changed);
        controller.clearError();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!controller.errorMessage());
    }

    // A write that fails fails the operation with the store's error, changes nothing in memory and
    // tells nobody.
    void failedStoreWriteChangesNothing() {
        // The controller is restored before the limit begins, because filling the store needs a
        // write that succeeds.
        const auto controller = restored(fullProfile);
        const FileSizeLimit diskFull(16);
        // If the limit weren't in force the writes could succeed, and the checks below would then
        // fail for a misleading reason.
        QVERIFY(diskFull.isActive());
        QSignalSpy changed(controller.get(), &SessionController::changed);

        // QVERIFY_THROWS_EXCEPTION passes only if this type of exception leaves runTask, so the
        // failure has to travel out of the awaited task to the caller.
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, runTask(controller->setLocale("en")));
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, runTask(controller->updateBio("new")));
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, runTask(controller->updateAvatarPath("/new.png")));
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, runTask(controller->logout()));

        // One count covers all four failed operations. The getters then show that each value is
        // still the restored one, sign-in included, although logout was attempted.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(controller->locale(), std::optional<QString>("fr"));
        QCOMPARE(controller->bio(), std::optional<QString>(" Guide à Yaoundé "));
        QCOMPARE(controller->avatarPath(), std::optional<QString>("/home/amina/me.png"));
        QCOMPARE(controller->token(), std::optional<QString>("tok-1"));
        QCOMPARE(controller->username(), std::optional<QString>("amina"));
        // Read from the file again: the failed writes must not have damaged or shortened what was
        // stored before.
        const PreferenceStore reopened(m_path);
        QCOMPARE(reopened.value("gt_locale"), std::optional<QString>("fr"));
        QCOMPARE(reopened.value("gt_token"), std::optional<QString>("tok-1"));
    }

    // The text of the failure names the store's file, so the user can find the problem.
    void storeErrorNamesTheFile() {
        // An ordinary file takes the name that the path below uses for a directory, so
        // plain/voyalo can't be created. Opening the store there is still accepted; the failure
        // comes with the first write.
        QFile plain(m_dir->filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        PreferenceStore::openAt(m_dir->filePath("plain/voyalo/preferences.ini"));
        SessionController controller;
        try {
            runTask(controller.setLocale("fr"));
            // Reached only if no exception was thrown; without it the test would pass when the
            // write succeeded.
            QFAIL("the write should have failed");
        } catch (const PreferenceStoreFailure& failure) {
            QVERIFY2(failureText(failure).contains(m_dir->filePath("plain/voyalo")), qPrintable(failureText(failure)));
        }
        QVERIFY(!controller.bio());
    }

    void disposedControllerNotifiesNobody() {
        const auto controller = restored({});
        QSignalSpy changed(controller.get(), &SessionController::changed);
        // After dispose the operations still do their work and just the signal is withheld: the
        // biography set below is in memory although the spy counts nothing.
        controller->dispose();
        controller->clearError();
        runTask(controller->updateBio("quiet"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(controller->bio(), std::optional<QString>("quiet"));
    }
};

QTEST_GUILESS_MAIN(SessionControllerTest)
#include "session_controller_test.moc"
