#include "secret_service.h"

// Windows' credential manager belongs to the user's session: there is no bus to find and no keyring
// to unlock, and QtKeychain reaches it directly.
QCoro::Task<SecretService> secretService() {
    co_return SecretService::Ready;
}

bool credentialStoreConfigured() {
    return true;
}
