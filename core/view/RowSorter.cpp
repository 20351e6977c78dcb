#include "core/view/RowSorter.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <numeric>

#include "core/log/LogTable.h"
#include "core/view/ViewColumns.h"

std::vector<uint32_t> TextRanks(const TextPool& pool) {
    std::vector<uint32_t> ids(pool.Count() > 0 ? pool.Count() - 1 : 0);
    std::iota(ids.begin(), ids.end(), 1u);
    std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
        int c = QString::compare(pool.Text(a), pool.Text(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : pool.Text(a) < pool.Text(b);
    });
    std::vector<uint32_t> rank(pool.Count(), 0);
    for (size_t i = 0; i < ids.size(); ++i) rank[ids[i]] = uint32_t(i);
    return rank;
}

namespace {

constexpr int DigitBits = 11;
constexpr size_t Buckets = size_t(1) << DigitBits;

// Turns counts into the first slot of each bucket; false when all words share one bucket, so
// the pass would not move anything.
bool StartsOfBuckets(std::vector<size_t>& counts, size_t total) {
    if (std::find(counts.begin(), counts.end(), total) != counts.end()) return false;
    size_t sum = 0;
    for (size_t& c : counts) {
        size_t n = c;
        c = sum;
        sum += n;
    }
    return true;
}

// Stable LSD radix sort of packed (key << shift | position) words on the key bits only; the
// words start in position order, so equal keys keep it.
void RadixSortKeyBits(std::vector<uint64_t>& words, std::vector<uint64_t>& buffer, int shift,
                      int keyBits) {
    buffer.resize(words.size());
    std::vector<size_t> counts(Buckets);
    for (int done = 0; done < keyBits; done += DigitBits) {
        const int s = shift + done;
        std::fill(counts.begin(), counts.end(), 0);
        for (uint64_t w : words) ++counts[(w >> s) & (Buckets - 1)];
        if (!StartsOfBuckets(counts, words.size())) continue;
        for (uint64_t w : words) buffer[counts[(w >> s) & (Buckets - 1)]++] = w;
        words.swap(buffer);
    }
}

// The same for keys too wide to share a word with the position: the positions travel in an
// array of their own.
void RadixSortWideKeys(std::vector<uint64_t>& keys, std::vector<uint32_t>& positions,
                       std::vector<uint64_t>& keyBuffer, std::vector<uint32_t>& positionBuffer,
                       int keyBits) {
    keyBuffer.resize(keys.size());
    positionBuffer.resize(keys.size());
    std::vector<size_t> counts(Buckets);
    for (int s = 0; s < keyBits; s += DigitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (uint64_t k : keys) ++counts[(k >> s) & (Buckets - 1)];
        if (!StartsOfBuckets(counts, keys.size())) continue;
        for (size_t i = 0; i < keys.size(); ++i) {
            const size_t to = counts[(keys[i] >> s) & (Buckets - 1)]++;
            keyBuffer[to] = keys[i];
            positionBuffer[to] = positions[i];
        }
        keys.swap(keyBuffer);
        positions.swap(positionBuffer);
    }
}

}  // namespace

void RowSorter::StableSort(const LogTable& table, std::vector<uint32_t>& rows, int column,
                           bool descending) {
    const size_t n = rows.size();
    if (n < 2) return;
    std::vector<uint32_t> ranks;
    if (ViewColumns::IsPooledText(column)) ranks = TextRanks(table.Texts());
    std::vector<uint64_t>& keys = keys_;
    keys.resize(n);
    // Null (order key 0) sorts first; the other keys are counted from the smallest of them, so
    // a column with blanks keeps a narrow range.
    uint64_t lo = ~uint64_t(0), hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t k =
            ViewColumns::OrderKey(column, ViewColumns::Key(table, rows[i], column), ranks.data());
        keys[i] = k;
        if (k != 0) lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    if (hi == 0) return;  // all Null
    const uint64_t top = hi - lo + 1;
    for (uint64_t& k : keys) {
        k = k == 0 ? 0 : k - lo + 1;
        if (descending) k = top - k;
    }
    const int keyBits = std::bit_width(top);
    const int rowBits = std::max(1, int(std::bit_width(uint64_t(n - 1))));
    sorted_.resize(n);
    if (keyBits + rowBits <= 64) {
        for (size_t i = 0; i < n; ++i) keys[i] = (keys[i] << rowBits) | i;
        RadixSortKeyBits(keys, buffer_, rowBits, keyBits);
        const uint64_t mask = (uint64_t(1) << rowBits) - 1;
        for (size_t i = 0; i < n; ++i) sorted_[i] = rows[size_t(keys[i] & mask)];
    } else {
        positions_.resize(n);
        std::iota(positions_.begin(), positions_.end(), 0u);
        RadixSortWideKeys(keys, positions_, buffer_, positionBuffer_, keyBits);
        for (size_t i = 0; i < n; ++i) sorted_[i] = rows[positions_[i]];
    }
    rows.swap(sorted_);
}
