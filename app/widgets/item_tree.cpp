#include "item_tree.h"

bool ItemTree::contains(QQuickItem* ancestor, QQuickItem* item) {
    return ancestor && item && (ancestor == item || ancestor->isAncestorOf(item));
}

QQuickItem* ItemTree::glassBackdropAbove(QQuickItem* item) {
    for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
        if (auto* backdrop = at->property("glassBackdrop").value<QQuickItem*>())
            return backdrop;
    return nullptr;
}
