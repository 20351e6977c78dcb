#pragma once
// The scramble of the log files: every character is shifted by the key value at the running key
// position (1..27, never reset between lines) and wrapped into the printable range. The running
// checksum is the wrapping 32-bit sum of the plain character codes.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::array<uint8_t, 27> ScrambleKey = {10, 57, 27, 71, 68, 81, 93, 64, 61,
                                                        21, 79, 33, 8,  78, 86, 7,  60, 65,
                                                        40, 74, 53, 93, 41, 5,  83, 85, 56};

class LogScrambler {
public:
    // Back to key position 1 and checksum 0.
    void Reset() {
        position_ = 0;
        sum_ = 0;
    }
    // Unscrambles `size` bytes in place; adds the plain codes to the checksum when `count`.
    void Unscramble(char* data, size_t size, bool count);
    // Adds the plain codes to the checksum, then scrambles in place.
    void Scramble(char* data, size_t size);
    int32_t Checksum() const { return int32_t(sum_); }
    int KeyPosition() const { return position_ + 1; }  // 1..27

    // Unscrambles `size` bytes of `from` into `to` (which may be `from`), the first at the 0-based
    // key position `position`; returns the sum of the plain codes. Any stretch of a file can be
    // unscrambled on its own this way: its key position is the count of characters before it
    // that are not line ends, modulo 27.
    static uint32_t UnscrambleInto(const char* from, char* to, size_t size, int position);
    // Scrambles `size` bytes in place, the first at the 0-based key position `position`; returns
    // the sum of the plain codes (so stretches of one file can be scrambled on several threads).
    static uint32_t ScrambleAt(char* data, size_t size, int position);
    // Counts `size` characters scrambled elsewhere with plain-code sum `sum`, as if scrambled here.
    void Skip(size_t size, uint32_t sum) {
        position_ = int((size_t(position_) + size) % 27);
        sum_ += sum;
    }

private:
    int position_ = 0;  // 0-based
    uint32_t sum_ = 0;
};
