// Text helpers of the service: the shared search folding and input checks, and user-name forms.
// All texts are UTF-8.
#pragma once

#include "text/search_folding.h"

#include <string>
#include <string_view>

namespace voyalo {

// A user name as given, made comparable: `name` is the NFC form without surrounding white space; `key`
// also ignores case and runs of spaces, and names that share a key are the same account. `problem` is
// set (and the rest is empty) when the name holds control characters, invisible characters, white space
// other than plain spaces, or is not UTF-8.
struct UsernameForm {
    std::string name;
    std::string key;
    std::string problem;
};
UsernameForm usernameForm(std::string_view given);

// The key of a name already stored (see UsernameForm), never refused.
std::string usernameKey(const std::string& stored);

} // namespace voyalo
