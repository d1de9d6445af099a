#include "screen_fixture.h"

#include "app.h"
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"
#include "widgets/message_queue.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// A home with what a page keeps while covered (a typed text, a scrolled list) and a tagged picture,
// and a detail page with a back button and the same tag. UiHarness::show wraps a type name as
// "NAME {}": the trailing comment swallows that.
const char* const stackScene = R"(Item {
  id: scene
  property alias pages: stack
  property size detailPictureSize: Qt.size(0, 0)
  property alias detail: detailPage
  PageStack {
    id: stack
    anchors.fill: parent
    focus: true
    home: Rectangle {
      objectName: "home"
      color: "#20404a"
      TextInput { objectName: "homeField"; x: 16; y: 16; width: 300; height: 30; color: "white"; Accessible.name: "home field" }
      ListView {
        objectName: "homeList"; x: 16; y: 80; width: 300; height: 400; clip: true
        model: 200
        delegate: Text { required property int index; height: 40; text: "row " + index; color: "white" }
      }
      HeroTag {
        objectName: "cardPicture"; tag: "destination-7"; source: "qrc:/Voyalo/assets/logo.png"
        x: 400; y: 300; width: 120; height: 90
        Image { anchors.fill: parent; source: parent.source; fillMode: Image.PreserveAspectCrop }
      }
    }
  }
  Binding { target: AppWindow; property: "pages"; value: stack }
  MessageBar {
    anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
    queue: AppWindow.messages
  }
  Component {
    id: detailPage
    Rectangle {
      objectName: "detailPage"
      color: "#402a20"
      HeroTag {
        objectName: "detailPicture"; tag: "destination-7"; source: "qrc:/Voyalo/assets/logo.png"
        sourceSize: scene.detailPictureSize
        x: 40; y: 100; width: 480; height: 360
        Image { anchors.fill: parent; source: parent.source; fillMode: Image.PreserveAspectCrop }
      }
      TextInput { objectName: "detailField"; x: 40; y: 480; width: 300; height: 30; color: "white"; Accessible.name: "detail field" }
      BackButton { x: 16; y: 16 }
    }
  }
} //)";

// The window's AppWindow singleton, as QML sees it in that window's engine.
QObject* appWindow(UiHarness& harness) {
    QQmlComponent reader(harness.view().engine());
    reader.setData("import QtQml\nimport Voyalo\nQtObject { property QtObject window: AppWindow }", QUrl());
    std::unique_ptr<QObject> holder(reader.create());
    return holder ? holder->property("window").value<QObject*>() : nullptr;
}

MessageQueue* messages(UiHarness& harness) {
    QObject* window = appWindow(harness);
    Q_ASSERT(window);
    return window->property("messages").value<MessageQueue*>();
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// The copy of a picture that flies over the pages, if one does.
QQuickItem* flyingCopy(QQuickItem* item) {
    if (item->inherits("QQuickImage") && item->property("landed").isValid())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = flyingCopy(child))
            return found;
    return nullptr;
}

} // namespace

class PageStackTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    QQuickItem* m_pages = nullptr;

    bool showScene() {
        m_harness = std::make_unique<UiHarness>();
        QQuickItem* root = m_harness->show(stackScene, {}, QSize(900, 700));
        m_pages = root ? root->property("pages").value<QQuickItem*>() : nullptr;
        return m_pages;
    }
    QQuickItem* push() {
        QVariant page;
        const QVariant component = m_harness->root()->property("detail");
        QMetaObject::invokeMethod(m_pages, "push", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, component),
                                  Q_ARG(QVariant, QVariantMap{}));
        return page.value<QQuickItem*>();
    }
    void waitUntilSettled() { QTRY_VERIFY_WITH_TIMEOUT(!m_pages->property("busy").toBool(), 3000); }
    int depth() const { return m_pages->property("depth").toInt(); }

private Q_SLOTS:
    void initTestCase() { Translations::install("en"); }
    void cleanup() { closeWindow(); }

    // Every way back closes the page, and the home comes back exactly as it was left: the same
    // item, the typed text, the list's scroll position, the focus in the field.
    void backReturnsToTheHomeAsItWas_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("back button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Alt+Left") << "alt+left";
        QTest::newRow("mouse back button") << "mouse";
    }
    void backReturnsToTheHomeAsItWas() {
        QFETCH(QString, way);
        QVERIFY(showScene());
        QPointer<QQuickItem> home = find("home");
        QQuickItem* field = find("homeField");
        QQuickItem* list = find("homeList");
        typeInto(field, "Mont Febe");
        list->setProperty("contentY", 1200);
        QTRY_VERIFY(field->hasActiveFocus());

        QPointer<QQuickItem> page = push();
        QVERIFY(page);
        waitUntilSettled();
        QCOMPARE(depth(), 2);
        QVERIFY(!home->isVisible());
        QVERIFY(page->isVisible());
        QVERIFY2(isInside(m_harness->view().activeFocusItem(), page), "focus went into the page");

        // A key typed now goes to the page, not to the covered field.
        QTest::keyClick(&m_harness->view(), Qt::Key_X);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Mont Febe"));

        QQuickWindow* window = &m_harness->view();
        if (way == "button")
            clickItem(find("backButton"));
        else if (way == "escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else if (way == "alt+left")
            QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(window, Qt::BackButton, Qt::NoModifier, QPoint(700, 600));
        waitUntilSettled();
        QCOMPARE(depth(), 1);
        QTRY_VERIFY(page.isNull());
        QVERIFY(home);
        QVERIFY(home->isVisible());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Mont Febe"));
        QCOMPARE(list->property("contentY").toReal(), qreal(1200));
        QTRY_VERIFY(field->hasActiveFocus());

        // At the home, Escape closes nothing.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(depth(), 1);
        QVERIFY(home && home->isVisible());
    }

    // The back button is named and tipped with the toolkit's own word, in the current language.
    void backButtonSpeaksTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en"
                            << "Back";
        QTest::newRow("fr") << "fr"
                            << "Précédent";
    }
    void backButtonSpeaksTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, name);
        Translations::install(language);
        QVERIFY(showScene());
        QVERIFY(push());
        waitUntilSettled();
        QQuickItem* button = find("backButton");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        Translations::install("en");
    }

    // The shared picture flies from the card to the detail picture and back; the real pictures are
    // hidden while a copy flies and shown once it has landed.
    void sharedPictureFliesBetweenTheTaggedItems() {
        QVERIFY(showScene());
        QSignalSpy landed(m_pages, SIGNAL(flightLanded(QString, QRectF)));
        QQuickItem* card = find("cardPicture");
        const QRectF cardRect = sceneRect(card);

        QQuickItem* page = push();
        QVERIFY(page);
        QQuickItem* detail = nullptr;
        for (QQuickItem* child : page->childItems())
            if (child->objectName() == "detailPicture")
                detail = child;
        QVERIFY(detail);
        QCOMPARE(card->opacity(), 0.0);
        QCOMPARE(detail->opacity(), 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(landed.size(), 1, 3000);
        waitUntilSettled();
        QCOMPARE(landed[0][0].toString(), QStringLiteral("destination-7"));
        QCOMPARE(landed[0][1].toRectF(), sceneRect(detail));
        QCOMPARE(sceneRect(detail), QRectF(40, 100, 480, 360));
        QCOMPARE(detail->opacity(), 1.0);
        QCOMPARE(card->opacity(), 1.0);
        m_harness->screenshot("page-stack-detail");

        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QCOMPARE(card->opacity(), 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(landed.size(), 2, 3000);
        QCOMPARE(landed[1][1].toRectF(), cardRect);
        QCOMPARE(card->opacity(), 1.0);
    }

    // The flying copy asks for the picture at the larger of the sizes the two tagged pictures were
    // decoded at, both ways: it shows a decoded picture that a page already holds instead of
    // decoding the picture once more for each flight. Without sizes, the picture's own size.
    void flyingCopyShowsAPictureAlreadyDecoded_data() {
        QTest::addColumn<QSize>("cardSize");
        QTest::addColumn<QSize>("detailSize");
        QTest::addColumn<QSize>("flown");
        QTest::newRow("detail larger") << QSize(120, 90) << QSize(480, 360) << QSize(480, 360);
        QTest::newRow("card larger") << QSize(480, 360) << QSize(120, 90) << QSize(480, 360);
        QTest::newRow("detail without a size") << QSize(120, 90) << QSize(0, 0) << QSize(120, 90);
        QTest::newRow("no sizes") << QSize(0, 0) << QSize(0, 0) << QImage(":/Voyalo/assets/logo.png").size();
    }
    void flyingCopyShowsAPictureAlreadyDecoded() {
        QFETCH(QSize, cardSize);
        QFETCH(QSize, detailSize);
        QFETCH(QSize, flown);
        QVERIFY(!flown.isEmpty());
        QVERIFY(showScene());
        m_harness->root()->setProperty("detailPictureSize", detailSize);
        find("cardPicture")->setProperty("sourceSize", cardSize);

        QVERIFY(push());
        QQuickItem* there = flyingCopy(m_pages);
        QVERIFY(there);
        QCOMPARE(there->property("sourceSize").toSize(), flown);
        waitUntilSettled();
        QTRY_VERIFY_WITH_TIMEOUT(!flyingCopy(m_pages), 3000);

        QVERIFY(QMetaObject::invokeMethod(m_pages, "pop"));
        QQuickItem* back = flyingCopy(m_pages);
        QVERIFY(back);
        QCOMPARE(back->property("sourceSize").toSize(), flown);
    }

    // Two messages: the second waits while the first shows, then takes its place. The bar is an
    // alert named by its text.
    void messagesQueue() {
        QVERIFY(showScene());
        MessageQueue* queue = messages(*m_harness);
        QVERIFY(queue);
        queue->show("Itinerary saved", 600);
        queue->show("Second message");
        QQuickItem* bar = nullptr;
        QTRY_VERIFY((bar = find("messageBar")) && bar->opacity() == 1.0);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(accessible->role(), QAccessible::AlertMessage);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Itinerary saved"));
        QCOMPARE(find("messageText")->property("text").toString(), QStringLiteral("Itinerary saved"));
        // The bar lies at the bottom of the window.
        QCOMPARE(sceneRect(bar).bottom(), qreal(700 - 12));
        m_harness->screenshot("message-bar");

        QTest::qWait(300);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Itinerary saved"));
        QTRY_COMPARE_WITH_TIMEOUT(accessible->text(QAccessible::Name), QStringLiteral("Second message"),
                                  2000);
        QVERIFY(queue->showing());
        QTRY_VERIFY(bar->opacity() == 1.0);
    }

    // A message that asks for 5 s stays 5 s, then the next one shows.
    void aFiveSecondMessageStaysFiveSeconds() {
        QVERIFY(showScene());
        MessageQueue* queue = messages(*m_harness);
        QElapsedTimer clock;
        qint64 endedAfter = -1;
        connect(queue, &MessageQueue::currentChanged, this, [&] {
            if (!queue->showing() && endedAfter < 0)
                endedAfter = clock.elapsed();
        });
        clock.start();
        queue->show("Overrun warning", 5000);
        queue->show("Next");
        QCOMPARE(queue->duration(), 5000);

        QTest::qWait(4900);
        QVERIFY(queue->showing());
        QCOMPARE(queue->text(), QStringLiteral("Overrun warning"));
        QTRY_VERIFY_WITH_TIMEOUT(endedAfter >= 0, 1000);
        QVERIFY2(endedAfter >= 5000, qPrintable(QString::number(endedAfter)));
        QTRY_VERIFY_WITH_TIMEOUT(queue->showing() && queue->text() == "Next", 1000);
        qInfo("the 5 s message ended after %lld ms", endedAfter);
    }

    // A click on the bar takes it away early.
    void clickDismisses() {
        QVERIFY(showScene());
        MessageQueue* queue = messages(*m_harness);
        queue->show("Tap me", 5000);
        QQuickItem* bar = nullptr;
        QTRY_VERIFY((bar = find("messageBar")) && bar->opacity() == 1.0);
        clickItem(bar);
        QTRY_VERIFY(!queue->showing());
        QTRY_VERIFY(!find("messageBar"));
    }
};

// The root view: a page pushed over the dashboard, and what a sign-out does to it and to a message.
class PagesInAppTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void signOutClosesPagesKeepsTheMessage() {
        QVERIFY(m_folder.isValid());
        PreferenceStore::openAt(m_folder.filePath("preferences.ini"));
        PreferenceStore::shared().setValues(
            {{"gt_token", "token-1"}, {"gt_username", "amina"}, {"gt_locale", "en"}});

        UiHarness harness;
        QQuickItem* root = harness.show("VoyaloApp", {}, QSize(900, 760));
        QVERIFY(root);
        QTRY_VERIFY(harness.find("dashboardTitle"));
        QPointer<QQuickItem> dashboardPage = harness.find("destinationsPage");
        QVERIFY(dashboardPage);

        QObject* window = appWindow(harness);
        auto* pages = window->property("pages").value<QQuickItem*>();
        QVERIFY(pages);
        QQmlComponent component(harness.view().engine());
        component.setData("import QtQuick\nRectangle { objectName: 'pushedPage'; color: 'teal' }", QUrl());
        QVariant page;
        QMetaObject::invokeMethod(pages, "push", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, QVariant::fromValue(&component)),
                                  Q_ARG(QVariant, QVariantMap{}));
        QVERIFY(page.value<QQuickItem*>());
        QTRY_VERIFY(harness.find("pushedPage"));
        QTRY_VERIFY(!harness.find("dashboardTitle"));
        QVERIFY(dashboardPage);

        messages(harness)->show("Session expired", 5000);
        auto* state = root->property("appState").value<VoyaloAppState*>();
        QCoro::waitFor(state->controller()->logout());
        QCOMPARE(state->home(), VoyaloAppState::Home::SignIn);
        QCOMPARE(pages->property("depth").toInt(), 1);
        QTRY_VERIFY(!harness.find("pushedPage"));
        QTRY_VERIFY(!dashboardPage);
        QVERIFY(messages(harness)->showing());
        QCOMPARE(messages(harness)->text(), QStringLiteral("Session expired"));
        QTRY_VERIFY(harness.find("messageBar"));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    int failures = 0;
    {
        PageStackTest stack;
        failures += QTest::qExec(&stack, argc, argv);
    }
    {
        PagesInAppTest inApp;
        failures += QTest::qExec(&inApp, argc, argv);
    }
    return failures;
}

#include "page_stack_test.moc"
