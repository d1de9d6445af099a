/*
 * Holds a fixed list of places in and around Yaoundé and answers lookups over it. A Catalogue
 * sorts its destinations by id once and builds one folded search text for each at the same index.
 * find needs that order for its binary search, and search needs the two vectors to stay parallel.
 * recommend uses find to turn past choices into tag weights, then sorts the whole list by one
 * composite key. The results of all three are pointers into the catalogue's own vector, so they
 * must not outlive it.
 */
#include "catalogue.h"

#include "text.h"

#include <algorithm>
#include <tuple>

namespace voyalo {
namespace {

// Takes its strings and tags by value and moves them into the record. An argument of std::nullopt
// stays an absent field, which differs from an empty string, and an empty tag list is valid.
Destination place(std::int64_t id, std::string name, std::optional<std::string> location,
                  std::vector<std::string> tags, std::optional<std::string> description,
                  std::optional<std::string> imageUrl, int featuredRank) {
    Destination d;
    d.id = id;
    d.name = std::move(name);
    d.country = "Cameroon";
    d.location = std::move(location);
    d.description = std::move(description);
    d.tags = std::move(tags);
    d.imageUrl = std::move(imageUrl);
    d.featuredRank = featuredRank;
    return d;
}

// The name goes into the path unchanged, with no escaping, so it has to be usable in a URL
// already: "mont-febe" gives "/static/images/mont-febe.png".
std::string picture(std::string_view name) {
    return "/static/images/" + std::string(name) + ".png";
}

} // namespace

// The list is built on the first call and shared from then on; C++ guarantees that concurrent
// first calls build it once. The number that ends each entry is its featured rank, which is
// independent of the id: id 6 has rank 7 and id 7 has rank 6. The ranks 1 to 20 are each used
// once.
const std::vector<Destination>& seedDestinations() {
    // A few entries deliberately lack a location, a description, tags or a picture, and two point at
    // pictures hosted elsewhere, so that clients meet every shape of record.
    static const std::vector<Destination> seed = {
        place(1, "Mont Fébé", "Mont Fébé, north of Yaoundé", {"nature", "viewpoint", "hiking"},
              "The forested hill that watches over the north of the city. A winding road climbs past the "
              "Benedictine monastery to a ridge where the whole of Yaoundé spreads out below, greenest in "
              "the early morning before the haze rises.",
              picture("mont-febe"), 1),
        place(2, "Basilique Marie-Reine-des-Apôtres", "Mvolyé, Yaoundé",
              {"religion", "architecture", "history"},
              "A large modern basilica on the Mvolyé hill, raised where the first Catholic missionaries "
              "settled at the start of the twentieth century. Its sweeping roof and bright nave draw "
              "pilgrims and visitors alike, and the forecourt looks out over the southern districts.",
              picture("basilique-marie-reine"), 2),
        place(3, "Musée National du Cameroun", "Centre-ville, Yaoundé", {"museum", "history", "architecture"},
              "The national museum fills the former presidential palace in the administrative centre. Its "
              "rooms follow the country's story from its kingdoms and peoples through the colonial years "
              "to independence, with masks, thrones, textiles and everyday objects from every region.",
              picture("musee-national"), 3),
        place(4, "Monument de la Réunification", "Yaoundé", {"monument", "history", "architecture"},
              "A spiralling concrete monument from the 1970s that celebrates the union of the country's "
              "French- and English-speaking parts. Walk up the ramp of its double spiral for a view over "
              "the surrounding quarters; the statues at its foot tell the story of the reunification.",
              picture("monument-reunification"), 4),
        place(5, "Lac Municipal", "Centre-ville, Yaoundé", {"nature", "lake", "park"},
              "A man-made lake below the city hall, ringed with trees and footpaths. Joggers come at dawn, "
              "families at the weekend, and in the late afternoon the water mirrors the towers of the "
              "centre.",
              picture("lac-municipal"), 5),
        place(6, "Marché Mokolo", "Mokolo, Yaoundé", {"market", "shopping", "food"},
              "The busiest market of the capital, a maze of stalls selling wax-print cloth, spices, "
              "plantains, second-hand clothes and household goods. Come in the morning, keep your bag "
              "close and be ready to bargain.",
              picture("marche-mokolo"), 7),
        place(7, "Zoo de Mvog-Betsi", "Mvog-Betsi, Yaoundé", {"wildlife", "family", "nature"},
              "A small zoological garden in the west of the city, best known for its primates, among them "
              "chimpanzees and gorillas rescued from the bushmeat trade. Keepers and volunteers tell each "
              "animal's story.",
              picture("zoo-mvog-betsi"), 6),
        place(8, "Cathédrale Notre-Dame-des-Victoires", "Centre-ville, Yaoundé", {"religion", "architecture"},
              "The metropolitan cathedral stands in the heart of the city. On Sunday mornings its long "
              "nave fills with choirs singing in French and in Ewondo.",
              picture("cathedrale-notre-dame"), 9),
        place(9, "Monastère bénédictin du Mont Fébé", "Mont Fébé, Yaoundé", {"museum", "art", "religion"},
              "The Benedictine monks on Mont Fébé keep a quiet museum of central African art: carved "
              "masks, statues, bronzes and musical instruments, shown in the calm of the monastery.",
              picture("monastere-mont-febe"), 8),
        place(10, "Palais Polyvalent des Sports", "Warda, Yaoundé", {"sport", "architecture", "events"},
              "An indoor arena for basketball, handball and volleyball, concerts and national events. Its "
              "curved roof is a landmark on the way into the centre.",
              picture("palais-des-sports"), 12),
        place(11, "Marché Central", "Centre-ville, Yaoundé", {"market", "shopping"},
              "A market on several floors in the commercial heart of the city, where cloth traders and "
              "tailors share the aisles with food sellers and phone repairers.",
              picture("marche-central"), 13),
        place(12, "Palais de l'Unité", "Etoudi, Yaoundé", {"architecture", "landmark"},
              "The seat of the presidency crowns a hill at Etoudi. It is closed to visitors and "
              "photographs of the grounds are not allowed, but the avenue that leads up to it is one of "
              "the grand approaches of the city.",
              std::nullopt, 16),
        place(13, "Stade Ahmadou Ahidjo", "Mfandena, Yaoundé", {"sport", "football", "events"},
              "The historic football stadium of the capital, where the national team has played many of "
              "its great matches. On match days the whole of Mfandena hums with drums, horns and green, "
              "red and yellow shirts.",
              picture("stade-ahmadou-ahidjo"), 11),
        place(14, "Bois Sainte-Anastasie", "Centre-ville, Yaoundé", {"park", "nature", "family"},
              "A shady park near the city hall with paths, benches and old trees: a welcome pause between "
              "the ministries and the markets.",
              picture("bois-sainte-anastasie"), 10),
        place(15, "Musée La Blackitude", std::nullopt, {"museum", "culture", "art"},
              "A small museum devoted to the traditions of the peoples of Cameroon, with a reconstructed "
              "royal hall, costumes and instruments; the guides explain the customs behind each piece.",
              picture("musee-blackitude"), 14),
        place(16, "Réserve de la Méfou", "Méfou, south of Yaoundé", {"wildlife", "nature", "day trip"},
              "A forest sanctuary about an hour from the city where orphaned chimpanzees, gorillas and "
              "monkeys live in large wooded enclosures. Guided walks follow the trails between the groups.",
              picture("reserve-mefou"), 15),
        place(17, "Quartier Bastos", "Bastos, Yaoundé", {"food", "nightlife", "neighbourhood"}, std::nullopt,
              picture("quartier-bastos"), 17),
        place(18, "Hôtel de Ville", "Centre-ville, Yaoundé", {},
              "The city hall overlooks the municipal lake from its hill; the square in front of it hosts "
              "parades and celebrations on public holidays.",
              picture("hotel-de-ville"), 18),
        place(19, "Institut Français du Cameroun", "Centre-ville, Yaoundé", {"culture", "cinema", "music"},
              "Concerts, films, exhibitions and a library under one roof; the garden café is a meeting "
              "place for artists and students.",
              picture("institut-francais"), 19),
        place(20, "Marché du Mfoundi", "Mfoundi, Yaoundé", {"market", "food"},
              "A wholesale food market where lorries from the countryside unload plantains, cassava, "
              "tomatoes and fruit before dawn, and restaurant cooks come early for the best of it.",
              picture("marche-mfoundi"), 20),
    };
    return seed;
}

// The input may come in any order. Entries with equal ids are kept, not merged, and find then
// returns whichever of them the sort put first.
Catalogue::Catalogue(std::vector<Destination> destinations)
    : m_destinations(std::move(destinations)) {
    // This has to come before the search texts are built: text i belongs to destination i, and
    // sorting afterwards would pair places with the text of others.
    std::sort(m_destinations.begin(), m_destinations.end(),
              [](const Destination& a, const Destination& b) { return a.id < b.id; });
    m_haystacks.reserve(m_destinations.size());
    // The description is left out of the search text, so a word that occurs only there finds
    // nothing. An absent location is folded as an empty string and keeps its separator.
    for (const auto& d : m_destinations) {
        // Fields are separated by "|", which folding never produces, so no word matches across two.
        std::string haystack = foldForSearch(d.name) + "|" + foldForSearch(d.location.value_or(""));
        // Each tag becomes a field of its own, so a place with three tags ends up with four
        // separators: one before the location and one before each tag.
        for (const auto& tag : d.tags)
            haystack += "|" + foldForSearch(tag);
        m_haystacks.push_back(std::move(haystack));
    }
}

// Returns null for an unknown id. The search halves the range at each step, which works only
// because the constructor sorted by id.
const Destination* Catalogue::find(std::int64_t id) const {
    const auto it = std::lower_bound(m_destinations.begin(), m_destinations.end(), id,
                                     [](const Destination& d, std::int64_t wanted) { return d.id < wanted; });
    // lower_bound stops at the first id that is not smaller than the wanted one, which may be a
    // larger id or the end. With ids 1 and 3, asking for 2 lands on 3 and gives null, and asking
    // for 4 lands on the end, which must be tested before it is dereferenced.
    return it != m_destinations.end() && it->id == id ? &*it : nullptr;
}

std::vector<const Destination*> Catalogue::search(std::string_view query) const {
    // The query goes through the same folding as the stored texts; without it, differences of case
    // or accent would prevent a match.
    const auto words = splitWords(foldForSearch(query));
    std::vector<const Destination*> found;
    for (std::size_t i = 0; i < m_destinations.size(); ++i) {
        const auto& haystack = m_haystacks[i];
        // Each word is looked for as a plain substring, in any field and in any order, so "port"
        // matches the tag "sport". With no words at all, all_of is true and each destination is
        // returned.
        const bool matches = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return haystack.find(word) != std::string::npos;
        });
        if (matches)
            found.push_back(&m_destinations[i]);
    }
    return found;
}

std::vector<const Destination*> Catalogue::recommend(const std::vector<std::int64_t>& chosen,
                                                     std::size_t count) const {
    // Unknown ids are counted here too, but have no effect, since the counts are later looked up
    // only by the ids of catalogue entries.
    std::map<std::int64_t, int> timesChosen;
    std::map<std::string, int> tagWeight;
    for (const auto id : chosen) {
        ++timesChosen[id];
        // Repeats add their tags again, so a place chosen twice weighs double. For chosen ids 1, 1
        // and 5, "nature" gets 3, "viewpoint" and "hiking" 2 each, "lake" and "park" 1 each.
        if (const auto* d = find(id)) {
            for (const auto& tag : d->tags)
                ++tagWeight[tag];
        }
    }
    struct Ranked {
        const Destination* destination;
        // Compared from left to right: times chosen, negated affinity, featured rank, id. The id
        // settles any remaining tie, so with unique ids the result is fixed although std::sort
        // does not keep equal elements in order.
        std::tuple<int, int, int, std::int64_t> key; // ascending order
    };
    std::vector<Ranked> ranked;
    for (const auto& d : m_destinations) {
        const auto it = timesChosen.find(d.id);
        const int chosenCount = it == timesChosen.end() ? 0 : it->second;
        // The sum of the weights of the place's own tags. Continuing with ids 1, 1 and 5, id 14
        // (park, nature, family) gets 1 + 3 + 0 = 4 and id 7 (wildlife, family, nature) gets 3.
        int affinity = 0;
        for (const auto& tag : d.tags) {
            const auto w = tagWeight.find(tag);
            affinity += w == tagWeight.end() ? 0 : w->second;
        }
        // Affinity is negated so that the strongest match sorts first in ascending order. In the
        // example, id 14 has the key (0, -4, 10, 14) and precedes id 7 with (0, -3, 6, 7), despite
        // its later featured rank. Id 5, chosen once, and id 1, chosen twice, come last.
        ranked.push_back({&d, {chosenCount, -affinity, d.featuredRank, d.id}});
    }
    // With nothing chosen, the counts and affinities are all zero and the featured rank alone
    // decides: the seed list then starts with ids 1, 2, 3, 4, 5, 7, 6.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    std::vector<const Destination*> picks;
    // A count above the catalogue's size returns the whole ranking, and zero returns an empty
    // list.
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        picks.push_back(ranked[i].destination);
    return picks;
}

} // namespace voyalo
