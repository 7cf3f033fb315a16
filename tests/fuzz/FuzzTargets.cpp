// libFuzzer entry points, one per target: the build picks one with FUZZ_ENTRY (dat, check, import, roundtrip).
#include "tests/fuzz/FuzzCore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if FUZZ_ENTRY == 1
    // The moves come from the input itself, so a reported input replays exactly.
    std::uint64_t seed = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i)
        seed = (seed ^ data[i]) * 1099511628211ull;
    fuzzcore::ExerciseModel(data, size, seed);
#elif FUZZ_ENTRY == 2
    fuzzcore::ExerciseCheck(data, size);
#elif FUZZ_ENTRY == 3
    fuzzcore::ExerciseImport(data, size);
#elif FUZZ_ENTRY == 4
    fuzzcore::ExerciseRoundTrip(data, size);
#else
#error "FUZZ_ENTRY names no target"
#endif
    return 0;
}
