#include "core/logfile/LogScrambler.h"

#include <algorithm>

namespace {

// The key repeated, so that a run of up to BlockSize characters starting at any key position
// reads its key values from one contiguous array (lets the compiler vectorise the loops).
constexpr size_t BlockSize = 2048;

struct KeyStream {
    uint8_t values[27 + BlockSize];
    KeyStream() {
        for (size_t i = 0; i < sizeof values; ++i) values[i] = ScrambleKey[i % 27];
    }
};

const KeyStream& Stream() {
    static const KeyStream stream;
    return stream;
}

}  // namespace

// The two loops below are the hottest of loading and saving; GCC vectorises them only from -O3.
#if defined(__GNUC__) && !defined(__clang__)
#define ORVANE_VECTORISE __attribute__((optimize("O3")))
#else
#define ORVANE_VECTORISE
#endif

ORVANE_VECTORISE uint32_t LogScrambler::UnscrambleInto(const char* from, char* to, size_t size,
                                                       int position) {
    const uint8_t* keys = Stream().values;
    const auto* in = reinterpret_cast<const uint8_t*>(from);
    auto* out = reinterpret_cast<uint8_t*>(to);
    uint32_t sum = 0;
    while (size > 0) {
        const size_t n = std::min(size, BlockSize);
        const uint8_t* key = keys + position;
        for (size_t i = 0; i < n; ++i) {
            int c = int(in[i]) - int(key[i]);
            c += c < 32 ? 95 : 0;
            out[i] = uint8_t(c);
            sum += uint8_t(c);
        }
        position = int((size_t(position) + n) % 27);
        in += n;
        out += n;
        size -= n;
    }
    return sum;
}

void LogScrambler::Unscramble(char* data, size_t size, bool count) {
    const uint32_t sum = UnscrambleInto(data, data, size, position_);
    position_ = int((size_t(position_) + size) % 27);
    if (count) sum_ += sum;
}

ORVANE_VECTORISE uint32_t LogScrambler::ScrambleAt(char* data, size_t size, int position) {
    const uint8_t* keys = Stream().values;
    auto* bytes = reinterpret_cast<uint8_t*>(data);
    uint32_t sum = 0;
    while (size > 0) {
        const size_t n = std::min(size, BlockSize);
        const uint8_t* key = keys + position;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = bytes[i];
            sum += c;
            int s = int(c) + int(key[i]);
            s -= s >= 127 ? 95 : 0;
            bytes[i] = uint8_t(s);
        }
        position = int((size_t(position) + n) % 27);
        bytes += n;
        size -= n;
    }
    return sum;
}

void LogScrambler::Scramble(char* data, size_t size) {
    Skip(size, ScrambleAt(data, size, position_));
}
