/*
 * Serves a list of destinations to views and replaces it as a whole, never row by row. A request
 * passes the index check in data() and then goes to destinationData, which is static and needs
 * only a record, so other models can give the same values for the same roles. Texts for display
 * are bounded there, while the stored records stay complete.
 */
#include "destination_list_model.h"

#include "core/asset_url.h"
#include "models/display_text.h"

QString destinationTransitionTag(const QString& destinationId) {
    return QStringLiteral("destination-") + destinationId;
}

DestinationListModel::DestinationListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void DestinationListModel::setDestinations(QList<Destination> destinations) {
    // The sizes are compared before the move overwrites the old list. The signal waits until the
    // reset has ended, so its receivers read the new count; a list of equal size resets the rows
    // without it.
    const bool countChanges = destinations.size() != m_destinations.size();
    beginResetModel();
    m_destinations = std::move(destinations);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int DestinationListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const {
    // This also rejects an index from another model or past the last row, so at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The extent is left at its default, so this model's rows get the card bounds; the longer
    // texts need a direct call with Extent::Whole.
    return destinationData(m_destinations.at(index.row()), role);
}

QVariant DestinationListModel::destinationData(const Destination& destination, int role, Extent extent) {
    // A card shows two lines of the name and three of the description; the detail page every line.
    // The bounds keep a huge text from stalling the frame that lays it out.
    const bool card = extent == Extent::Card;
    const qsizetype lineLength = card ? 160 : 1000;
    const qsizetype descriptionLength = card ? 400 : -1;
    const qsizetype tagCount = card ? 12 : 100;
    switch (role) {
    // The id is given unshortened, so it still matches the record in a lookup.
    case IdRole:
        return destination.id;
    case Qt::DisplayRole:
    case NameRole:
        return displayText(destination.name, TextLines::One, lineLength);
    case CountryRole:
        return displayText(destination.country, TextLines::One, lineLength);
    case LocationRole:
        return displayText(destination.location.value_or(QString()), TextLines::One, lineLength);
    case LocationTextRole:
        // The country stands in only for an absent location; one that is present but empty is used
        // as it is.
        return displayText(destination.location.value_or(destination.country), TextLines::One, lineLength);
    case DescriptionRole:
        return displayText(destination.description.value_or(QString()), TextLines::Many, descriptionLength);
    case HasDescriptionRole:
        // This tests the record's own text, not the form prepared for display.
        return destination.description.has_value() && !destination.description->isEmpty();
    case TagsRole:
        return displayTexts(destination.tags, tagCount, 60);
    case ImageUrlRole:
        return resolveAssetUrl(destination.imageUrl).value_or(QString());
    case HasImageRole:
        // The same resolver decides both picture roles, so an address that cannot be resolved
        // counts as no picture.
        return resolveAssetUrl(destination.imageUrl).has_value();
    case TransitionTagRole:
        return destinationTransitionTag(destination.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> DestinationListModel::roleNames() const {
    // This map replaces the base class's names, so delegates reach the name as "name", not
    // "display".
    return {
        {IdRole, "destinationId"},
        {NameRole, "name"},
        {CountryRole, "country"},
        {LocationRole, "location"},
        {LocationTextRole, "locationText"},
        {DescriptionRole, "description"},
        {HasDescriptionRole, "hasDescription"},
        {TagsRole, "tags"},
        {ImageUrlRole, "imageUrl"},
        {HasImageRole, "hasImage"},
        {TransitionTagRole, "transitionTag"},
    };
}
