#pragma once

#include <cstddef>
#include <string_view>

// The parent-lock code's digest: Argon2id with the interactive limits (two
// passes over 64 MiB, one lane, a random 16-byte salt, a 32-byte hash) in
// the standard encoded text "$argon2id$v=19$m=65536,t=2,p=1$SALT$HASH". The
// desktop computes it with libsodium; the web page with its own Argon2id
// module, which writes the same text, so a settings file moves between them.
class CodeDigest {
public:
    // The longest digest text and its terminating zero.
    static constexpr size_t TextBytes = 128;

    // Writes the digest of the code into out (zero-terminated). False when
    // it could not be computed; out is then unspecified.
    static bool make(const char* code, size_t length, char (&out)[TextBytes]);
    // Whether the code is the one the digest was made from.
    static bool verify(const char* digest, const char* code, size_t length);
    // Whether the text is an Argon2id digest made with exactly these limits
    // (a digest that asks for more work would freeze the screen for minutes).
    static bool hasOwnLimits(const char* digest);
    // Overwrites secret bytes so that the compiler cannot leave them out.
    static void wipe(void* data, size_t size);

    // The check of hasOwnLimits on the text alone: the prefix with these
    // limits, then a salt and a hash of the lengths made here, in unpadded
    // standard base64.
    static bool isOwnEncoding(std::string_view text);
};
