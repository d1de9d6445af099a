#include "screen_fixture.h"

#include "app.h"
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

const QStringList englishLabels = {"Destinations", "Recommendations", "Itineraries", "Profile"};
const QStringList frenchLabels = {"Destinations", "Recommandations", "Itinéraires", "Profil"};
const QStringList pageNames = {"destinationsPage", "recommendationsPage", "itinerariesPage", "profilePage"};

QAccessibleInterface* accessible(QQuickItem* item) {
    return QAccessible::queryAccessibleInterface(item);
}

} // namespace

class DashboardScreenTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    QQuickItem* show(QSize size) { return showWindow("DashboardScreen", size); }
    QString title() const { return find("dashboardTitle")->property("text").toString(); }
    // The entry of a section in whichever navigation the layout shows.
    QQuickItem* entry(int index) const {
        if (QQuickItem* rail = find(QStringLiteral("railEntry%1").arg(index)))
            return rail;
        return find(QStringLiteral("bottomEntry%1").arg(index));
    }
    // The page that the shell shows now, or nullptr.
    QQuickItem* currentPage(int* index = nullptr) const {
        for (int i = 0; i < pageNames.size(); ++i) {
            if (QQuickItem* page = find(pageNames[i])) {
                if (index)
                    *index = i;
                return page;
            }
        }
        return nullptr;
    }
    int pageCount() const {
        int count = 0;
        for (const QString& name : pageNames)
            count += find(name) ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession(false)); }

    void cleanup() { closeWindow(); }

    void layoutByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<qreal>("pageLeft");
        QTest::newRow("699") << 699 << true << false << qreal(0);
        QTest::newRow("700") << 700 << false << false << qreal(81);
        QTest::newRow("899") << 899 << false << false << qreal(81);
        QTest::newRow("900") << 900 << false << true << qreal(257);
    }
    void layoutByWidth() {
        QFETCH(int, width);
        QFETCH(bool, bottomBar);
        QFETCH(bool, extended);
        QFETCH(qreal, pageLeft);
        QVERIFY(show(QSize(width, 760)));

        QCOMPARE(find("bottomNav") != nullptr, bottomBar);
        QCOMPARE(find("navRail") != nullptr, !bottomBar);
        QCOMPARE(find("railDivider") != nullptr, !bottomBar);
        // Extended: the labels are written beside the icons; compact: icons only.
        QCOMPARE(find("railLabel0") != nullptr, extended);
        QCOMPARE(find("dashboardBackground")->property("widePicture").toBool(), !bottomBar);
        QCOMPARE(
            find("dashboardBackground")->property("picture").toUrl().path().section(QLatin1Char('/'), 1, 1),
            bottomBar ? QStringLiteral("mobile.png") : QStringLiteral("pc.png"));

        QQuickItem* titleBar = find("dashboardTitle");
        QCOMPARE(titleBar->height(), qreal(56));
        QCOMPARE(title(), QStringLiteral("Destinations"));
        QCOMPARE(accessible(titleBar)->role(), QAccessible::Heading);
        QCOMPARE(accessible(titleBar)->text(QAccessible::Name), QStringLiteral("Destinations"));

        // The page takes what the bars leave.
        QQuickItem* page = find("destinationsPage");
        QVERIFY(page);
        QCOMPARE(pageCount(), 1);
        const QRectF area = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
        QCOMPARE(area.left(), pageLeft);
        QCOMPARE(area.top(), qreal(56));
        QCOMPARE(area.right(), qreal(width));
        QCOMPARE(area.bottom(), qreal(bottomBar ? 760 - 80 : 760));

        // Every entry is a tab named by its label, whether or not the label is drawn.
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* tab = accessible(entry(i));
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), englishLabels[i]);
            QCOMPARE(tab->state().checked, i == 0);
        }
        m_harness->screenshot(QStringLiteral("dashboard-%1-en").arg(width));
    }

    // The bars' surface over a black backdrop: exactly its white tint, without a border; a standard
    // panel for comparison, with its 1-pixel border.
    void barSurfaceTint_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<double>("white");
        QTest::newRow("bar, inside") << QPoint(50, 50) << 0.16;
        QTest::newRow("bar, edge") << QPoint(0, 50) << 0.16;
        QTest::newRow("standard, inside") << QPoint(200, 50) << 0.12;
        QTest::newRow("standard, border") << QPoint(150, 50) << 0.12 * 0.8 + 0.2;
        QTest::newRow("outside") << QPoint(280, 150) << 0.0;
    }
    void barSurfaceTint() {
        QFETCH(QPoint, pixel);
        QFETCH(double, white);
        m_harness = std::make_unique<UiHarness>();
        // UiHarness::show wraps a type name as "NAME {}": the trailing comment swallows that.
        QVERIFY(m_harness->show(
            "Item { property Item glassBackdrop: backdrop\n"
            "  Item { id: backdrop; anchors.fill: parent\n"
            "    function blurred(deviation) { return texture }\n"
            "    Rectangle { id: black; anchors.fill: parent; color: 'black' }\n"
            "    ShaderEffectSource { id: texture; sourceItem: black; visible: false } }\n"
            "  GlassPanel { look: GlassPanel.Bar; x: 0; y: 0; width: 100; height: 100 }\n"
            "  GlassPanel { look: GlassPanel.Standard; borderRadius: 0; x: 150; y: 0; width: 100; height: 100 }\n"
            "} //",
            {}, QSize(300, 200)));
        const QColor colour = m_harness->view().grabWindow().pixelColor(pixel);
        QVERIFY2(qAbs(colour.redF() - white) < 2.5 / 255 && colour.red() == colour.blue(),
                 qPrintable(QStringLiteral("%1 instead of %2").arg(colour.name()).arg(white)));
    }

    // A frosted panel over a red backdrop and a blue ground covers exactly its rounded shape below
    // what its content hides, drawn in bands (rounded top, body, rounded bottom): the same frosting
    // on every row of the body, no seam, the corners cut, and no pixel darkened at an edge that
    // falls inside a pixel.
    void frostingCoversItsShape_data() {
        QTest::addColumn<int>("hiddenTop");
        QTest::newRow("whole panel") << 0;
        QTest::newRow("top hidden by the content") << 40;
    }
    void frostingCoversItsShape() {
        QFETCH(int, hiddenTop);
        m_harness = std::make_unique<UiHarness>();
        QVERIFY(m_harness->show(
            QStringLiteral(
                "Rectangle { color: 'blue'; property Item glassBackdrop: backdrop\n"
                "  Item { id: backdrop; anchors.fill: parent\n"
                "    function blurred(deviation) { return texture }\n"
                "    Rectangle { id: red; anchors.fill: parent; color: 'red' }\n"
                "    ShaderEffectSource { id: texture; sourceItem: red; hideSource: true; visible: false } }\n"
                "  GlassPanel { x: 20.25; y: 10.25; width: 160; height: 120.5; hiddenTop: %1 }\n"
                "} //")
                .arg(hiddenTop),
            {}, QSize(200, 150)));
        QTest::qWait(100);
        const QImage shown = m_harness->view().grabWindow();
        // Red under the white 12% fill: (255, 31, 31).
        const auto isFrosting = [&](int x, int y) {
            const QColor c = shown.pixelColor(x, y);
            return c.red() == 255 && qAbs(c.green() - 31) <= 2 && c.green() == c.blue();
        };
        const auto isGround = [&](int x, int y) { return shown.pixelColor(x, y) == QColor(Qt::blue); };
        const int firstRow = 12 + hiddenTop;
        for (int y = firstRow; y <= 128; ++y)
            QVERIFY2(isFrosting(100, y), qPrintable(QStringLiteral("row %1: %2").arg(y).arg(shown.pixelColor(100, y).name())));
        if (hiddenTop > 0)
            QVERIFY2(isGround(100, 10 + hiddenTop - 1), qPrintable(shown.pixelColor(100, 10 + hiddenTop - 1).name()));
        else
            QVERIFY2(isGround(20, 11), qPrintable(shown.pixelColor(20, 11).name())); // a rounded corner
        // The border, white 20% over the frosting, runs down both straight sides, below the rounded
        // corners: whole in the column the panel's left edge falls in (255, 76, 76), three
        // quarters in its last column.
        const auto borderGreen = [&](int x, int y) {
            const QColor c = shown.pixelColor(x, y);
            return c.red() == 255 && c.green() == c.blue() ? c.green() : -1;
        };
        for (const int y : {60, 90, 110}) {
            QVERIFY2(qAbs(borderGreen(20, y) - 76) <= 3, qPrintable(shown.pixelColor(20, y).name()));
            QVERIFY2(qAbs(borderGreen(179, y) - 65) <= 3, qPrintable(shown.pixelColor(179, y).name()));
        }
        QVERIFY(isGround(20, 130));
        QVERIFY(isGround(100, 9));
        QVERIFY(isGround(19, 60));
        QVERIFY(isGround(181, 60));
        // Every pixel is the ground, the frosting, its lighter border or a mix of them: none darker.
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() + c.blue() < 250)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2, %3").arg(c.name()).arg(x).arg(y)));
            }
        }
    }

    // The frosting shows the background as it is now. After a resize that changes the picture, and
    // then a change of overlay, a panel's pixels are those of a window shown that way from the start.
    void frostingFollowsTheBackground() {
        const QString scene = QStringLiteral(
            "Item { property Item glassBackdrop: background; property bool signIn\n"
            "  ScreenBackground { id: background; anchors.fill: parent\n"
            "    overlay: parent.signIn ? ScreenBackground.SignIn : ScreenBackground.Flat }\n"
            "  GlassPanel { x: 20; y: 200; width: 300; height: 300 }\n"
            "} //");
        const auto frosting = [](QQuickView& view) {
            return view.grabWindow().copy(40, 220, 260, 260).convertToFormat(QImage::Format_RGB32);
        };
        const auto meanDifference = [](const QImage& a, const QImage& b) {
            qint64 sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
                }
            return double(sum) / (3.0 * a.width() * a.height());
        };
        const QSize after(600, 720);
        m_harness = std::make_unique<UiHarness>();
        QQuickItem* changed = m_harness->show(scene, {{"signIn", true}}, QSize(1280, 720));
        QVERIFY(changed);
        UiHarness fresh;
        QVERIFY(fresh.show(scene, {{"signIn", false}}, after));
        // The wide picture is not the narrow one: the two windows differ before the changes.
        QTRY_VERIFY_WITH_TIMEOUT(meanDifference(frosting(m_harness->view()), frosting(fresh.view())) > 8, 5000);
        m_harness->resize(after);
        QTest::qWait(300);
        changed->setProperty("signIn", false);
        QTRY_VERIFY_WITH_TIMEOUT(meanDifference(frosting(m_harness->view()), frosting(fresh.view())) < 1.5, 5000);
    }

    void switchingSectionsChangesTitleAndPage_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("bottom bar") << 699;
        QTest::newRow("compact rail") << 700;
        QTest::newRow("extended rail") << 900;
    }
    void switchingSectionsChangesTitleAndPage() {
        QFETCH(int, width);
        QVERIFY(show(QSize(width, 760)));
        for (int i : {3, 1, 2, 0}) {
            clickItem(entry(i));
            QTRY_COMPARE(title(), englishLabels[i]);
            int shown = -1;
            QVERIFY(currentPage(&shown));
            QCOMPARE(shown, i);
            QCOMPARE(pageCount(), 1);
            for (int j = 0; j < 4; ++j)
                QCOMPARE(accessible(entry(j))->state().checked, j == i);
        }
    }

    // Pressing the selected entry again keeps the page and its state, and the entry stays checked.
    void selectingTheSelectedSectionKeepsThePage() {
        QVERIFY(show(QSize(900, 760)));
        clickItem(entry(2));
        QPointer<QQuickItem> page = find("itinerariesPage");
        QVERIFY(page);
        page->setProperty("typedByTraveller", "Mont Febe");
        clickItem(entry(2));
        QTest::qWait(50);
        QVERIFY(page);
        QCOMPARE(find("itinerariesPage"), page.data());
        QCOMPARE(page->property("typedByTraveller").toString(), QStringLiteral("Mont Febe"));
        QVERIFY(accessible(entry(2))->state().checked);
        QVERIFY(entry(2)->property("checked").toBool());
    }

    // Crossing 700 moves the page's edges only: the same page, with what it holds, stays.
    // Leaving the section and coming back gives a fresh one.
    void resizeKeepsThePageSwitchingRecreatesIt() {
        QVERIFY(show(QSize(650, 760)));
        clickItem(entry(2));
        QPointer<QQuickItem> page = find("itinerariesPage");
        QVERIFY(page);
        page->setProperty("typedByTraveller", "Mont Febe");

        for (int width : {750, 950, 699, 700, 650}) {
            m_harness->resize(QSize(width, 760));
            QVERIFY2(page, qPrintable(QStringLiteral("page recreated at %1").arg(width)));
            QCOMPARE(find("itinerariesPage"), page.data());
            QCOMPARE(page->property("typedByTraveller").toString(), QStringLiteral("Mont Febe"));
            QCOMPARE(title(), QStringLiteral("Itineraries"));
            QCOMPARE(find("navRail") != nullptr, width >= 700);
        }

        clickItem(entry(0));
        QTRY_VERIFY(page.isNull());
        QVERIFY(find("destinationsPage"));
        clickItem(entry(2));
        QQuickItem* fresh = find("itinerariesPage");
        QVERIFY(fresh);
        QVERIFY(!fresh->property("typedByTraveller").isValid());
    }

    void keyboard_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("key");
        QTest::newRow("rail, space") << 900 << int(Qt::Key_Space);
        QTest::newRow("rail, return") << 700 << int(Qt::Key_Return);
        QTest::newRow("bottom bar, enter") << 699 << int(Qt::Key_Enter);
        QTest::newRow("bottom bar, space") << 699 << int(Qt::Key_Space);
    }
    void keyboard() {
        QFETCH(int, width);
        QFETCH(int, key);
        QVERIFY(show(QSize(width, 760)));
        QWindow* window = &m_harness->view();
        entry(0)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY(entry(1)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY(entry(2)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key(key));
        QTRY_COMPARE(title(), QStringLiteral("Itineraries"));
        QVERIFY(find("itinerariesPage"));
    }

    // A change of language relabels the title and every entry in place.
    void relabelsWithTheLanguage() {
        QVERIFY(show(QSize(900, 760)));
        clickItem(entry(2));
        QPointer<QQuickItem> page = find("itinerariesPage");
        useLanguage("fr");
        QTRY_COMPARE(title(), QStringLiteral("Itinéraires"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(accessible(entry(i))->text(QAccessible::Name), frenchLabels[i]);
        QCOMPARE(find("railLabel3")->property("text").toString(), QStringLiteral("Profil"));
        QVERIFY(page);
    }

    void screenshotsInFrench_data() {
        QTest::addColumn<int>("width");
        for (int width : {699, 700, 899, 900})
            QTest::addRow("%d", width) << width;
    }
    void screenshotsInFrench() {
        QFETCH(int, width);
        QVERIFY(show(QSize(width, 760)));
        useLanguage("fr");
        clickItem(entry(1));
        QTRY_COMPARE(title(), QStringLiteral("Recommandations"));
        m_harness->resize(QSize(width, 760));
        m_harness->screenshot(QStringLiteral("dashboard-%1-fr").arg(width));
    }
};

// The shell inside the whole application: a stored session opens it, in the stored language,
// and a later change of language keeps the chosen section and its page.
class DashboardInAppTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void storedSessionOpensTheShell() {
        QVERIFY(m_folder.isValid());
        PreferenceStore::openAt(m_folder.filePath("preferences.ini"));
        PreferenceStore::shared().setValues(
            {{"gt_token", "token-1"}, {"gt_username", "amina"}, {"gt_locale", "fr"}});

        UiHarness harness;
        QQuickItem* root = harness.show("VoyaloApp", {}, QSize(900, 760));
        QVERIFY(root);
        QTRY_VERIFY(harness.find("dashboardTitle"));
        QCOMPARE(harness.find("railEntry1")->property("text").toString(), QStringLiteral("Recommandations"));

        clickItem(harness.find("railEntry3"));
        QTRY_COMPARE(harness.find("dashboardTitle")->property("text").toString(), QStringLiteral("Profil"));
        QPointer<QQuickItem> page = harness.find("profilePage");
        QVERIFY(page);

        auto* state = root->property("appState").value<VoyaloAppState*>();
        QVERIFY(state);
        QCoro::waitFor(state->controller()->setLocale("en"));
        QTRY_COMPARE(harness.find("dashboardTitle")->property("text").toString(), QStringLiteral("Profile"));
        QVERIFY(page);
        QCOMPARE(harness.find("profilePage"), page.data());
        QVERIFY(harness.find("railEntry3")->property("checked").toBool());
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    int failures = 0;
    {
        DashboardScreenTest screen;
        failures += QTest::qExec(&screen, argc, argv);
    }
    {
        DashboardInAppTest inApp;
        failures += QTest::qExec(&inApp, argc, argv);
    }
    return failures;
}

#include "dashboard_screen_test.moc"
