/*
 * Gives each distinct text one id, its index in texts_, with ids_ as the way back from text to id;
 * both change together.
 */
#include "core/log/TextPool.h"

void TextPool::Clear() {
    texts_.clear();
    texts_.emplace_back();  // id 0: Null
    ids_.clear();
}

uint32_t TextPool::Intern(const QString& text) {
    auto it = ids_.constFind(text);
    if (it != ids_.constEnd()) return it.value();
    uint32_t id = uint32_t(texts_.size());
    texts_.push_back(text);
    ids_.insert(text, id);
    return id;
}

size_t TextPool::MemoryBytes() const {
    size_t bytes = texts_.capacity() * sizeof(QString) + size_t(ids_.capacity()) * 32;
    for (const QString& t : texts_) bytes += size_t(t.capacity()) * 2 + 24;
    return bytes;
}

std::vector<uint32_t> TextPool::Absorb(const TextPool& other) {
    std::vector<uint32_t> ids(other.texts_.size(), 0);
    // Starts at 1, so Null stays 0 and is never interned as an empty text.
    for (size_t id = 1; id < other.texts_.size(); ++id) ids[id] = Intern(other.texts_[id]);
    return ids;
}
