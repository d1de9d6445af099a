/*
 * Folds the query and each destination's text alike, then keeps, in catalogue order, the
 * destinations that contain all the query's words.
 */
#include "destination_search.h"

#include "text/search_folding.h"

#include <algorithm>
#include <string>
#include <vector>

QList<Destination> searchDestinations(const QList<Destination>& catalogue, const QString& query) {
    const std::vector<std::string> words = voyalo::splitWords(voyalo::foldForSearch(query.toStdString()));
    QList<Destination> found;
    for (const Destination& destination : catalogue) {
        // Fields are separated by "|", which folding never gives, so that no word spans two.
        std::string haystack = voyalo::foldForSearch(destination.name.toStdString()) + '|' +
                               voyalo::foldForSearch(destination.location.value_or(QString()).toStdString());
        for (const QString& tag : destination.tags)
            haystack += '|' + voyalo::foldForSearch(tag.toStdString());
        // Words match as substrings and may be found in different fields: "par" is found inside a
        // folded "paris". With no words, all_of is true, which keeps the whole catalogue.
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::string& word) { return haystack.find(word) != std::string::npos; }))
            found.append(destination);
    }
    return found;
}
