/*
 * Holds which section is selected and which form of navigation fits the width. One fixed table
 * supplies both the list given to QML and the details of the selected section, looked up by index.
 * Width changes pass through layoutForWidth, and the resulting form is stored so that its own
 * signal fires only when it differs.
 */
#include "dashboard_state.h"

#include <QVariantMap>

DashboardState::DashboardState(QObject* parent)
    : QObject(parent) {}

const QList<DashboardState::Section>& DashboardState::sections() {
    // The icons are the font's globe, star, map and person.
    static const QList<Section> all = {
        {QStringLiteral("destinationsLabel"), QString(QChar(0xe80b)), Page::Destinations,
         QStringLiteral("destinations/DestinationsPage.qml"), QStringLiteral("destinationsPage")},
        {QStringLiteral("recommendationsLabel"), QString(QChar(0xe838)), Page::Recommendations,
         QStringLiteral("recommendations/RecommendationsPage.qml"), QStringLiteral("recommendationsPage")},
        {QStringLiteral("itinerariesLabel"), QString(QChar(0xe55b)), Page::Itineraries,
         QStringLiteral("itineraries/ItinerariesPage.qml"), QStringLiteral("itinerariesPage")},
        {QStringLiteral("profileLabel"), QString(QChar(0xe7fd)), Page::Profile,
         QStringLiteral("profile/ProfilePage.qml"), QStringLiteral("profilePage")},
    };
    return all;
}

DashboardState::NavLayout DashboardState::layoutForWidth(qreal width) {
    // The wider test comes first: 950 has a rail too, so the reverse order would give the compact
    // one.
    if (Breakpoints::extendedRail(width))
        return NavLayout::ExtendedRail;
    if (Breakpoints::hasRail(width))
        return NavLayout::CompactRail;
    // Also an unknown (NaN) width: the narrow form fits everywhere.
    return NavLayout::Bottom;
}

void DashboardState::select(int index) {
    // The selected* getters pass the index to at() unchecked, so it must stay within the table.
    if (index < 0 || index >= sections().size() || index == _selectedIndex)
        return;
    _selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void DashboardState::setWidth(qreal width) {
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
    const NavLayout layout = layoutForWidth(width);
    // From 650 to 680 only widthChanged fires; going on to 700 also turns Bottom into CompactRail
    // and fires layoutChanged.
    if (layout != m_layout) {
        m_layout = layout;
        Q_EMIT layoutChanged();
    }
}

QVariantList DashboardState::sectionList() const {
    QVariantList list;
    for (const Section& section : sections())
        list.append(QVariantMap{{QStringLiteral("labelKey"), section.labelKey},
                                {QStringLiteral("icon"), section.icon},
                                {QStringLiteral("page"), static_cast<int>(section.page)}});
    return list;
}
