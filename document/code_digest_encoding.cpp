#include "document/code_digest.h"

namespace {

constexpr std::string_view kPrefix = "$argon2id$v=19$m=65536,t=2,p=1$";
// Unpadded base64 of the 16-byte salt and the 32-byte hash.
constexpr size_t kSaltChars = 22;
constexpr size_t kHashChars = 43;

bool isBase64(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isBase64Run(std::string_view text)
{
    for (char c : text)
        if (!isBase64(c))
            return false;
    return true;
}

} // namespace

bool CodeDigest::isOwnEncoding(std::string_view text)
{
    if (text.size() != kPrefix.size() + kSaltChars + 1 + kHashChars || !text.starts_with(kPrefix))
        return false;
    const std::string_view rest = text.substr(kPrefix.size());
    return isBase64Run(rest.substr(0, kSaltChars)) && rest[kSaltChars] == '$' &&
           isBase64Run(rest.substr(kSaltChars + 1));
}
