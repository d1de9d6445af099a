/*
 * Searches the item tree downwards by recursion and upwards by parent links, keeping no state
 * between calls.
 */
#include "item_tree.h"

bool ItemTree::contains(QQuickItem* ancestor, QQuickItem* item) {
    return ancestor && item && (ancestor == item || ancestor->isAncestorOf(item));
}

QQuickItem* ItemTree::visibleNamed(QQuickItem* root, const QString& objectName) {
    // A hidden item ends the search of its whole branch, whatever lies below it.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = visibleNamed(child, objectName))
            return found;
    return nullptr;
}

QQuickItem* ItemTree::glassBackdropAbove(QQuickItem* item) {
    // Starts at the parent: a backdrop named by the item itself does not count.
    for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
        if (auto* backdrop = at->property("glassBackdrop").value<QQuickItem*>())
            return backdrop;
    return nullptr;
}
