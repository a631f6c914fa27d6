// Compares PNG files by their decoded pixels, so that how a file is
// compressed never matters to the tests that guard the screenshots.
// Usage: qc-png-pixels same A B   (0 when both decode to the same pixels,
//                                  1 when they differ, 2 when one is no PNG)
//        qc-png-pixels squeeze FILE (re-encodes FILE in place when that
//                                  makes it smaller and keeps its pixels)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "raster/png_encoder.h"

namespace {

bool load(const char* path, std::vector<uint8_t>& bytes, DecodedPng& png)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!DecodePng(bytes, png)) {
        std::fprintf(stderr, "%s: no PNG that can be read\n", path);
        return false;
    }
    return true;
}

bool samePixels(const DecodedPng& a, const DecodedPng& b)
{
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<uint8_t> bytesA, bytesB;
    DecodedPng a, b;
    if (argc == 4 && std::strcmp(argv[1], "same") == 0) {
        if (!load(argv[2], bytesA, a) || !load(argv[3], bytesB, b))
            return 2;
        return samePixels(a, b) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "squeeze") == 0) {
        if (!load(argv[2], bytesA, a))
            return 2;
        const std::vector<uint8_t> smaller = EncodePngRgba(a.width, a.height, a.rgba);
        if (!DecodePng(smaller, b) || !samePixels(a, b) || smaller.size() >= bytesA.size())
            return 0;
        std::string error;
        if (!WriteFileAtomically(argv[2], smaller, FileAccess::Shared, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::printf("%s: %zu -> %zu bytes\n", argv[2], bytesA.size(), smaller.size());
        return 0;
    }
    std::fprintf(stderr, "usage: %s same A B | squeeze FILE\n", argv[0]);
    return 2;
}
