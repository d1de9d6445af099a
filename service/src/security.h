// Password hashing (argon2id) and bearer tokens.
#pragma once

#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

namespace voyalo {

// Hashes and checks passwords with argon2id at libsodium's interactive limits. Each operation needs
// 64 MiB, so at most `parallel` of them run at once; the others wait their turn.
class PasswordHasher {
public:
    explicit PasswordHasher(int parallel);

    std::string hash(std::string_view password);
    bool verify(const std::string& encodedHash, std::string_view password);
    // Spends the same effort as verify() and fails, so that an unknown name answers as slowly as a
    // wrong password.
    void verifyNothing(std::string_view password);

private:
    std::counting_semaphore<64> slots_;
    std::string decoy_;
};

// A new bearer token: 256 random bits, base64url without padding (43 characters).
std::string newToken();

// The stored form of a token (BLAKE2b-256 of its text). Tokens are looked up by this hash, so the
// comparison that matters never touches the secret itself.
std::vector<unsigned char> tokenHash(std::string_view token);

} // namespace voyalo
