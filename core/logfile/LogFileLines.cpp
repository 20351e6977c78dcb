#include "core/logfile/LogFileLines.h"

#include <bit>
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
    if (size > 0 && data[size - 1] == '\r') --size;
    at_ = lf ? lf + 1 : end_;
    return true;
}

LogFileLines::Count LogFileLines::CountOf(const char* begin, const char* end) {
    qint64 lineFeeds = 0, pairs = 0;  // LF, and CR LF
    const char* p = begin;
    bool crBefore = false;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto lfBits = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const auto crBits = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        lineFeeds += std::popcount(lfBits);
        pairs += std::popcount(lfBits & ((crBits << 1) | uint32_t(crBefore)));
        crBefore = (crBits >> 15) & 1;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n') {
            ++lineFeeds;
            if (crBefore) ++pairs;
        }
        crBefore = *p == '\r';
    }
    Count count;
    count.lines = lineFeeds;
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
