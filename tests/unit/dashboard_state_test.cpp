/*
 * Checks how the dashboard picks its navigation form from the window width and how it keeps track
 * of the selected section. Each test builds its own state object, drives it through setWidth() or
 * select(), then reads the getters, the properties QML sees and the change signals counted by
 * spies. Width and selection are treated as independent: moving one must not announce the other.
 * Spies are attached just before the steps they count, so their position in a test is part of what
 * it checks.
 */
#include "screens/dashboard/dashboard_state.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using NavLayout = DashboardState::NavLayout;

class DashboardStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both thresholds belong to the wider form: 700 already has a compact rail and 900 an extended
    // one. The fractional rows rule out rounding, since 699.5 rounded to 700 would gain a rail too
    // early.
    void layoutFollowsWidth_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<NavLayout>("layout");
        QTest::addColumn<bool>("hasRail");
        QTest::addColumn<bool>("railExtended");
        QTest::newRow("0") << qreal(0) << NavLayout::Bottom << false << false;
        QTest::newRow("699") << qreal(699) << NavLayout::Bottom << false << false;
        QTest::newRow("699.5") << qreal(699.5) << NavLayout::Bottom << false << false;
        QTest::newRow("700") << qreal(700) << NavLayout::CompactRail << true << false;
        QTest::newRow("899") << qreal(899) << NavLayout::CompactRail << true << false;
        QTest::newRow("899.9") << qreal(899.9) << NavLayout::CompactRail << true << false;
        QTest::newRow("900") << qreal(900) << NavLayout::ExtendedRail << true << true;
        QTest::newRow("2560") << qreal(2560) << NavLayout::ExtendedRail << true << true;
        // Every ordered comparison with NaN is false, so the result depends on which way round the
        // thresholds are tested. This row fixes it to the narrowest form.
        QTest::newRow("NaN") << std::numeric_limits<qreal>::quiet_NaN() << NavLayout::Bottom << false
                             << false;
    }
    void layoutFollowsWidth() {
        QFETCH(qreal, width);
        QFETCH(NavLayout, layout);
        QFETCH(bool, hasRail);
        QFETCH(bool, railExtended);
        DashboardState state;
        state.setWidth(width);
        QCOMPARE(state.layout(), layout);
        QCOMPARE(state.hasRail(), hasRail);
        QCOMPARE(state.railExtended(), railExtended);
        // The static function must agree with what the setter stored for the same width.
        QCOMPARE(DashboardState::layoutForWidth(width), layout);
    }

    // The screen rebinds the width on every pixel of a resize; only a change of form is announced.
    void layoutIsAnnouncedOnlyWhenItsFormChanges() {
        DashboardState state;
        QSignalSpy layoutChanged(&state, &DashboardState::layoutChanged);
        QSignalSpy selectionChanged(&state, &DashboardState::selectedIndexChanged);
        state.setWidth(650);
        state.setWidth(699);
        QCOMPARE(layoutChanged.count(), 0);
        state.setWidth(700);
        state.setWidth(899);
        QCOMPARE(layoutChanged.count(), 1);
        state.setWidth(900);
        QCOMPARE(layoutChanged.count(), 2);
        // From extended straight to bottom crosses both thresholds in one call, yet counts as a
        // single change.
        state.setWidth(650);
        QCOMPARE(layoutChanged.count(), 3);
        QCOMPARE(state.layout(), NavLayout::Bottom);
        QCOMPARE(selectionChanged.count(), 0);
    }

    void sectionsInOrder() {
        const QList<DashboardState::Section>& sections = DashboardState::sections();
        // A failed QCOMPARE leaves the function, so the indexing below never runs on a shorter
        // list.
        QCOMPARE(sections.size(), 4);
        const QStringList keys = {"destinationsLabel", "recommendationsLabel", "itinerariesLabel",
                                  "profileLabel"};
        using Page = DashboardState::Page;
        const QList<Page> pages = {Page::Destinations, Page::Recommendations, Page::Itineraries, Page::Profile};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(sections[i].labelKey, keys[i]);
            QCOMPARE(sections[i].page, pages[i]);
        }
        // What QML reads carries the same.
        DashboardState state;
        // QML gets a list of maps instead of the C++ structs, with the page readable as an
        // integer. Each key is sampled on a different row, so a list repeating one section would
        // fail.
        const QVariantList list = state.property("sections").toList();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[2].toMap().value("labelKey").toString(), keys[2]);
        QCOMPARE(list[1].toMap().value("page").toInt(), int(pages[1]));
        QCOMPARE(list[3].toMap().value("icon").toString(), sections[3].icon);
    }

    // Every section has an icon of its own, one symbol of the icon font (its code points lie in
    // the private use area), and a page of its own that the application's QML module holds.
    void sectionsHaveTheirIconAndPage() {
        // Sets drop duplicates, so four entries in each at the end mean that no two sections share
        // a value.
        QSet<QString> icons, sources, names;
        for (const DashboardState::Section& section : DashboardState::sections()) {
            // Size counts UTF-16 units, and the private use range below fits in one. Checking it
            // first also keeps at(0) within the string.
            QCOMPARE(section.icon.size(), 1);
            QVERIFY2(section.icon.at(0).unicode() >= 0xe000 && section.icon.at(0).unicode() <= 0xf8ff,
                     qPrintable(section.labelKey));
            QVERIFY2(QFile::exists(QStringLiteral(":/Voyalo/screens/") + section.source),
                     qPrintable(section.source));
            QVERIFY(!section.objectName.isEmpty());
            icons << section.icon;
            sources << section.source;
            names << section.objectName;
        }
        QCOMPARE(icons.size(), 4);
        QCOMPARE(sources.size(), 4);
        QCOMPARE(names.size(), 4);

        DashboardState state;
        QSignalSpy changed(&state, &DashboardState::selectedIndexChanged);
        // A fresh state has index 0, so selecting 3 is a real change and the properties derived
        // from the index must follow it.
        state.select(3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.property("selectedSource").toString(), DashboardState::sections()[3].source);
        QCOMPARE(state.property("selectedObjectName").toString(), DashboardState::sections()[3].objectName);
    }

    void startsOnDestinations() {
        DashboardState state;
        QCOMPARE(state.selectedIndex(), 0);
        QCOMPARE(state.selectedLabelKey(), QStringLiteral("destinationsLabel"));
        QCOMPARE(state.selectedPage(), DashboardState::Page::Destinations);
    }

    void selectionRules_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("notifications");
        QTest::newRow("another section") << 0 << 3 << 3 << 1;
        QTest::newRow("back to the first") << 2 << 0 << 0 << 1;
        QTest::newRow("the selected one again") << 2 << 2 << 2 << 0;
        QTest::newRow("the first again") << 0 << 0 << 0 << 0;
        // An index out of range is ignored, not clamped: from 1, clamping would move -1 to 0 and 4
        // to 3, but both rows expect to stay on 1 without a signal.
        QTest::newRow("below the sections") << 1 << -1 << 1 << 0;
        QTest::newRow("past the sections") << 1 << 4 << 1 << 0;
    }
    void selectionRules() {
        QFETCH(int, from);
        QFETCH(int, index);
        QFETCH(int, expected);
        QFETCH(int, notifications);
        DashboardState state;
        state.select(from);
        // Attached after the starting selection, which may itself signal. Otherwise "back to the
        // first" would count two changes, 0 to 2 and 2 to 0, instead of one.
        QSignalSpy changed(&state, &DashboardState::selectedIndexChanged);
        state.select(index);
        QCOMPARE(state.selectedIndex(), expected);
        QCOMPARE(changed.count(), notifications);
        QCOMPARE(state.selectedLabelKey(), DashboardState::sections()[expected].labelKey);
    }

    // The selection outlives any change of width.
    void selectionSurvivesResizing() {
        DashboardState state;
        state.setWidth(650);
        state.select(2);
        QSignalSpy changed(&state, &DashboardState::selectedIndexChanged);
        // Starting from bottom, these widths give compact, extended, bottom and compact, so every
        // step really changes the form.
        for (qreal width : {750.0, 950.0, 650.0, 899.0})
            state.setWidth(width);
        QCOMPARE(state.selectedIndex(), 2);
        QCOMPARE(changed.count(), 0);
    }
};

QTEST_GUILESS_MAIN(DashboardStateTest)
#include "dashboard_state_test.moc"
