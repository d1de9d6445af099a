#pragma once

#include "widgets/breakpoints.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The navigation shell's state: the four sections, which of them is selected, and which form of
// navigation the width calls for. The screen draws from it; the catalogue turns the label keys
// into texts, so the labels follow a change of language by themselves.
class DashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE select NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString selectedLabelKey READ selectedLabelKey NOTIFY selectedIndexChanged)
    Q_PROPERTY(Page selectedPage READ selectedPage NOTIFY selectedIndexChanged)
    // The selected section's page: its QML file, relative to the screens folder, and the object
    // name it is made with.
    Q_PROPERTY(QString selectedSource READ selectedSource NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString selectedObjectName READ selectedObjectName NOTIFY selectedIndexChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(NavLayout layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(bool hasRail READ hasRail NOTIFY layoutChanged)
    Q_PROPERTY(bool railExtended READ railExtended NOTIFY layoutChanged)
    // One map per section, in order: labelKey, icon, page (a Page).
    Q_PROPERTY(QVariantList sections READ sectionList CONSTANT)

public:
    // Bottom bar below 700, compact rail from 700, extended rail from 900.
    enum class NavLayout { Bottom, CompactRail, ExtendedRail };
    Q_ENUM(NavLayout)

    enum class Page { Destinations, Recommendations, Itineraries, Profile };
    Q_ENUM(Page)

    struct Section {
        QString labelKey;
        // The icon font's symbol that the navigation shows beside or above the label.
        QString icon;
        Page page;
        QString source;
        // The tests tell the pages apart, and a recreated page from a kept one, by it.
        QString objectName;
    };

    explicit DashboardState(QObject* parent = nullptr);

    // Destinations, recommendations, itineraries, profile.
    static const QList<Section>& sections();
    static NavLayout layoutForWidth(qreal width);

    int selectedIndex() const { return _selectedIndex; }
    QString selectedLabelKey() const { return sections().at(_selectedIndex).labelKey; }
    Page selectedPage() const { return sections().at(_selectedIndex).page; }
    QString selectedSource() const { return sections().at(_selectedIndex).source; }
    QString selectedObjectName() const { return sections().at(_selectedIndex).objectName; }

    // Selects a section. The selected one again, or an index outside the sections, changes nothing.
    Q_INVOKABLE void select(int index);

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    NavLayout layout() const { return m_layout; }
    bool hasRail() const { return m_layout != NavLayout::Bottom; }
    bool railExtended() const { return m_layout == NavLayout::ExtendedRail; }

Q_SIGNALS:
    void selectedIndexChanged();
    void widthChanged();
    void layoutChanged();

private:
    QVariantList sectionList() const;

    int _selectedIndex = 0;
    qreal m_width = 0;
    NavLayout m_layout = NavLayout::Bottom;
};
