#pragma once
// Finds the list of a receptor or turbine number, in the order the numbers were first met;
// a number not met before gets the next index.
#include <unordered_map>

class ListIndex {
public:
    int Find(int number) {
        if (count_ > 0 && number == lastNumber_) return lastIndex_;
        auto [it, added] = indexOf_.try_emplace(number, count_);
        if (added) ++count_;
        lastNumber_ = number;
        lastIndex_ = it->second;
        return lastIndex_;
    }
    int Count() const { return count_; }
    void Clear() {
        indexOf_.clear();
        count_ = 0;
    }

private:
    std::unordered_map<int, int> indexOf_;
    int count_ = 0;
    int lastNumber_ = 0;
    int lastIndex_ = 0;
};
