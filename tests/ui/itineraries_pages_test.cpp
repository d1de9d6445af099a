// The itinerary page, its planning form, the time picker and the timeline in a real window,
// against the real service, in English and French; screenshots of each into build/screenshots/.
#include "screen_fixture.h"

#include "l10n/translations.h"
#include "services/clock.h"
#include "services/itinerary_scheduler.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "run_task.h"
#include "service_process.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The page as the shell shows it, with the page stack and message bar of the root view.
// UiHarness::show wraps a type name as "NAME {}": the trailing comment swallows that.
const char* const pageScene = R"(Item {
  id: root
  required property SessionController controller
  property alias pages: stack
  property Item glassBackdrop: background
  ScreenBackground { id: background; anchors.fill: parent }
  PageStack {
    id: stack
    anchors.fill: parent
    focus: true
    home: ItinerariesPage { controller: root.controller }
  }
  Binding { target: AppWindow; property: "pages"; value: stack }
  MessageBar {
    anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
    queue: AppWindow.messages
  }
} //)";

DateTime today(int hour, int minute) {
    return *DateTime::fromFields(2026, 12, 15, hour, minute, 0, 0, false);
}

// The relative luminance of a colour as the contrast rules of WCAG 2 define it.
double luminance(QColor colour) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The contrast of a text of colour `ink` drawn in `area` of `picture`: the ink against the median
// luminance of the area's pixels that are not the text's (its background, as drawn). Zero when
// too few pixels show the ink, that is when the text is not drawn in that colour.
double drawnContrast(const QImage& picture, const QRect& area, QColor ink) {
    QList<double> background;
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                                 std::abs(pixel.blue() - ink.blue());
            if (distance < 30)
                ++inked;
            else if (distance > 120)
                background.append(luminance(pixel));
        }
    if (inked < 20 || background.isEmpty())
        return 0;
    std::sort(background.begin(), background.end());
    const double behind = background.at(background.size() / 2);
    const double text = luminance(ink);
    return (std::max(text, behind) + 0.05) / (std::min(text, behind) + 0.05);
}

QStringList texts(const QList<QQuickItem*>& items) {
    QStringList result;
    for (QQuickItem* item : items)
        result.append(item->property("text").toString());
    return result;
}

} // namespace

class ItinerariesPagesTest : public QObject, protected ScreenFixture {
    Q_OBJECT

    ServiceProcess m_service;
    QStringList m_ids;
    QStringList m_names;

    // A shown item anywhere in the window, popups included (they live outside the root).
    QQuickItem* shown(const QString& name) const {
        const QList<QQuickItem*> found = allNamed(m_harness->view().contentItem(), name);
        return found.isEmpty() ? nullptr : found.first();
    }
    QQuickItem* page() const { return find("itinerariesPage"); }
    // A dialog of the pages (they hold theirs, hidden until asked for) that is open.
    bool dialogShown(const QString& name) const {
        const QObject* dialog = m_harness->view().findChild<QObject*>(name);
        return dialog && dialog->property("visible").toBool();
    }
    QObject* state() const { return page()->property("planState").value<QObject*>(); }

    bool showPage(QSize size = QSize(1000, 900)) {
        if (!showWindow(pageScene, size))
            return false;
        return QTest::qWaitFor([&] { return find("itineraryCards") && find("itineraryCards")->isVisible(); },
                               15000);
    }
    QQuickItem* pagesStack() const { return m_harness->root()->property("pages").value<QQuickItem*>(); }
    void waitUntilSettled() { QTRY_VERIFY_WITH_TIMEOUT(!pagesStack()->property("busy").toBool(), 3000); }

    // Opens the card of the itinerary with this title and waits for the timeline.
    QQuickItem* openTimeline(const QString& title) {
        const QList<QQuickItem*> titles = allNamed(m_harness->root(), "itineraryCardTitle");
        int row = -1;
        for (int i = 0; i < titles.size(); ++i)
            if (titles.at(i)->property("text").toString() == title)
                row = i;
        if (row < 0)
            return nullptr;
        QMetaObject::invokeMethod(page(), "openItinerary", Q_ARG(QVariant, row));
        if (!QTest::qWaitFor([&] { return find("itineraryDetailPage") != nullptr; }, 3000))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !pagesStack()->property("busy").toBool(); }, 3000))
            return nullptr;
        return find("itineraryDetailPage");
    }
    void closeTimeline() {
        QMetaObject::invokeMethod(pagesStack(), "pop");
        QTRY_VERIFY_WITH_TIMEOUT(!find("itineraryDetailPage"), 3000);
        waitUntilSettled();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));
        Clock::setFixedNow(today(7, 30));
        m_controller = registeredSession("timeline", "mot de passe sûr", "");
        QVERIFY(m_controller->isAuthenticated());
        const QList<Destination> all = runTask(m_controller->destinations());
        QVERIFY(all.size() >= 3);
        for (int i = 0; i < 3; ++i) {
            m_ids.append(all.at(i).id);
            m_names.append(all.at(i).name);
        }
        // The timelines to look at: three planned stops, one stop, three ids with two readable
        // entries, and none at all.
        const QList<ScheduleEntry> three = generateSchedule(m_ids, today(9, 0), 4h);
        runTask(m_controller->createItinerary("Three stops", m_ids, three));
        runTask(m_controller->createItinerary("One stop", {m_ids.at(1)},
                                              generateSchedule({m_ids.at(1)}, today(14, 0), 150min)));
        runTask(m_controller->createItinerary("Two readable", m_ids, {three.at(0), three.at(2)}));
        // The service takes catalogue ids only: unknown ids are the state test's.
        runTask(m_controller->createItinerary("Not timed", {m_ids.at(2), m_ids.at(0), m_ids.at(1)}, {}));
    }

    void cleanupTestCase() {
        closeWindow();
        Clock::setFixedNow(std::nullopt);
    }

    void cleanup() { closeWindow(); }

    // The list: one card per itinerary, each with its tags, unknown ids as themselves.
    void pageAndCards_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }
    void pageAndCards() {
        QFETCH(QString, language);
        useLanguage(language);
        QVERIFY(showPage());
        const QStringList titles = texts(allNamed(m_harness->root(), "itineraryCardTitle"));
        QCOMPARE(titles.size(), 4);
        QVERIFY(titles.contains("Not timed"));
        QCOMPARE(find("itinerariesHeading")->property("text").toString(),
                 language == "en" ? QString("Your itineraries") : QString("Vos itinéraires"));
        QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(find("itinerariesHeading"));
        QCOMPARE(heading->role(), QAccessible::Heading);
        m_harness->screenshot("itineraries-page-" + language);

        // A tap on a card opens its timeline.
        QQuickItem* firstTitle = allNamed(m_harness->root(), "itineraryCardTitle").first();
        const QString firstText = firstTitle->property("text").toString();
        clickItem(firstTitle);
        QTRY_VERIFY(find("itineraryDetailPage"));
        waitUntilSettled();
        QCOMPARE(
            find("itineraryDetailPage")->property("detail").value<QObject*>()->property("title").toString(),
            firstText);
        closeTimeline();
    }

    // Chips keep the order of selection; the time picker works from the keyboard alone.
    void formAndTimePicker_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("nineText");
        QTest::addColumn<QString>("pickedText");
        QTest::addColumn<bool>("periods");
        // The test platform's locale (en_US) asks for a 12-hour clock; French writes 24 hours.
        QTest::newRow("en") << "en"
                            << "Start time: 9:00 AM"
                            << "Start time: 10:01 AM" << true;
        QTest::newRow("fr") << "fr"
                            << "Heure de départ : 09:00"
                            << "Heure de départ : 10:01" << false;
    }
    void formAndTimePicker() {
        QFETCH(QString, language);
        QFETCH(QString, nineText);
        QFETCH(QString, pickedText);
        QFETCH(bool, periods);
        useLanguage(language);
        QVERIFY(showPage());
        for (int i : {2, 0, 1})
            clickItem(find("chip_" + m_names.at(i)));
        QCOMPARE(state()->property("picker").value<QObject*>()->property("selectedIds").toStringList(),
                 (QStringList{m_ids.at(2), m_ids.at(0), m_ids.at(1)}));
        typeInto(find("itineraryTitleField"), "Weekend");
        QCOMPARE(state()->property("title").toString(), QString("Weekend"));
        QCOMPARE(find("startTimeText")->property("text").toString(), nineText);
        m_harness->screenshot("itineraries-form-" + language);

        // Escape dismisses without a time.
        clickItem(find("startTimeRow"));
        QTRY_VERIFY(shown("timePickerHour") && shown("timePickerHour")->hasActiveFocus());
        QTest::keyClick(&m_harness->view(), Qt::Key_Up);
        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QTRY_VERIFY(!shown("timePickerHour"));
        QCOMPARE(find("startTimeText")->property("text").toString(), nineText);

        // Up on the hour, Tab to the minute, Up, Enter.
        clickItem(find("startTimeRow"));
        QTRY_VERIFY(shown("timePickerHour") && shown("timePickerHour")->hasActiveFocus());
        QTest::keyClick(&m_harness->view(), Qt::Key_Up);
        QTest::keyClick(&m_harness->view(), Qt::Key_Tab);
        QTRY_VERIFY(shown("timePickerMinute")->hasActiveFocus());
        QTest::keyClick(&m_harness->view(), Qt::Key_Up);
        QCOMPARE(shown("timePickerPm") != nullptr, periods);
        // Shown once the dialog has faded in: its fields take the focus while it is still clear.
        QObject* dialog = m_harness->root()->findChild<QObject*>("timePickerDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        m_harness->screenshot("itineraries-time-picker-" + language);
        QTest::keyClick(&m_harness->view(), Qt::Key_Return);
        QTRY_COMPARE(find("startTimeText")->property("text").toString(), pickedText);
        // The row that opened the picker has the focus again.
        QTRY_VERIFY(find("startTimeRow")->hasActiveFocus());

        // Another language keeps everything the form holds.
        state()->setProperty("availableHours", 6.5);
        const QStringList chosen = state()->property("picker").value<QObject*>()->property("selectedIds").toStringList();
        useLanguage(language == "en" ? "fr" : "en");
        QCOMPARE(find("itineraryTitleField")->property("text").toString(), QString("Weekend"));
        QCOMPARE(state()->property("picker").value<QObject*>()->property("selectedIds").toStringList(), chosen);
        QCOMPARE(state()->property("startHour").toInt(), 10);
        QCOMPARE(state()->property("startMinute").toInt(), 1);
        QCOMPARE(find("availableTimeSlider")->property("value").toReal(), 6.5);
        QTRY_COMPARE(find("availableTimeText")->property("text").toString(),
                 language == "en" ? QString("Temps disponible : 6h 30m") : QString("Available time: 6h 30m"));
    }

    // By keyboard: the chips are one Tab stop, moved through by the arrows and toggled by Space,
    // and choosing one moves none of the others; the slider takes Home and End and tells screen
    // readers its range; its value label shows only while it is dragged.
    void formByKeyboard() {
        QVERIFY(showPage());
        QList<QQuickItem*> chips;
        for (QQuickItem* item : find("destinationChips")->childItems())
            if (item->objectName().startsWith("chip_"))
                chips.append(item);
        QVERIFY(chips.size() >= 3);
        const auto places = [&] {
            QList<QRectF> rects;
            for (QQuickItem* chip : chips)
                rects.append(QRectF(chip->position(), chip->size()));
            return rects;
        };
        const QList<QRectF> before = places();
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(&m_harness->view(), key, modifiers);
        };
        const auto selected = [&] {
            return state()->property("picker").value<QObject*>()->property("selectedIds").toStringList();
        };

        find("itineraryTitleField")->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QTRY_VERIFY(chips.at(0)->hasActiveFocus());
        press(Qt::Key_Right);
        QVERIFY(chips.at(1)->hasActiveFocus());
        press(Qt::Key_Space);
        QCOMPARE(selected(), QStringList{m_ids.at(1)});
        // Enter chooses as Space does, and the chip shows what the state holds.
        press(Qt::Key_Return);
        QCOMPARE(selected(), QStringList{});
        QVERIFY(!chips.at(1)->property("checked").toBool());
        press(Qt::Key_Return);
        QCOMPARE(selected(), QStringList{m_ids.at(1)});
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(chips.at(1));
        QVERIFY(chip->state().checkable);
        QVERIFY(chip->state().checked);
        press(Qt::Key_End);
        QVERIFY(chips.last()->hasActiveFocus());
        press(Qt::Key_Home);
        press(Qt::Key_Space);
        QCOMPARE(selected(), (QStringList{m_ids.at(1), m_ids.at(0)}));
        QCOMPARE(places(), before);
        // One Tab leaves the group; Shift+Tab comes back to the chip last used.
        press(Qt::Key_Tab);
        QTRY_VERIFY(find("startTimeRow")->hasActiveFocus());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(chips.at(0)->hasActiveFocus());
        press(Qt::Key_Space);
        QCOMPARE(selected(), QStringList{m_ids.at(1)});

        QQuickItem* slider = find("availableTimeSlider");
        slider->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_End);
        QCOMPARE(state()->property("availableHours").toReal(), 12.0);
        press(Qt::Key_Home);
        QCOMPARE(state()->property("availableHours").toReal(), 1.0);
        QAccessibleValueInterface* range = QAccessible::queryAccessibleInterface(slider)->valueInterface();
        QVERIFY(range);
        QCOMPARE(range->minimumValue().toReal(), 1.0);
        QCOMPARE(range->maximumValue().toReal(), 12.0);
        QCOMPARE(range->currentValue().toReal(), 1.0);
        QVERIFY(!shown("availableTimeValueLabel"));
    }

    // The timelines: stop rows, connectors that always read the travel gap, the summary.
    void timelines_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("connectors");
        QTest::addColumn<QStringList>("ranges");
        QTest::addColumn<int>("chips");
        const QString gap = "Travel time: 20m";
        // clang-format off
        QTest::newRow("en 3 stops") << "en" << "Three stops" << "3 stops · 4h total" << 3 << QStringList{gap, gap}
            << QStringList{"9:00 AM – 10:06 AM", "10:26 AM – 11:33 AM", "11:53 AM – 1:00 PM"} << 0;
        QTest::newRow("en 1 stop") << "en" << "One stop" << "1 stops · 2h 30m total" << 1 << QStringList{}
            << QStringList{"2:00 PM – 4:30 PM"} << 0;
        QTest::newRow("en two readable") << "en" << "Two readable" << "3 stops · 4h total" << 2 << QStringList{gap}
            << QStringList{"9:00 AM – 10:06 AM", "11:53 AM – 1:00 PM"} << 0;
        QTest::newRow("en empty") << "en" << "Not timed" << "3 stops · 0m total" << 0 << QStringList{} << QStringList{} << 3;
        QTest::newRow("fr 3 stops") << "fr" << "Three stops" << "3 arrêts · 4h au total" << 3
            << QStringList{"Temps de trajet: 20m", "Temps de trajet: 20m"}
            << QStringList{"09:00 – 10:06", "10:26 – 11:33", "11:53 – 13:00"} << 0;
        QTest::newRow("fr 1 stop") << "fr" << "One stop" << "1 arrêts · 2h 30m au total" << 1 << QStringList{}
            << QStringList{"14:00 – 16:30"} << 0;
        QTest::newRow("fr empty") << "fr" << "Not timed" << "3 arrêts · 0m au total" << 0 << QStringList{} << QStringList{} << 3;
        // clang-format on
    }
    void timelines() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, summary);
        QFETCH(int, rows);
        QFETCH(QStringList, connectors);
        QFETCH(QStringList, ranges);
        QFETCH(int, chips);
        useLanguage(language);
        QVERIFY(showPage());
        QQuickItem* detail = openTimeline(title);
        QVERIFY(detail);
        QCOMPARE(find("stopsSummary")->property("text").toString(), summary);
        QCOMPARE(allNamed(detail, "stopPanel").size(), rows);
        QCOMPARE(texts(allNamed(detail, "travelConnectorText")), connectors);
        QCOMPARE(texts(allNamed(detail, "stopTimeRange")), ranges);
        QCOMPARE(allNamed(detail, "emptySchedulePanel").size(), chips > 0 ? 1 : 0);
        if (chips > 0) {
            QStringList expected{m_names.at(2), m_names.at(0), m_names.at(1)};
            QStringList shown;
            for (QQuickItem* chip : find("emptyScheduleChips")->childItems())
                if (chip->isVisible() && !chip->property("modelData").isNull())
                    shown.append(chip->property("modelData").toString());
            QCOMPARE(shown, expected);
        }
        QString name = title.toLower().replace(' ', '-');
        const QImage picture(m_harness->screenshot("itinerary-timeline-" + name + "-" + language));
        // The times, the page's most important text, read at a contrast of at least 4.5:1 on their
        // panel, as drawn.
        for (QQuickItem* times : allNamed(detail, "stopTimeRange")) {
            const QRect area = times->mapRectToScene(QRectF(0, 0, times->width(), times->height())).toAlignedRect();
            const double contrast = drawnContrast(picture, area, times->property("color").value<QColor>());
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1:1 for %2").arg(contrast).arg(times->property("text").toString())));
        }
        closeTimeline();
        QVERIFY(find("itinerariesPage")->isVisible());
    }

    // A narrow window: the timeline takes the width less the margins, on the narrow picture.
    void timelineWidths_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("columnWidth");
        QTest::addColumn<QString>("picture");
        QTest::newRow("1000") << 1000 << qreal(760) << "pc.png";
        QTest::newRow("700") << 700 << qreal(668) << "pc.png";
        QTest::newRow("699") << 699 << qreal(667) << "mobile.png";
        QTest::newRow("400") << 400 << qreal(368) << "mobile.png";
    }
    void timelineWidths() {
        QFETCH(int, width);
        QFETCH(qreal, columnWidth);
        QFETCH(QString, picture);
        QVERIFY(showPage(QSize(width, 800)));
        QQuickItem* detail = openTimeline("Three stops");
        QVERIFY(detail);
        QQuickItem* header = find("timelineHeader");
        QCOMPARE(header->width(), columnWidth);
        const QRectF rect = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
        QCOMPARE(rect.center().x(), qreal(width) / 2);
        QCOMPARE(find("detailBackground")->property("picture").toUrl().path().section(QLatin1Char('/'), 1, 1),
                 picture);
        if (width == 400)
            m_harness->screenshot("itinerary-timeline-narrow-en");
    }

    // "Add to calendar" opposite the back button: a named button whose tooltip gives its key;
    // Ctrl+E opens the save dialog with the offered name, and accepting it writes the file.
    void addToCalendar_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("saved");
        QTest::newRow("en") << "en"
                            << "Add to calendar"
                            << "Save the plan as a calendar file"
                            << "Calendar file saved.";
        QTest::newRow("fr") << "fr"
                            << "Ajouter au calendrier"
                            << "Enregistrer le plan comme fichier de calendrier"
                            << "Fichier de calendrier enregistré.";
    }
    void addToCalendar() {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, saved);
        useLanguage(language);
        // The dialog opens in the documents folder, else in the home folder: here the test's own.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
        QVERIFY(showPage(QSize(1280, 720)));
        QQuickItem* detail = openTimeline("Three stops");
        QVERIFY(detail);
        QQuickItem* button = find("addToCalendarButton");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->property("text").toString(), label);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), label);
        // Opposite the back button, clear of the content column's top margin.
        const QRectF rect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        QVERIFY2(rect.right() <= 1280 - 16 && rect.right() > 1280 - 40,
                 qPrintable(QString::number(rect.right())));
        QVERIFY(rect.bottom() <= 64);
        m_harness->screenshot("itinerary-calendar-action-1280x720-" + language);

        QTest::keyClick(&m_harness->view(), Qt::Key_E, Qt::ControlModifier);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = m_harness->view().findChild<QObject*>("calendarFileDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), dialogTitle);
        QCOMPARE(dialog->property("selectedFile").toUrl().fileName(), QString("Three stops.ics"));
        QVERIFY(button->property("busy").toBool());
        m_harness->screenshot("itinerary-calendar-dialog-1280x720-" + language);

        // The traveller takes the offered place and name.
        const QString path = QDir(home.path()).filePath("Three stops.ics");
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(QFile::exists(path));
        QTRY_COMPARE(find("messageText") ? find("messageText")->property("text").toString() : QString(),
                     saved);
        QTRY_VERIFY(!button->property("busy").toBool());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("BEGIN:VEVENT"), 3);
        closeTimeline();
    }

    // A plan without timed stops says so, and opens no dialog.
    void addToCalendarWithoutSchedule() {
        QVERIFY(showPage(QSize(1280, 720)));
        QVERIFY(openTimeline("Not timed"));
        QTest::keyClick(&m_harness->view(), Qt::Key_E, Qt::ControlModifier);
        QTRY_COMPARE(find("messageText") ? find("messageText")->property("text").toString() : QString(),
                     QString("This itinerary has no timed plan to add to a calendar."));
        QVERIFY(!dialogShown("calendarFileDialog"));
        // The key belongs to the timeline: back on the list, it does nothing.
        closeTimeline();
        QTRY_VERIFY_WITH_TIMEOUT(!find("messageBar"), 8000);
        QTest::keyClick(&m_harness->view(), Qt::Key_E, Qt::ControlModifier);
        QTest::qWait(300);
        QVERIFY(!find("messageBar"));
        QVERIFY(!dialogShown("calendarFileDialog"));
    }
};

QTEST_MAIN(ItinerariesPagesTest)
#include "itineraries_pages_test.moc"
