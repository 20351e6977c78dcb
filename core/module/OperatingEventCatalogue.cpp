/*
 * Event codes are mapped to texts by building a key from a fixed prefix and the code; the texts
 * themselves come from the table passed in.
 */
#include "core/module/OperatingEventCatalogue.h"

#include "core/app/TranslationTable.h"

namespace OperatingEventCatalogue {

const QList<int>& Codes() {
    static const QList<int> codes = [] {
        QList<int> list;
        const int ranges[][2] = {{1, 32},    {100, 202}, {210, 249},
                                 {300, 331}, {350, 352}, {400, 799}};
        // Both ends are included, and the ranges must stay ascending and apart to keep the list
        // sorted and free of duplicates.
        for (const auto& range : ranges)
            for (int code = range[0]; code <= range[1]; ++code) list.append(code);
        return list;
    }();
    return codes;
}

QString Text(int code, const TranslationTable& texts) {
    return texts.Lookup(QStringLiteral("strEreignis_") + QString::number(code));
}

QString TextOrCode(const QString& receivedCode, const TranslationTable& texts) {
    // The received text goes into the key unchanged, so "007" is not looked up as 7.
    const QString text = texts.Lookup(QStringLiteral("strEreignis_") + receivedCode);
    return text.isEmpty() ? receivedCode : text;
}

}  // namespace OperatingEventCatalogue
