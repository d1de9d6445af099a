/*
 * Runs the whole application against a real service and checks the profile section by clicking,
 * typing and reading back both the drawn items and the session controller. One account is
 * registered up front and shared by the tests. Each test opens a fresh window through
 * openProfile(), and cleanup() closes it again. What a test saves to the account or the
 * preferences therefore outlives its window, and because QTest runs slots in declaration order,
 * later tests see what earlier ones stored.
 */
#include "screen_fixture.h"

#include "app.h"
#include "l10n/translations.h"
#include "screens/profile/profile_page_state.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "run_task.h"
#include "service_process.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr char kSecret[] = "s3cret pass";
// Compared with the dialog's nameFilters as a whole list, so a second filter, a reordered
// extension or a translated label would fail the test in either language.
const QStringList imageFilter = {"Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"};

} // namespace

// The profile section in the whole application, signed in against the real service.
class ProfilePageTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    ServiceProcess m_service;
    VoyaloAppState* m_app = nullptr;

    SessionController* controller() const { return m_app->controller(); }
    // Returns null while the page is absent or hidden, which lets openProfile() poll it with
    // QTRY_VERIFY until the section has been opened.
    ProfilePageState* profile() const {
        QQuickItem* page = find("profilePage");
        return page ? qobject_cast<ProfilePageState*>(page->property("profileState").value<QObject*>())
                    : nullptr;
    }
    // The dialog is searched for as a QObject below the view, because find() walks visual items
    // only.
    QObject* openDialog() const { return m_harness->view().findChild<QObject*>("avatarDialog"); }

    // The application at `size`, signed in, on the profile section with its count loaded.
    void openProfile(QSize size) {
        // The QVERIFY and QTRY macros in this helper return from the helper alone, not from the
        // test that called it. Callers therefore check QTest::currentTestFailed() straight after
        // and stop; otherwise they would go on with a null m_app or missing items.
        m_harness = std::make_unique<UiHarness>();
        QQuickItem* root = m_harness->show("VoyaloApp", {}, size);
        QVERIFY(root);
        m_app = qobject_cast<VoyaloAppState*>(root->property("appState").value<QObject*>());
        QVERIFY(m_app);
        // Nothing here enters a name or password: the application has to come up signed in from
        // the session that initTestCase() left behind. The long limit leaves room for start-up and
        // the service's answers.
        QTRY_VERIFY_WITH_TIMEOUT(find("dashboardTitle"), 20000);
        QQuickItem* entry = find("railEntry3");
        // Wide windows navigate by the rail and narrow ones by the bottom bar, so the same section
        // is reached through whichever entry is showing.
        if (!entry || !entry->isVisible())
            entry = find("bottomEntry3");
        clickItem(entry);
        QTRY_VERIFY(profile());
        // The expected "1" is the single itinerary made in initTestCase(). Waiting for it means
        // the page's data has arrived before a test reads anything; another itinerary on this
        // account would make every openProfile() time out.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(find("itineraryCountTileValue")), QStringLiteral("1"), 20000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));

        // A traveller with an address, a biography and one itinerary.
        const auto setup = registeredSession("amina.bello", kSecret, "amina@example.cm");
        // registeredSession() also returns a session when the registration failed, merely signed
        // out, so this has to be checked before the calls that need an account.
        QVERIFY(setup->isAuthenticated());
        runTask(setup->updateBio("Hiking, street food and the Mefou falls."));
        const QList<Destination> destinations = runTask(setup->destinations());
        QVERIFY(!destinations.isEmpty());
        runTask(setup->createItinerary("Saturday in town", {destinations.first().id}, {}));
    }

    void cleanup() {
        // Runs after each test and each data row, failed ones included. The language goes back to
        // English first, while the controller can still be reached through the open window; the
        // pointer is then cleared so that it cannot outlive that window. It is null when
        // openProfile() failed early, and there is no language to reset then.
        if (m_app)
            runTask(m_app->controller()->setLocale("en"));
        m_app = nullptr;
        closeWindow();
    }

    void cleanupTestCase() { QVERIFY(m_service.stop()); }

    // The page in both languages and both layouts; switching the language retranslates everything
    // at once and keeps the section.
    void languagesAndLayouts() {
        openProfile(QSize(1280, 720));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(textOf(find("profileName")), "amina.bello");
        QCOMPARE(textOf(find("profileEmail")), "amina@example.cm");
        // The initials come from the two parts of the user name: "amina.bello" gives "AB".
        QCOMPARE(textOf(find("avatarInitials")), "AB");
        // Only the start is compared, since the rest depends on when the account was registered.
        QVERIFY(accessibleName(find("memberSincePill")).startsWith("Member since "));
        QCOMPARE(textOf(find("bioField")), "Hiking, street food and the Mefou falls.");
        QCOMPARE(textOf(find("signedInAs")), "Signed in as amina.bello");
        QCOMPARE(find("languageEnglish")->property("selected").toBool(), true);
        // A rail layout: the column fills the section.
        QQuickItem* panel = find("identityPanel");
        // The column leaves 32 pixels of the page's width free, 16 of them on the left as
        // columnLimitWithoutRail() shows.
        QCOMPARE(panel->width(), find("profilePage")->width() - 32);
        m_harness->screenshot("profile-1280x720-en");
        m_harness->resize(QSize(600, 900));
        // 600 - 32 = 568, still under the 640 limit, so the column fills the narrow layout too.
        QCOMPARE(find("identityPanel")->width(), qreal(600 - 32));
        m_harness->screenshot("profile-600x900-en");

        // Kept to compare addresses after the switch: a page rebuilt for the new language would be
        // a different item even if it looked the same.
        QQuickItem* page = find("profilePage");
        clickItem(find("languageFrench"));
        // Only the title is waited for. The checks after it read at once, so they fail if some
        // text is retranslated later than the title.
        QTRY_COMPARE(textOf(find("dashboardTitle")), "Profil");
        QCOMPARE(find("profilePage"), page); // the same page: the section stays selected
        QCOMPARE(accessibleName(find("bottomEntry3")), "Profil");
        QCOMPARE(accessibleName(find("saveBioButton")), "Enregistrer");
        QCOMPARE(accessibleName(find("logoutButton")), "Déconnexion");
        QCOMPARE(textOf(find("signedInAs")), "Connecté en tant que amina.bello");
        QVERIFY(accessibleName(find("memberSincePill")).startsWith("Membre depuis "));
        QCOMPARE(accessibleName(find("basedInPill")), "Basé à Yaoundé, Cameroun");
        QCOMPARE(find("languageFrench")->property("selected").toBool(), true);
        QCOMPARE(controller()->locale(), std::optional<QString>("fr"));
        // The toolkit's own texts follow.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
        // The longer French label stays inside its panel.
        QQuickItem* logout = find("logoutButton");
        QQuickItem* signOutPanel = find("signOutPanel");
        // Both right edges are mapped to scene coordinates because the items have different
        // parents. The button must end at least 18 pixels inside the panel; the check is retried
        // because the layout may settle after the text changes.
        QTRY_VERIFY(logout->mapToScene(QPointF(logout->width(), 0)).x() <=
                    signOutPanel->mapToScene(QPointF(signOutPanel->width() - 18, 0)).x());
        m_harness->screenshot("profile-600x900-fr");
        m_harness->resize(QSize(1280, 720));
        m_harness->screenshot("profile-1280x720-fr");

        clickItem(find("languageEnglish"));
        QTRY_COMPARE(textOf(find("dashboardTitle")), "Profile");
        QCOMPARE(PreferenceStore::shared().value("gt_locale"), std::optional<QString>("en"));
    }

    // Wider than 640 without a rail: the column stops at 640, on the left.
    void columnLimitWithoutRail() {
        // 699 - 32 = 667, which is more than 640, so the limit takes effect; the bottom entry
        // checked below confirms that this width has no rail.
        openProfile(QSize(699, 800));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(find("bottomEntry3"));
        QQuickItem* panel = find("identityPanel");
        QCOMPARE(panel->width(), qreal(640));
        QCOMPARE(panel->mapToScene(QPointF(0, 0)).x(), qreal(16));
    }

    // The dialog the avatar opens: its title and only filter in each language; cancelling it
    // changes nothing and says nothing.
    void avatarDialogAndCancel_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en"
                            << "Choose a profile picture";
        QTest::newRow("fr") << "fr"
                            << "Choisir une photo de profil";
    }
    void avatarDialogAndCancel() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        openProfile(QSize(1280, 720));
        if (QTest::currentTestFailed())
            return;
        // Set through the controller rather than by a click, since languagesAndLayouts() already
        // covers the buttons; cleanup() restores English after each row.
        runTask(controller()->setLocale(language));
        const std::optional<QString> avatarBefore = controller()->avatarPath();

        clickItem(find("profileAvatar"));
        QTRY_VERIFY(openDialog());
        QObject* dialog = openDialog();
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), title);
        QCOMPARE(dialog->property("nameFilters").toStringList(), imageFilter);
        QVERIFY(profile()->pickingAvatar());
        QVERIFY(find("avatarBusy")->isVisible());
        m_harness->screenshot("profile-dialog-1280x720-" + language);

        // The key goes to the main window, not to the dialog object, and pickingAvatar turning
        // false shows that the cancellation reached the page.
        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QTRY_VERIFY(!profile()->pickingAvatar());
        QCOMPARE(controller()->avatarPath(), avatarBefore);
        // An absent message cannot be polled for, as the check would pass immediately. The pause
        // gives a wrongly sent message time to appear.
        QTest::qWait(300);
        // No message: the bar stays hidden (find() passes over hidden items).
        QVERIFY(!find("messageBar"));
        QVERIFY(find("avatarInitials")->isVisible());
    }

    // A stored picture is shown from where it lies; once it can no longer be read, the initials
    // come back.
    void storedPictureAndUnreadablePicture() {
        // The space in the file name makes this cover paths that need care when turned into a URL.
        const QString file = m_folder->filePath("mefou falls.png");
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor("#c0392b"));
        QVERIFY(image.save(file));

        openProfile(QSize(1280, 720));
        if (QTest::currentTestFailed())
            return;
        runTask(controller()->updateAvatarPath(file));
        // find() passes over hidden items.
        QTRY_VERIFY(!find("avatarInitials"));
        QVERIFY(find("profileAvatar")->property("showsPicture").toBool());
        m_harness->screenshot("profile-picture-1280x720-en");

        QVERIFY(QFile::remove(file));
        // Nothing is ever written under this name, so the picture cannot load and the avatar has
        // to fall back to the initials.
        runTask(controller()->updateAvatarPath(m_folder->filePath("moved away.png")));
        QTRY_VERIFY(find("avatarInitials"));
        QCOMPARE(find("profileAvatar")->property("showsPicture").toBool(), false);
        runTask(controller()->updateAvatarPath(""));
    }

    // Enter in the biography starts a new line; Save stores the trimmed text and says so.
    void bioFieldAndSave() {
        openProfile(QSize(1280, 720));
        if (QTest::currentTestFailed())
            return;
        // This test replaces the biography that languagesAndLayouts() expects, so it has to stay
        // after that test.
        QQuickItem* field = find("bioField");
        // Empties the field of the stored biography, so that the comparisons below see only what
        // is typed here.
        field->setProperty("text", QString());
        typeInto(field, "Loves the Mefou");
        // Sent as a real Return key: typeInto() sends characters with Key_unknown, which would not
        // exercise the field's handling of Enter.
        QTest::keyClick(&m_harness->view(), Qt::Key_Return);
        typeInto(field, "falls.  ");
        QCOMPARE(textOf(field), "Loves the Mefou\nfalls.  ");
        clickItem(find("saveBioButton"));
        // Trimming takes the two spaces at the end but keeps the line break inside the text.
        QTRY_COMPARE(controller()->bio(), std::optional<QString>("Loves the Mefou\nfalls."));
        // Saving leaves the field as typed, trailing spaces included; only the stored copy is
        // trimmed.
        QCOMPARE(textOf(field), "Loves the Mefou\nfalls.  ");
        QTRY_COMPARE(textOf(find("messageText")), "Bio updated.");
        QVERIFY(find("messageBar"));
        QVERIFY(find("saveBioButton")->isEnabled());
    }
};

QTEST_MAIN(ProfilePageTest)
#include "profile_page_test.moc"
