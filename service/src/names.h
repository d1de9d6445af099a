// New user names against look-alikes (Unicode TS 39, through ICU's spoof checker): names that could be
// taken for another are refused at registration.
#pragma once

#include <string>

namespace voyalo {

// Why a new name (in the normal form of usernameForm) is refused, or "" when it may be registered:
// blank-looking characters, no letter or digit at all, characters outside ordinary identifiers
// (fullwidth or mathematical letters, symbols), or letters of scripts that do not go together.
std::string lookAlikeProblem(const std::string& name);

// What a name looks like, whatever its case and spacing: two names with the same skeleton could be
// taken for each other ("Ana", "АNА" in Cyrillic).
std::string nameSkeleton(const std::string& name);

} // namespace voyalo
