#include "core/view/RowSorter.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <numeric>

#include "core/app/LogTable.h"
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

// Stable LSD radix sort of packed (key << shift | position) words on the key bits only; the
// words start in position order, so equal keys keep it.
void RadixSortKeyBits(std::vector<uint64_t>& words, std::vector<uint64_t>& buffer, int shift,
                      int keyBits) {
    constexpr int DigitBits = 11;
    constexpr size_t Buckets = size_t(1) << DigitBits;
    buffer.resize(words.size());
    std::vector<size_t> counts(Buckets);
    for (int done = 0; done < keyBits; done += DigitBits) {
        const int s = shift + done;
        std::fill(counts.begin(), counts.end(), 0);
        for (uint64_t w : words) ++counts[(w >> s) & (Buckets - 1)];
        if (std::find(counts.begin(), counts.end(), words.size()) != counts.end()) continue;
        size_t sum = 0;
        for (size_t& c : counts) {
            size_t n = c;
            c = sum;
            sum += n;
        }
        for (uint64_t w : words) buffer[counts[(w >> s) & (Buckets - 1)]++] = w;
        words.swap(buffer);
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
    uint64_t lo = ~uint64_t(0), hi = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t k =
            ViewColumns::OrderKey(column, ViewColumns::Key(table, rows[i], column), ranks.data());
        if (descending) k = ~k;
        keys[i] = k;
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    if (lo == hi) return;
    const int keyBits = std::bit_width(hi - lo);
    const int rowBits = std::max(1, int(std::bit_width(uint64_t(n - 1))));
    sorted_.resize(n);
    if (keyBits + rowBits <= 64) {
        for (size_t i = 0; i < n; ++i) keys[i] = ((keys[i] - lo) << rowBits) | i;
        RadixSortKeyBits(keys, buffer_, rowBits, keyBits);
        const uint64_t mask = (uint64_t(1) << rowBits) - 1;
        for (size_t i = 0; i < n; ++i) sorted_[i] = rows[size_t(keys[i] & mask)];
    } else {
        std::vector<std::pair<uint64_t, uint32_t>> pairs(n);
        for (size_t i = 0; i < n; ++i) pairs[i] = {keys[i], rows[i]};
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < n; ++i) sorted_[i] = pairs[i].second;
    }
    rows.swap(sorted_);
}
