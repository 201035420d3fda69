// libFuzzer target over the line breakers (built with clang, see CMakeLists.txt).
#include <cstdio>
#include <cstdlib>

#include "wrap_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = wrap_check::CheckBytes(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "line breaker: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
