#pragma once
// Writers put the same measured values (12,3 m/s, 1500 kW ...) into millions of lines: the
// text of a double is remembered in a small direct-mapped cache, keyed by its bits. The text is
// always that of Formats::AppendNumber.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/Formats.h"

class NumberTextCache {
public:
    NumberTextCache() : entries_(size_t(1) << Bits) {}

    void Append(QByteArray& out, double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& e = entries_[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - Bits))];
        if (e.length != 0 && e.bits == bits) {
            out.append(e.text, e.length);
            return;
        }
        const qsizetype start = out.size();
        Formats::AppendNumber(out, value);
        const qsizetype length = out.size() - start;
        if (length > 0 && length <= qsizetype(sizeof e.text)) {
            e.bits = bits;
            e.length = uint8_t(length);
            std::memcpy(e.text, out.constData() + start, size_t(length));
        }
    }

private:
    static constexpr int Bits = 12;
    struct Entry {
        uint64_t bits = 0;
        uint8_t length = 0;  // 0: empty
        char text[23];
    };
    std::vector<Entry> entries_;
};
