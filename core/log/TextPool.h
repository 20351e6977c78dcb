#pragma once
// Interned texts: each distinct text is stored once and rows refer to it by id. Id 0 is Null.
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class TextPool {
public:
    TextPool() { Clear(); }
    void Clear();
    uint32_t Intern(const QString& text);
    const QString& Text(uint32_t id) const { return texts_[id]; }
    uint32_t Count() const { return uint32_t(texts_.size()); }  // including the Null slot
    size_t MemoryBytes() const;
    // Interns every text of `other` in its id order; returns the new id of each of its ids.
    std::vector<uint32_t> Absorb(const TextPool& other);

private:
    std::vector<QString> texts_;
    QHash<QString, uint32_t> ids_;
};
