#pragma once
// Writers put the same measured values (12,3 m/s, 1500 kW ...) into millions of lines: the
// text of a double is remembered in a small direct-mapped cache, keyed by its bits. The text is
// always that of Formats::AppendNumber.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/app/Formats.h"

class NumberTextCache {
public:
    NumberTextCache() : entries_(size_t(1) << Bits) {}

    void Append(QByteArray& out, double value) {
        const std::string_view text = Text(value);
        out.append(text.data(), qsizetype(text.size()));
    }

    // The text; valid until the next call.
    std::string_view Text(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& e = entries_[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - Bits))];
        if (e.length == 0 || e.bits != bits) {
            scratch_.resize(0);  // keeps its room, unlike clear()
            Formats::AppendNumber(scratch_, value);
            if (scratch_.isEmpty() || scratch_.size() > qsizetype(sizeof e.text))
                return std::string_view(scratch_.constData(), size_t(scratch_.size()));
            e.bits = bits;
            e.length = uint8_t(scratch_.size());
            std::memcpy(e.text, scratch_.constData(), e.length);
        }
        return std::string_view(e.text, e.length);
    }

private:
    static constexpr int Bits = 12;
    struct Entry {
        uint64_t bits = 0;
        uint8_t length = 0;  // 0: empty
        char text[23];
    };
    std::vector<Entry> entries_;
    QByteArray scratch_;
};
