// The parent-lock digest on the desktop: libsodium's crypto_pwhash.

#include "document/code_digest.h"

#include <cstring>
#include <sodium.h>

static_assert(CodeDigest::TextBytes == crypto_pwhash_STRBYTES);

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool CodeDigest::make(const char* code, size_t length, char (&out)[TextBytes])
{
    return sodiumReady() && crypto_pwhash_str(out, code, length, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                              crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

bool CodeDigest::verify(const char* digest, const char* code, size_t length)
{
    return sodiumReady() && crypto_pwhash_str_verify(digest, code, length) == 0;
}

bool CodeDigest::hasOwnLimits(const char* digest)
{
    return sodiumReady() && std::strncmp(digest, crypto_pwhash_argon2id_STRPREFIX, 10) == 0 &&
           crypto_pwhash_str_needs_rehash(digest, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

void CodeDigest::wipe(void* data, size_t size) { sodium_memzero(data, size); }
