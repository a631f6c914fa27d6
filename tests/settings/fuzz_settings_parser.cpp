// Drives the settings file parser with arbitrary bytes. Besides not crashing,
// what it writes must read back to the same values: parse, write, parse and
// write again must give the same text.

#include "platform/config_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ConfigFile first = ConfigFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = first.serialize();
    const ConfigFile second = ConfigFile::parse(text);
    if (second.serialize() != text || second.values().size() != first.values().size())
        std::abort();
    return 0;
}
