#include "screens/profile/profile_page_state.h"

#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "services/uncaught_errors.h"

#include "../fixtures/run_task.h"
#include "../fixtures/scripted_http_server.h"
#include "../fixtures/test_pictures.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

#include <sys/stat.h>

using Language = ProfilePageState::Language;
using namespace std::chrono_literals;

namespace {

const QByteArray json = "application/json";
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";

using Pick = std::function<QCoro::Task<std::optional<QString>>()>;

Pick answering(std::optional<QString> path) {
    return [path]() -> QCoro::Task<std::optional<QString>> { co_return path; };
}

} // namespace

class ProfilePageStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<SessionController> m_controller;
    QStringList m_uncaught;
    UncaughtErrors::Sink m_previousSink;

    // A fresh controller over a store that holds `stored` (written before it is read).
    // A session of `username` (none: nobody's): the details given are theirs, adopted by the stored user
    // name at the start.
    void startSession(const QList<std::pair<QString, QString>>& stored = {},
                      const std::optional<QString>& username = QStringLiteral("amina")) {
        PreferenceStore::shared().setValues(stored);
        if (username)
            PreferenceStore::shared().setValue("gt_username", *username);
        m_controller = std::make_unique<SessionController>();
        runTask(m_controller->initialize());
    }

    void signIn() {
        m_server->enqueue(200, json, tokenBody);
        runTask(m_controller->login("amina", "secret-1"));
        QVERIFY(m_controller->isAuthenticated());
        m_server->clear();
    }

    std::unique_ptr<ProfilePageState> openPage() {
        auto page = std::make_unique<ProfilePageState>();
        page->setController(m_controller.get());
        return page;
    }

    // From here on every write of the preference store fails: its folder lies below a regular file.
    void breakTheStore() {
        QFile plain(m_folder->filePath("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("x");
        plain.close();
        PreferenceStore::openAt(m_folder->filePath("plain-file/voyalo/preferences.ini"));
    }

private Q_SLOTS:
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        PreferenceStore::openAt(m_folder->filePath("preferences.ini"));
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        qputenv("VOYALO_SERVICE_URL", m_server->baseUrl().toUtf8());
        Translations::install("en");
        m_uncaught.clear();
        m_previousSink =
            UncaughtErrors::setSink([this](const QString& message) { m_uncaught.append(message); });
    }

    void cleanup() {
        UncaughtErrors::setSink(std::move(m_previousSink));
        QLocale::setDefault(QLocale::c());
        Translations::install("en");
        m_controller.reset();
        m_server.reset();
        m_folder.reset();
    }

    void initials_data() {
        QTest::addColumn<std::optional<QString>>("username");
        QTest::addColumn<QString>("initials");
        using Name = std::optional<QString>;
        // clang-format off
        QTest::newRow("one word") << Name("amina") << "AM";
        QTest::newRow("one word, blanks around") << Name("  amina\t") << "AM";
        QTest::newRow("one letter") << Name("a") << "A";
        QTest::newRow("two words, space") << Name("amina bello") << "AB";
        QTest::newRow("two words, underscore") << Name("amina_bello") << "AB";
        QTest::newRow("two words, dot") << Name("amina.bello") << "AB";
        QTest::newRow("two words, hyphen") << Name("amina-bello") << "AB";
        QTest::newRow("two words, tab and line break") << Name("amina\t\nbello") << "AB";
        QTest::newRow("run of mixed separators") << Name("amina_.- -bello") << "AB";
        QTest::newRow("third word ignored") << Name("jean-paul.sartre_x") << "JP";
        QTest::newRow("leading and trailing separators") << Name("__amina.") << "AM";
        QTest::newRow("one-letter words") << Name("a.b") << "AB";
        QTest::newRow("separators only") << Name("._- -._") << "?";
        QTest::newRow("blanks only") << Name("   ") << "?";
        QTest::newRow("empty") << Name("") << "?";
        QTest::newRow("absent") << Name() << "?";
        QTest::newRow("sharp s becomes two letters") << Name("ß") << "SS";
        QTest::newRow("sharp s first of two words") << Name("ßa bo") << "SSB";
        QTest::newRow("accented") << Name("élodie") << "ÉL";
        // Upper-casing ignores the locale: a Turkish default must not give a dotted capital I.
        QTest::newRow("i under a Turkish locale") << Name("ilker") << "IL";
        QTest::newRow("letter outside the basic plane kept whole") << Name("\U0001D49Cb") << "\U0001D49CB";
        // clang-format on
    }
    void initials() {
        QFETCH(std::optional<QString>, username);
        QFETCH(QString, initials);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QCOMPARE(ProfilePageState::initialsFor(username), initials);
    }

    // The pill's text from the stored member-since date, in the language shown. A date late on the
    // last day of a month stays in that month.
    void memberSince_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("en") << "2025-03-14T09:30:00.000" << "en" << "Member since Mar 2025";
        QTest::newRow("fr") << "2025-03-14T09:30:00.000" << "fr" << "Membre depuis mars 2025";
        QTest::newRow("en, last minute of the month") << "2025-03-31T23:59:00.000" << "en" << "Member since Mar 2025";
        QTest::newRow("fr, July abbreviated") << "2024-07-01T00:00:00.000" << "fr" << "Membre depuis juil. 2024";
        QTest::newRow("en, no date") << "" << "en" << "Member since this device";
        QTest::newRow("fr, no date") << "" << "fr" << "Membre depuis cet appareil";
        QTest::newRow("fr, unreadable date") << "last spring" << "fr" << "Membre depuis cet appareil";
        // clang-format on
    }
    void memberSince() {
        QFETCH(QString, stored);
        QFETCH(QString, language);
        QFETCH(QString, text);
        startSession(stored.isEmpty() ? QList<std::pair<QString, QString>>{}
                                      : QList<std::pair<QString, QString>>{{"gt_member_since", stored}});
        Translations::install(language);
        auto page = openPage();
        QCOMPARE(page->_formatMemberSince(), text);
    }

    // The pill follows a change of language while the page is shown.
    void memberSinceFollowsTheLanguage() {
        startSession({{"gt_member_since", "2025-03-14T09:30:00.000"}});
        auto page = openPage();
        QSignalSpy texts(page.get(), &ProfilePageState::textsChanged);
        Translations::install("fr");
        // Announced once, after the catalogue is in place.
        QTRY_COMPARE(texts.count(), 1);
        QCOMPARE(page->_formatMemberSince(), "Membre depuis mars 2025");
    }

    void selectedSegment_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Language>("selected");
        using Locale = std::optional<QString>;
        // clang-format off
        QTest::newRow("stored fr, English shown") << Locale("fr") << "en" << Language::French;
        QTest::newRow("stored en, French shown") << Locale("en") << "fr" << Language::English;
        QTest::newRow("stored fr with country") << Locale("fr_CA") << "en" << Language::French;
        QTest::newRow("stored fr with country, hyphen") << Locale("fr-CA") << "en" << Language::French;
        QTest::newRow("stored other language, French shown") << Locale("de") << "fr" << Language::English;
        QTest::newRow("none, French shown") << Locale() << "fr" << Language::French;
        QTest::newRow("none, English shown") << Locale() << "en" << Language::English;
        // clang-format on
    }
    void selectedSegment() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, shown);
        QFETCH(Language, selected);
        QCOMPARE(ProfilePageState::selectedLanguageFor(stored, shown), selected);
    }

    // With nothing stored and a French display, French is selected; choosing English stores "en",
    // choosing the selected segment again stores nothing.
    void choosingALanguage() {
        startSession();
        Translations::install("fr");
        auto page = openPage();
        QCOMPARE(page->selectedLanguage(), Language::French);
        QSignalSpy changes(m_controller.get(), &SessionController::changed);
        page->selectLanguage(Language::French);
        QTest::qWait(0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(PreferenceStore::shared().value("gt_locale"), std::nullopt);

        page->selectLanguage(Language::English);
        QTRY_COMPARE(m_controller->locale(), std::optional<QString>("en"));
        QCOMPARE(PreferenceStore::shared().value("gt_locale"), std::optional<QString>("en"));
        QCOMPARE(page->selectedLanguage(), Language::English);
    }

    // The count tile: the number once the list is in, the placeholder otherwise.
    void itineraryCount_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("count");
        // clang-format off
        QTest::newRow("two itineraries") << true << 200 << QByteArray(R"([{"title":"Day one","destinations":["1"]},{"title":"Day two","destinations":[]}])") << "2";
        QTest::newRow("empty list") << true << 200 << QByteArray("[]") << "0";
        QTest::newRow("service failure") << true << 500 << QByteArray(R"({"detail":"Database unavailable"})") << "—";
        QTest::newRow("refused") << true << 401 << QByteArray() << "—";
        QTest::newRow("signed out") << false << 0 << QByteArray() << "—";
        // clang-format on
    }
    void itineraryCount() {
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, count);
        startSession();
        if (signedIn)
            signIn();
        if (status != 0)
            m_server->enqueue(status, json, body);
        auto page = openPage();
        QTRY_VERIFY(page->itineraryLoad()->state() != LoadState::Loading);
        QCOMPARE(page->itineraryCount(), count);
        QCOMPARE(m_server->requests().size(), signedIn ? 1 : 0);
        // A failure shows nowhere but in the count.
        QVERIFY(m_uncaught.isEmpty());
    }

    void itineraryCountWhileLoading() {
        startSession();
        signIn();
        m_server->neverAnswer();
        auto page = openPage();
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(page->itineraryLoad()->state(), LoadState::Loading);
        QCOMPARE(page->itineraryCount(), "—");
    }

    // The field starts with the stored biography; the trimmed text is stored while the field keeps
    // what was typed, and the page says so.
    void saveBio_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("spaces only") << "    " << "";
        QTest::newRow("blanks around, inner line break kept") << " \tHiking fan.\nLoves Mefou. \n" << "Hiking fan.\nLoves Mefou.";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void saveBio() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        startSession({{"gt_bio", "Before."}});
        auto page = openPage();
        QCOMPARE(page->bioText(), "Before.");

        page->setBioText(typed);
        QSignalSpy saving(page.get(), &ProfilePageState::savingBioChanged);
        QSignalSpy messages(page.get(), &ProfilePageState::message);
        QCoro::Task<> save = page->_saveBio();
        runTask(std::move(save));
        QCOMPARE(m_controller->bio(), std::optional<QString>(stored));
        QCOMPARE(PreferenceStore::shared().value(SessionController::profileKey("amina", "gt_bio")), std::optional<QString>(stored));
        QCOMPARE(page->bioText(), typed);
        QCOMPARE(saving.count(), 2);
        QCOMPARE(page->savingBio(), false);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), "Bio updated.");
    }

    // A biography that cannot be stored: the page says why, the button comes back, the text stays
    // and the failure still goes to the handler of unhandled failures.
    void saveBioFailure() {
        startSession({{"gt_bio", "Before."}});
        auto page = openPage();
        page->setBioText("After.");
        breakTheStore();
        QSignalSpy messages(page.get(), &ProfilePageState::message);
        page->saveBio();
        QTRY_COMPARE(m_uncaught.size(), 1);
        QVERIFY2(m_uncaught.first().contains("plain-file"), qPrintable(m_uncaught.first()));
        QCOMPARE(page->savingBio(), false);
        QCOMPARE(messages.count(), 1);
        const QString shown = messages.first().first().toString();
        QVERIFY2(shown.startsWith("Could not save your biography: The preference ") &&
                     shown.contains("plain-file"),
                 qPrintable(shown));
        QCOMPARE(m_controller->bio(), std::optional<QString>("Before."));
        QCOMPARE(page->bioText(), "After.");
    }

    // What a pick leaves behind: the path exactly as the picker gave it, or nothing for a cancel, or
    // the error message with the failure's text.
    void pickAvatar_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::optional<QString>>("avatarPath");
        QTest::addColumn<QString>("message");
        using Path = std::optional<QString>;
        // clang-format off
        QTest::newRow("chosen") << "chosen" << Path("/home/amina/Pictures/../Pictures/mefou falls.JPG") << "";
        QTest::newRow("cancelled") << "cancelled" << Path("/old/avatar.png") << "";
        QTest::newRow("picker failed") << "picker failed" << Path("/old/avatar.png") << "Could not pick image: Permission denied";
        QTest::newRow("store failed") << "store failed" << Path("/old/avatar.png") << "Could not pick image: ";
        // clang-format on
    }
    void pickAvatar() {
        QFETCH(QString, outcome);
        QFETCH(std::optional<QString>, avatarPath);
        QFETCH(QString, message);
        startSession({{"gt_avatar_path", "/old/avatar.png"}});
        auto page = openPage();
        Pick pick;
        if (outcome == "chosen" || outcome == "store failed")
            pick = answering("/home/amina/Pictures/../Pictures/mefou falls.JPG");
        else if (outcome == "cancelled")
            pick = answering(std::nullopt);
        else
            pick = []() -> QCoro::Task<std::optional<QString>> {
                throw Failure("Permission denied");
                co_return std::nullopt;
            };
        if (outcome == "store failed")
            breakTheStore();

        QSignalSpy picking(page.get(), &ProfilePageState::pickingAvatarChanged);
        QSignalSpy messages(page.get(), &ProfilePageState::message);
        runTask(page->_pickAvatar(pick));
        QCOMPARE(m_controller->avatarPath(), avatarPath);
        QCOMPARE(picking.count(), 2);
        QCOMPARE(page->pickingAvatar(), false);
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            const QString shown = messages.first().first().toString();
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
            // The store's failure names the file it could not write.
            if (outcome == "store failed")
                QVERIFY2(shown.contains("plain-file"), qPrintable(shown));
        }
        QVERIFY(m_uncaught.isEmpty());
    }

    // A picture chosen after the page went away is still stored, and nothing of the page is touched.
    void pickOutlivesThePage() {
        startSession();
        auto page = openPage();
        const Pick slowPick = []() -> QCoro::Task<std::optional<QString>> {
            co_await QCoro::sleepFor(50ms);
            co_return QStringLiteral("/home/amina/late.png");
        };
        QCoro::Task<> pick = page->_pickAvatar(slowPick);
        QVERIFY(page->pickingAvatar());
        page.reset();
        runTask(std::move(pick));
        QCOMPARE(m_controller->avatarPath(), std::optional<QString>("/home/amina/late.png"));
        QCOMPARE(PreferenceStore::shared().value(SessionController::profileKey("amina", "gt_avatar_path")),
                 std::optional<QString>("/home/amina/late.png"));
        QVERIFY(m_uncaught.isEmpty());
    }

    // A second pick while one runs does nothing.
    void onePickAtATime() {
        startSession();
        auto page = openPage();
        int asked = 0;
        const Pick slowPick = [&asked]() -> QCoro::Task<std::optional<QString>> {
            ++asked;
            co_await QCoro::sleepFor(30ms);
            co_return QStringLiteral("/a.png");
        };
        QCoro::Task<> first = page->_pickAvatar(slowPick);
        runTask(page->_pickAvatar(slowPick));
        runTask(std::move(first));
        QCOMPARE(asked, 1);
    }

    // The texts that fall back when the session holds no name, and so no details of an account
    // (an address kept before details belonged to an account is adopted only by one that signs in).
    void identityTexts() {
        startSession({{"gt_email", "amina@example.cm"}}, std::nullopt);
        auto page = openPage();
        QCOMPARE(page->displayName(), "Traveller");
        QCOMPARE(page->signedInText(), "Signed in as unknown");
        QCOMPARE(page->hasEmail(), false);
        signIn();
        QCOMPARE(page->hasEmail(), true);
        QCOMPARE(page->displayName(), "amina");
        QCOMPARE(page->signedInText(), "Signed in as amina");
        QCOMPARE(page->_initials(), "AM");
        Translations::install("fr");
        QCOMPARE(page->signedInText(), "Connecté en tant que amina");
    }

    // The stored picture is shown only when it is a regular file declaring a size the image reader may
    // allocate: a FIFO would hold Qt Quick's one picture thread, and every picture after it, for good.
    void avatarSourceIsOnlyAReadablePicture_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << "picture" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("declares 30000 by 30000") << "huge" << false;
    }
    void avatarSourceIsOnlyAReadablePicture() {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QTemporaryDir folder;
        const QString path = folder.filePath("me.jpg");
        if (kind == "picture" || kind == "huge") {
            const QByteArray bytes = kind == "huge" ? test_pictures::jpegDeclaring(30000, 30000)
                                                    : test_pictures::encoded(8, 8, "JPG");
            QVERIFY(!bytes.isEmpty());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        startSession({{"gt_avatar_path", path}});
        auto page = openPage();
        QCOMPARE(page->avatarSource().isEmpty(), !shown);
        if (shown)
            QCOMPARE(page->avatarSource(), QUrl::fromLocalFile(path));
    }
};

QTEST_MAIN(ProfilePageStateTest)
#include "profile_page_state_test.moc"
