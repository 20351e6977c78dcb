/*
 * Walks and counts the lines of a byte range without copying it. Next, CountOf and LineStartFrom
 * agree on what a line is, so a range can be cut at line starts, then counted and read piece by
 * piece with the same total.
 */
#include "core/logfile/LogFileLines.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool LogFileLines::Next(const char*& data, size_t& size) {
    if (at_ == end_) return false;
    const char* lf = static_cast<const char*>(std::memchr(at_, '\n', size_t(end_ - at_)));
    const char* lineEnd = lf ? lf : end_;
    data = at_;
    size = size_t(lineEnd - at_);
    // Only one CR goes: of two before the LF, the first stays part of the line.
    if (size > 0 && data[size - 1] == '\r') --size;
    at_ = lf ? lf + 1 : end_;
    return true;
}

LogFileLines::Count LogFileLines::CountOf(const char* begin, const char* end) {
    qint64 lineFeeds = 0, pairs = 0;  // LF, and CR LF
    const char* p = begin;
    if (p < end) lineFeeds += *p++ == '\n';  // from here on p[-1] is readable
#ifdef __SSE2__
    // 16 bytes at a time: a byte-wide counter per lane, added up before it can overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i lfCount = zero, pairCount = zero;
        // A byte lane gains at most 1 per round, so 255 rounds are the most it can hold.
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            const __m128i isLf = _mm_cmpeq_epi8(v, lf);
            // A match is 0xFF, that is -1, so subtracting it adds 1.
            lfCount = _mm_sub_epi8(lfCount, isLf);
            pairCount = _mm_sub_epi8(pairCount, _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr)));
        }
        auto total = [&](__m128i counts) {
            // Adds the 8 byte counters of each half into one 64-bit sum; the two halves are then
            // added.
            const __m128i sums = _mm_sad_epu8(counts, zero);
            return qint64(_mm_cvtsi128_si64(sums)) +
                   qint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
        };
        lineFeeds += total(lfCount);
        pairs += total(pairCount);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n') {
            ++lineFeeds;
            if (p[-1] == '\r') ++pairs;
        }
    }
    Count count;
    count.lines = lineFeeds;
    // "ab", CR, LF, "cd" has 6 bytes, 1 LF and 1 pair: 4 characters, and 2 lines once the open
    // last one is counted.
    count.characters = qint64(end - begin) - lineFeeds - pairs;
    if (end > begin && end[-1] != '\n') {
        ++count.lines;  // a last line without LF
        if (end[-1] == '\r') --count.characters;
    }
    return count;
}

const char* LogFileLines::LineStartFrom(const char* at, const char* begin, const char* end) {
    if (at <= begin) return begin;
    if (at >= end) return end;
    if (at[-1] == '\n') return at;
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    return lf ? lf + 1 : end;
}
