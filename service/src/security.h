// Password hashing (argon2id) and bearer tokens.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace voyalo {

// Thrown when more password checks wait than the queue may hold.
class HasherBusy : public std::runtime_error {
public:
    HasherBusy()
        : std::runtime_error("password hashing is busy") {}
};

// Hashes and checks passwords with argon2id at libsodium's interactive limits, on threads of its own:
// each operation needs 64 MiB and tens of milliseconds, so at most `parallel` run at once and at most
// `queueLimit` wait; past that a request is refused at once (HasherBusy) rather than holding a worker
// of the server for as long as a flood of sign-ins lasts.
class PasswordHasher {
public:
    PasswordHasher(int parallel, std::size_t queueLimit);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    std::string hash(std::string_view password);
    bool verify(const std::string& encodedHash, std::string_view password);
    // Spends the same effort as verify() and fails, so that an unknown name answers as slowly as a
    // wrong password.
    void verifyNothing(std::string_view password);

private:
    // Runs a job on the hashing threads and waits for it; HasherBusy when the queue is full.
    void run(const std::function<void()>& job);

    std::size_t m_queueLimit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
    std::string m_decoy;
};

// A new bearer token: 256 random bits, base64url without padding (43 characters).
std::string newToken();

// The stored form of a token (BLAKE2b-256 of its text). Tokens are looked up by this hash, so the
// comparison that matters never touches the secret itself.
std::vector<unsigned char> tokenHash(std::string_view token);

} // namespace voyalo
