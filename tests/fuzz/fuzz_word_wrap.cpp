// Word wrap of arbitrary texts into arbitrary box widths: it must end, and
// the lines must be the text in order, broken only where a line may break
// (wrap_properties.h). Byte 0 gives the box width (-16..239), the further
// bytes are the text as UTF-8 (a zero byte a space), broken sequences and
// all, so missing glyphs and surrogate pairs are wrapped too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/widgets/fake_font.h"
#include "tests/widgets/wrap_properties.h"
#include "ui/text_widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FakeFont font;
    if (size == 0)
        return 0;
    const int32_t box = static_cast<int32_t>(data[0]) - 16;
    std::string text;
    for (size_t i = 1; i < size && i < 400; ++i)
        text += data[i] == 0 ? ' ' : static_cast<char>(data[i]);
    TextBlock block(WString::fromUtf8(text), font.get(), 0, 0, 0, box, 100, true, false);
    const std::string broken = wrap_properties::check(block);
    if (!broken.empty()) {
        std::fprintf(stderr, "word wrap at box %d: %s\n", box, broken.c_str());
        std::abort();
    }
    return 0;
}
