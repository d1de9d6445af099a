/*
 * Runs password hashing on a small pool of threads fed by a bounded queue, and makes and hashes
 * bearer tokens on the calling thread. Callers of hash() and verify() block in run() until their
 * job has finished, so a job may use the caller's local variables. sodium_init() must have
 * succeeded before any of this is used.
 */
#include "security.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

namespace voyalo {
namespace {

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzing build hashes at argon2id's lowest cost: the hashing is libsodium's, not what is fuzzed,
// and at the interactive cost a request that reaches it would take tens of milliseconds.
constexpr unsigned long long hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::size_t hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
#else
constexpr unsigned long long hashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t hashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
#endif

} // namespace

PasswordHasher::PasswordHasher(int parallel, std::size_t queueLimit)
    : m_queueLimit(queueLimit) {
    for (int i = 0; i < std::clamp(parallel, 1, 16); ++i) {
        m_threads.emplace_back([this] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                    // Awake with no job means stopping: jobs still queued are run first, so no
                    // caller is left waiting in run().
                    if (m_jobs.empty())
                        return;
                    job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                job();
            }
        });
    }
    // The decoy goes through run(), so it can be made only once the threads above exist, and it
    // needs a queueLimit of at least 1.
    std::array<unsigned char, 32> noise{};
    randombytes_buf(noise.data(), noise.size());
    m_decoy = hash(std::string_view(reinterpret_cast<const char*>(noise.data()), noise.size()));
}

PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void PasswordHasher::run(const std::function<void()>& job) {
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    {
        std::lock_guard lock(m_mutex);
        // Jobs being run have already left the queue: with 2 threads and a limit of 16, up to 18
        // can be under way.
        if (m_jobs.size() >= m_queueLimit)
            throw HasherBusy();
        m_jobs.emplace_back([&] {
            try {
                job();
            } catch (...) {
                // Carried over to the caller, as an exception leaving a thread would end the
                // process.
                failure = std::current_exception();
            }
            // Notified with the lock held: once the caller sees done it returns and destroys
            // doneSignal, so the signal must not be touched after unlocking.
            std::lock_guard doneLock(doneMutex);
            done = true;
            doneSignal.notify_one();
        });
    }
    m_wake.notify_one();
    // Bounded by the queue: at most queueLimit jobs of tens of milliseconds each run before this one.
    std::unique_lock doneLock(doneMutex);
    doneSignal.wait(doneLock, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

std::string PasswordHasher::hash(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    bool ok = false;
    run([&] {
        ok = crypto_pwhash_str_alg(out.data(), password.data(), password.size(), hashOpsLimit, hashMemLimit,
                                   crypto_pwhash_ALG_ARGON2ID13) == 0;
    });
    if (!ok)
        throw std::runtime_error("password hashing ran out of memory");
    return std::string(out.data());
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) {
    bool accepted = false;
    run([&] {
        // The salt and cost are read from encodedHash, so hashes made under other limits still
        // verify.
        accepted = crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
    });
    return accepted;
}

void PasswordHasher::verifyNothing(std::string_view password) {
    verify(m_decoy, password);
}

std::string newToken() {
    std::array<unsigned char, 32> bits{};
    randombytes_buf(bits.data(), bits.size());
    std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
    sodium_bin2base64(text.data(), text.size(), bits.data(), bits.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // sodium_memzero() is not optimised away, as clearing a dying buffer by memset might be.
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
