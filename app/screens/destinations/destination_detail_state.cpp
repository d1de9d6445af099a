/*
 * Fills the detail page's fields from one destination through the list model's own role lookup,
 * asking for the whole extent of each text.
 */
#include "destination_detail_state.h"

#include "models/destination_list_model.h"
#include "models/display_text.h"

DestinationDetailState::DestinationDetailState(QObject* parent)
    : QObject(parent) {}

void DestinationDetailState::setDestination(const Destination& destination) {
    using Model = DestinationListModel;
    const auto whole = [&destination](int role) {
        return Model::destinationData(destination, role, Model::Extent::Whole);
    };
    m_name = whole(Model::NameRole).toString();
    m_locationText = whole(Model::LocationTextRole).toString();
    m_descriptionPieces = textPieces(whole(Model::DescriptionRole).toString(), descriptionPieceLength);
    m_hasDescription = whole(Model::HasDescriptionRole).toBool();
    m_tags = whole(Model::TagsRole).toStringList();
    m_imageUrl = whole(Model::ImageUrlRole).toString();
    // One signal serves all the properties, so it comes last: bindings re-read on it and would
    // otherwise mix two destinations.
    Q_EMIT destinationChanged();
}
