// Decodes the GIF images of assets/ with the program's own decoder (giflib)
// and writes them as a C++ source of ready surfaces, for builds that carry no
// GIF decoder (the web page). Each image's pixels are run-length coded as
// 16-bit words: a word with the top bit set is a run of (word & 0x7FFF)
// copies of the next word; any other word is a count of literal pixels
// that follow.
//
// Usage: decode_assets OUTPUT.cpp IMAGE.gif...   (named <resource id>.gif)

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "raster/image_decoder.h"
#include "raster/image_resources.h"

// The decoder's own lookup of built-in images is not used here.
std::span<const uint8_t> FindImageResource(int32_t) { return {}; }

namespace {

constexpr size_t kMaxCount = 0x7FFF;

std::vector<uint16_t> runLengthCode(const Surface& image)
{
    const Pixel565* pixels = image.pixels.get();
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<uint16_t> words;
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < kMaxCount && pixels[i + run] == pixels[i])
            ++run;
        if (run >= 3) {
            words.push_back(static_cast<uint16_t>(0x8000 | run));
            words.push_back(pixels[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        size_t end = i;
        while (end < count && end - i < kMaxCount &&
               !(end + 2 < count && pixels[end] == pixels[end + 1] && pixels[end] == pixels[end + 2]))
            ++end;
        words.push_back(static_cast<uint16_t>(end - i));
        words.insert(words.end(), pixels + i, pixels + end);
        i = end;
    }
    return words;
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp IMAGE.gif...\n", argv[0]);
        return 2;
    }
    std::ostringstream body, table;
    body << "// Generated from assets/ by tools/decode_assets.cpp. Do not edit.\n"
            "#include \"raster/decoded_images.h\"\n\nnamespace {\n\n";
    for (int a = 2; a < argc; ++a) {
        const std::string path = argv[a];
        const std::string id = baseName(path);
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const SurfacePtr image = DecodeGif(bytes);
        if (!image) {
            std::fprintf(stderr, "%s: not a GIF image the program can decode\n", path.c_str());
            return 1;
        }
        const std::vector<uint16_t> words = runLengthCode(*image);
        body << "const uint16_t image" << id << "[] = {";
        for (size_t i = 0; i < words.size(); ++i)
            body << (i % 16 == 0 ? "\n" : "") << words[i] << ',';
        body << "};\n";
        table << "    {" << id << ", " << image->width << ", " << image->height << ", image" << id << ", "
              << words.size() << "},\n";
    }
    body << "\nconst DecodedImage kImages[] = {\n"
         << table.str() << "};\n\n} // namespace\n\n"
         << "std::span<const DecodedImage> DecodedImages() { return kImages; }\n";
    std::ofstream out(argv[1], std::ios::binary);
    out << body.str();
    return out.good() ? 0 : 1;
}
