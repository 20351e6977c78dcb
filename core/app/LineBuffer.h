#pragma once
// One output line gathered on the stack and appended to its text in one go: the writers of
// millions of lines otherwise pay a capacity check and a terminator for every separator. It
// offers the append calls of std::string, so the same formatting helpers serve both.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class LineBuffer {
public:
    explicit LineBuffer(std::string& out) : out_(out) {}
    ~LineBuffer() { Flush(); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    LineBuffer& operator+=(char c) {
        *Room(1) = c;
        return *this;
    }
    LineBuffer& operator+=(std::string_view text) { return append(text.data(), text.size()); }
    LineBuffer& append(const char* text, size_t size) {
        if (size > sizeof data_ / 2) {  // a long text goes straight through
            Flush();
            out_.append(text, size);
        } else {
            std::memcpy(Room(size), text, size);
        }
        return *this;
    }
    // Room for `size` characters, counted as written.
    char* Room(size_t size) {
        if (used_ + size > sizeof data_) Flush();
        char* at = data_ + used_;
        used_ += size;
        return at;
    }

private:
    void Flush() {
        out_.append(data_, used_);
        used_ = 0;
    }
    std::string& out_;
    size_t used_ = 0;
    char data_[512];
};
