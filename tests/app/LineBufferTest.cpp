#include "core/app/LineBuffer.h"

#include <gtest/gtest.h>

#include <string>

// Pieces of every size, in any mix, arrive in the text in their order: short ones gathered,
// long ones passed straight through, the gathered room flushed before it overflows.
TEST(LineBuffer, KeepsTheOrderOfShortAndLongPiecesAcrossFlushes) {
    std::string expected = "head;";
    std::string out = "head;";
    {
        LineBuffer line(out);
        for (int i = 0; i < 300; ++i) {
            const std::string piece(size_t(i % 7 == 0 ? 2 * i + 100 : i % 40), char('a' + i % 26));
            line += piece;
            line += ';';
            expected += piece;
            expected += ';';
            if (i % 50 == 0) {
                const std::string time = "12:34:56";
                std::copy(time.begin(), time.end(), line.Room(8));
                expected += time;
            }
        }
        line.append("\r\n", 2);
        expected += "\r\n";
    }
    EXPECT_EQ(out, expected);
}
