#include "security.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace voyalo {
namespace {

class SlotGuard {
public:
    explicit SlotGuard(std::counting_semaphore<64>& slots)
        : slots_(slots) {
        slots_.acquire();
    }
    ~SlotGuard() { slots_.release(); }
    SlotGuard(const SlotGuard&) = delete;
    SlotGuard& operator=(const SlotGuard&) = delete;

private:
    std::counting_semaphore<64>& slots_;
};

} // namespace

PasswordHasher::PasswordHasher(int parallel)
    : slots_(std::clamp(parallel, 1, 64)) {
    std::array<unsigned char, 32> noise{};
    randombytes_buf(noise.data(), noise.size());
    decoy_ = hash(std::string_view(reinterpret_cast<const char*>(noise.data()), noise.size()));
}

std::string PasswordHasher::hash(std::string_view password) {
    SlotGuard slot(slots_);
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::string(out.data());
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) {
    SlotGuard slot(slots_);
    return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view password) {
    verify(decoy_, password);
}

std::string newToken() {
    std::array<unsigned char, 32> bits{};
    randombytes_buf(bits.data(), bits.size());
    std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
    sodium_bin2base64(text.data(), text.size(), bits.data(), bits.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bits.data(), bits.size());
    return std::string(text.data());
}

std::vector<unsigned char> tokenHash(std::string_view token) {
    std::vector<unsigned char> out(crypto_generichash_BYTES);
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return out;
}

} // namespace voyalo
