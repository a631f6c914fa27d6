// The parent-lock digest in the web page: the page's Argon2id module
// (web/pre.js, Module.qcDigest), awaited here while the program's stack is
// set aside, so that the callers see a plain blocking call as on the desktop.

#include "document/code_digest.h"

#include <cstring>
#include <emscripten.h>

namespace {

// 1 with the digest text in out, 0 when it could not be made.
EM_ASYNC_JS(int, qcJsDigestMake, (const char* code, size_t length, char* out, size_t size), {
    const text = await Module.qcDigest.make(HEAPU8.slice(code, code + length));
    if (!text || lengthBytesUTF8(text) + 1 > size)
        return 0;
    stringToUTF8(text, out, size);
    return 1;
});

EM_ASYNC_JS(int, qcJsDigestVerify, (const char* digest, const char* code, size_t length), {
    return (await Module.qcDigest.verify(UTF8ToString(digest), HEAPU8.slice(code, code + length))) ? 1 : 0;
});

} // namespace

bool CodeDigest::make(const char* code, size_t length, char (&out)[TextBytes])
{
    return qcJsDigestMake(code, length, out, TextBytes) == 1 && isOwnEncoding(out);
}

bool CodeDigest::verify(const char* digest, const char* code, size_t length)
{
    return isOwnEncoding(digest) && qcJsDigestVerify(digest, code, length) == 1;
}

bool CodeDigest::hasOwnLimits(const char* digest) { return isOwnEncoding(digest); }

void CodeDigest::wipe(void* data, size_t size)
{
    // A volatile store is never left out as dead.
    auto* bytes = static_cast<volatile unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}
