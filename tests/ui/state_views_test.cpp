#include "screen_fixture.h"

#include "l10n/translations.h"
#include "core/failure.h"
#include "services/load_state.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "themes/app_theme.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// Colours as drawn, to 8 bits a channel: QML keeps them in floating point.
QRgb colorOf(QQuickItem* item) {
    return item->property("color").value<QColor>().rgba();
}
QRgb white(qreal opacity) {
    return QColor::fromRgbF(1, 1, 1, opacity).rgba();
}
QFont fontOf(QQuickItem* item) {
    return item->property("font").value<QFont>();
}

std::exception_ptr failureWith(const QString& message) {
    return std::make_exception_ptr(Failure::http(0, message));
}

} // namespace

// The three state cards and the view that chooses between them, in a real window.
class StateViewsTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    // The cards take no controller unless they are given one.
    QQuickItem* show(const QString& component, const QVariantMap& properties, QSize size = {480, 420}) {
        m_harness = std::make_unique<UiHarness>();
        return m_harness->show(component, properties, size);
    }
    // A QML file of the page's own, as the views' `content` and `empty` take them.
    QUrl viewFile(const QString& name, const QByteArray& qml) {
        QFile file(m_viewFiles.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("import QtQuick\n" + qml) < 0)
            qWarning("%s cannot be written", qPrintable(file.fileName()));
        return QUrl::fromLocalFile(file.fileName());
    }
    QTemporaryDir m_viewFiles;

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession(false)); }

    void cleanup() { closeWindow(); }

    // Each card's icon, title and message in the theme's colours and sizes, with its spacing; the
    // figures are read from the items drawn.
    void cardsLook_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("iconSize");
        QTest::addColumn<qreal>("iconOpacity");
        QTest::addColumn<qreal>("titleSize"); // 0: no title
        QTest::addColumn<qreal>("messageOpacity");
        QTest::addColumn<QString>("message");

        QTest::newRow("session expired")
            << "SessionExpiredCard" << QVariantMap{{"controller", QVariant::fromValue(m_controller.get())}}
            << 32.0 << 40.0 << 0.54 << 16.0 << 0.70 << "Please sign in again to continue.";
        QTest::newRow("error") << "ErrorStateCard" << QVariantMap{{"message", "Request failed (500)"}} << 32.0
                               << 36.0 << 0.54 << 0.0 << 0.70 << "Request failed (500)";
        QTest::newRow("empty") << "EmptyStateCard"
                               << QVariantMap{{"icon", "\ue8b6"},
                                              {"title", "Nothing yet"},
                                              {"message", "Try later."}}
                               << 40.0 << 40.0 << 0.38 << 15.0 << 0.60 << "Try later.";
    }
    void cardsLook() {
        QFETCH(QString, card);
        QFETCH(QVariantMap, properties);
        QFETCH(qreal, spacing);
        QFETCH(qreal, iconSize);
        QFETCH(qreal, iconOpacity);
        QFETCH(qreal, titleSize);
        QFETCH(qreal, messageOpacity);
        QFETCH(QString, message);

        QQuickItem* root = show(card, properties);
        QVERIFY(root);
        m_harness->screenshot(QStringLiteral("state-card-") +
                              QString(QTest::currentDataTag()).replace(' ', '-'));

        QQuickItem* icon = m_harness->find("stateIcon");
        QVERIFY(icon);
        QCOMPARE(icon->width(), iconSize);
        QCOMPARE(fontOf(icon).pixelSize(), int(iconSize));
        QCOMPARE(colorOf(icon), white(iconOpacity));
        // The space above is the card's own; as much again below the last item.
        QCOMPARE(icon->mapToItem(root, QPointF(0, 0)).y(), spacing);

        QQuickItem* title = m_harness->find("stateTitle");
        QCOMPARE(title != nullptr, titleSize > 0);
        if (title) {
            QCOMPARE(fontOf(title).pixelSize(), int(titleSize));
            QCOMPARE(fontOf(title).weight(), QFont::Bold);
            QCOMPARE(colorOf(title), white(1));
        }

        QQuickItem* text = m_harness->find("stateMessage");
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), message);
        QCOMPARE(colorOf(text), white(messageOpacity));
        // A text without a size of its own is body text: 14 pixels, not the system's 9 points.
        QCOMPARE(fontOf(text).pixelSize(), 14);
        // The message is centred on the card's axis.
        QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));

        QQuickItem* last = m_harness->find("signInAgainButton");
        if (!last)
            last = text;
        const qreal lastBottom = last->mapToItem(root, QPointF(0, last->height())).y();
        QCOMPARE(root->implicitHeight(), lastBottom + spacing);
    }

    // The button of the session card is the theme's filled button, named by its label, and it
    // signs out even though nothing refused the token.
    void signInAgainSignsOut() {
        PreferenceStore::shared().setValues({{"gt_token", "token-1"}, {"gt_username", "amina"}});
        QCoro::waitFor(m_controller->initialize());
        QVERIFY(m_controller->isAuthenticated());

        QVERIFY(show("SessionExpiredCard", {{"controller", QVariant::fromValue(m_controller.get())}}));
        QQuickItem* button = m_harness->find("Sign in again");
        QVERIFY(button);
        QCOMPARE(button, m_harness->find("signInAgainButton"));
        QVERIFY(button->isEnabled());
        AppTheme theme;
        QQuickItem* fill = button->property("background").value<QQuickItem*>();
        QVERIFY(fill);
        QCOMPARE(colorOf(fill), theme.primary().rgba());

        clickItem(button);
        QTRY_VERIFY(!m_controller->isAuthenticated());
        QVERIFY(!m_controller->token().has_value());
    }

    // The view follows its load through every state; only the latest load counts.
    void loadViewFollowsTheLoad() {
        LoadState load;
        // The page writes the failure its own way.
        QVERIFY(show("LoadView { failedMessage: 'Could not load: ' + load.errorText } //",
                     {{"load", QVariant::fromValue(&load)},
                      {"controller", QVariant::fromValue(m_controller.get())},
                      {"spacing", 24.0},
                      {"emptyTitle", "No destinations"},
                      {"emptyMessage", "Nothing matches."}}));
        QQuickItem* view = m_harness->root();
        // The content is made with the properties the page gives, its required ones among them.
        view->setProperty("viewProperties", QVariantMap{{"label", "from the page"}});
        view->setProperty("content", viewFile("PageContent.qml",
                                              "Item { objectName: \"pageContent\"; required property string label }"));

        const quint64 first = load.begin();
        QTRY_VERIFY(m_harness->find("loadingView"));
        QQuickItem* indicator = m_harness->find("Loading");
        QVERIFY(indicator);
        QCOMPARE(indicator->mapToItem(view, QPointF(0, 0)).y(), 24.0);
        QCOMPARE(m_harness->find("loadingView")->implicitHeight(), indicator->height() + 48);
        QCOMPARE(indicator->mapToItem(view, QPointF(indicator->width() / 2, 0)).x(), view->width() / 2);
        m_harness->screenshot("load-view-loading");

        QVERIFY(load.fail(first, failureWith("Request failed (500)")));
        QTRY_VERIFY(m_harness->find("errorStateCard"));
        QCOMPARE(m_harness->find("stateMessage")->property("text").toString(),
                 QStringLiteral("Could not load: Exception: Request failed (500)"));
        QVERIFY(!m_harness->find("loadingView"));

        const quint64 second = load.begin();
        QTRY_VERIFY(m_harness->find("loadingView"));
        QVERIFY(load.fail(second, failureWith("Invalid token")));
        QTRY_VERIFY(m_harness->find("sessionExpiredCard"));
        QCOMPARE(m_harness->find("sessionExpiredCard")->property("controller").value<QObject*>(),
                 m_controller.get());

        const quint64 stale = load.begin();
        const quint64 latest = load.begin();
        QVERIFY(!load.finish(stale, false));
        QVERIFY(m_harness->find("loadingView"));
        QVERIFY(load.finish(latest, true));
        QTRY_VERIFY(m_harness->find("emptyStateCard"));
        QCOMPARE(m_harness->find("stateTitle")->property("text").toString(),
                 QStringLiteral("No destinations"));

        QVERIFY(load.finish(load.begin(), false));
        QTRY_VERIFY(m_harness->find("pageContent"));
        QVERIFY(!m_harness->find("emptyStateCard") && !m_harness->find("loadingView"));
        // The content takes the place the page gave the view.
        QCOMPARE(m_harness->find("pageContent")->size(), view->size());
        QCOMPARE(m_harness->find("pageContent")->property("label").toString(), "from the page");
        m_harness.reset();
    }

    // A page may show its own view of an empty result instead of the card.
    void pageProvidedEmptyView() {
        LoadState load;
        QVERIFY(show("LoadView", {{"load", QVariant::fromValue(&load)}}));
        QQuickItem* view = m_harness->root();
        view->setProperty("empty", viewFile("PlainEmpty.qml", "Text { objectName: \"plainEmpty\"; text: \"No results\" }"));
        QVERIFY(load.finish(load.begin(), true));
        QTRY_VERIFY(m_harness->find("plainEmpty"));
        QVERIFY(!m_harness->find("emptyStateCard"));
        m_harness.reset();
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    StateViewsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "state_views_test.moc"
