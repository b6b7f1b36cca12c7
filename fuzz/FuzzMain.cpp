// The libFuzzer entry of one target; LUMORA_FUZZ_TARGET names it at build time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const lumora::fuzz::FuzzTarget& target =
        lumora::fuzz::FindFuzzTarget(LUMORA_FUZZ_TARGET);
    try {
        target.check(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const lumora::Error&) {
        // Refused with a message for the user: what a parser should do with bad input.
    } catch (const std::exception& error) {
        // Anything else would end the program without a message: a finding.
        std::fprintf(stderr, "%s: unexpected exception: %s\n", LUMORA_FUZZ_TARGET, error.what());
        std::abort();
    }
    return 0;
}
