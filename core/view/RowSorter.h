#pragma once
// Typed stable sort of table rows by one column: the rows' order keys (ViewColumns::OrderKey) are
// sorted by radix on their significant bits together with each row's position, so equal keys
// keep their order; keys too wide to share a word with the position carry it beside them. The
// scratch memory stays between sorts: a million rows need no new pages each time.
#include <QtGlobal>
#include <cstdint>
#include <vector>

class LogTable;
class TextPool;

class RowSorter {
public:
    void StableSort(const LogTable& table, std::vector<uint32_t>& rows, int column,
                    bool descending);

private:
    std::vector<uint32_t> sorted_;
    std::vector<uint64_t> keys_;
    std::vector<uint64_t> buffer_;
    std::vector<uint32_t> positions_;
    std::vector<uint32_t> positionBuffer_;
};

// Rank of every pooled text among the pool's texts without regard to case (rank[id]), for
// ViewColumns::OrderKey.
std::vector<uint32_t> TextRanks(const TextPool& pool);
