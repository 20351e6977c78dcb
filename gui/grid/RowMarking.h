#pragma once
// The 39 switchable row colours. A marking colours every row whose event text matches its
// caption in the current language: two blanks and the caption exactly, or, for the two time-slice
// markings, the caption anywhere in the text.
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TranslationTable;

struct RowMarking {
    const char* key;  // name in section RowColors (UTF-8)
    QRgb colour;      // background of marked rows
    int firstCode;    // event codes whose texts the caption matches
    int lastCode;
    bool contains;  // match anywhere instead of "two blanks + caption"
};

inline constexpr int RowMarkingCount = 39;

// The markings in the order in which they are tested.
const std::array<RowMarking, RowMarkingCount>& RowMarkingsInTestOrder();
// Indexes into RowMarkingsInTestOrder() in the order of the menu "Markierungen".
const std::vector<int>& RowMarkingMenuOrder();
// Index of a key in test order, -1 when unknown.
int RowMarkingIndex(const QString& key);

// Which markings are on and what their captions are in the current language.
class RowMarkingSet {
public:
    RowMarkingSet();
    // Captions follow the event texts of the LogTexts table in this language.
    void SetLanguage(const QString& language);
    QString Language() const { return language_; }
    QString Caption(int index) const { return captions_[size_t(index)]; }

    void SetEnabled(int index, bool on) { enabled_[size_t(index)] = on; }
    bool IsEnabled(int index) const { return enabled_[size_t(index)]; }
    bool AnyEnabled() const;

    // First enabled marking in test order that matches the event text, or -1.
    int Match(const QString& ereignis) const;

private:
    QString language_;
    std::array<QString, RowMarkingCount> captions_;
    std::array<bool, RowMarkingCount> enabled_{};
};
