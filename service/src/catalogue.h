// The catalogue of destinations: seed data, search and recommendations.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voyalo {

struct Destination {
    std::int64_t id = 0;
    std::string name;
    std::string country;
    std::optional<std::string> location;
    std::optional<std::string> description;
    std::vector<std::string> tags;
    std::optional<std::string> imageUrl; // a path below the service ("/static/...") or an absolute URL
    int featuredRank = 0;                // order of the picks for a traveller with no plans yet
};

// The places the service starts with (ids 1..N, stable across releases).
const std::vector<Destination>& seedDestinations();

class Catalogue {
public:
    explicit Catalogue(std::vector<Destination> destinations);

    const std::vector<Destination>& all() const { return m_destinations; }
    const Destination* find(std::int64_t id) const;

    // Destinations whose name, location or tags hold every word of the query, compared without case
    // and accents; an empty query (or one without words) gives every destination. Catalogue order.
    std::vector<const Destination*> search(std::string_view query) const;

    // Up to `count` destinations for a traveller who chose `chosen` (destination ids of all their
    // plans, repeats included). Places not chosen yet come first, ranked by how often their tags occur
    // among the chosen places, then by featured rank; chosen places fill the list only when too few
    // remain, the least chosen first. The same input always gives the same list.
    std::vector<const Destination*> recommend(const std::vector<std::int64_t>& chosen,
                                              std::size_t count) const;

private:
    std::vector<Destination> m_destinations;
    std::vector<std::string> m_haystacks; // folded name, location and tags, one per destination
};

} // namespace voyalo
