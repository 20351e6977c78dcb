/*
 * Decides which marking, if any, colours an event text. A fixed table gives each marking its key,
 * colour and event codes, and a marking's position there is also its index into the captions and
 * switches of RowMarkingSet. SetLanguage() fills the captions, against which Match() then tests
 * the enabled markings in table order.
 */
#include "gui/grid/RowMarking.h"

#include <utility>

#include "core/app/AppSettings.h"
#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"

// The order is binding: Match() returns the first hit, and the position is the index used
// everywhere else. Positions do not follow the codes strictly, as code 35 stands before 29. The
// keys are compared literally with those of RowColorKeys(), so their spelling counts. A new entry
// also needs a higher RowMarkingCount.
const std::array<RowMarking, RowMarkingCount>& RowMarkingsInTestOrder() {
    static const std::array<RowMarking, RowMarkingCount> markings = {{
        {"TheoretischerSchattenwurf", 0xFCE0FA, 1, 1, false},
        {"Schattenwurf", 0xE1EFFF, 2, 2, false},
        {"StopWEA", 0xFFD8D5, 3, 3, false},
        {"StartWEA", 0xD6FFD6, 5, 5, false},
        {"SchattenwurfEnde", 0xC6DFFF, 7, 7, false},
        {"StopWeaSchalloption", 0xFFD8D5, 8, 8, false},
        {"StopWeaSonderabschaltung", 0xFFD8D5, 9, 9, false},
        {"StopWeaSchallschutz", 0xFFD8D5, 12, 12, false},
        {"StartWeaSchallschutz", 0xD6FFD6, 13, 13, false},
        {"StopWeaFledermausschutz", 0xFFD8D5, 16, 16, false},
        {"StartWeaFledermausschutz", 0xD6FFD6, 17, 17, false},
        {"StopWeaLastmanagement", 0xFFD8D5, 18, 18, false},
        {"StartWeaLastmanagement", 0xD6FFD6, 19, 19, false},
        {"StopWeaAbschaltkalender", 0xFFD8D5, 20, 20, false},
        {"StartWeaAbschaltkalender", 0xD6FFD6, 21, 21, false},
        {"TheoretischerSchattenwurfEnde", 0xFAB9F0, 22, 22, false},
        {"TheoretischerSchattenwurfKeineSonne", 0xFCE0FA, 23, 23, false},
        {"TheoretischerSchattenwurfWeaGestoppt", 0xFCE0FA, 24, 24, false},
        {"TheoretischerSchattenwurfKeineSonneWeaGestoppt", 0xFCE0FA, 25, 25, false},
        {"Zul\u00e4ssigeTagesbelastungErreicht", 0xFFD2A5, 26, 26, false},
        {"Zul\u00e4ssigeJahresbelastungErreicht", 0xFFD2A5, 27, 27, false},
        {"StopWeaSchattenwurf", 0xFFD8D5, 28, 28, false},
        {"StartWeaSchattenwurf", 0xD6FFD6, 35, 35, false},
        {"StopWEAShattenwurfWenigLeistung", 0xFFD8D5, 29, 29, false},
        {"SchattenwurfEndeSonnenuntergang", 0xC6DFFF, 30, 30, false},
        {"Sonnenaufgang", 0xFFFFA5, 31, 31, false},
        {"Sonnenuntergang", 0xFFFFA5, 32, 32, false},
        {"BeginnFledermaus\u00fcberwachungsphase", 0x82C1C1, 33, 33, false},
        {"EndeFledermaus\u00fcberwachungsphase", 0x82C1C1, 34, 34, false},
        {"StopWeaSektorabschaltung", 0xFFD8D5, 36, 36, false},
        {"StartWeaSektorabschaltung", 0xD6FFD6, 37, 37, false},
        {"BeginnAbschaltphaseKalender", 0xE6E600, 38, 38, false},
        {"EndeAbschaltphaseKalender", 0xE6E600, 39, 39, false},
        {"BeginnZeitscheibe", 0xB9DCDC, 40, 61, true},
        {"EndeZeitscheibe", 0xB9DCDC, 62, 83, true},
        {"BeginnVogel\u00fcberwachungsphase", 0xA0A0D2, 84, 84, false},
        {"EndeVogel\u00fcberwachungsphase", 0xA0A0D2, 85, 85, false},
        {"StopWEAVogelschutz", 0xFFD8D5, 86, 86, false},
        {"StartWEAVogelschutz", 0xD6FFD6, 87, 87, false},
    }};
    return markings;
}

// Compares exactly, including case. The keys are decoded as UTF-8 because some contain umlauts.
int RowMarkingIndex(const QString& key) {
    const auto& all = RowMarkingsInTestOrder();
    for (int i = 0; i < RowMarkingCount; ++i)
        if (key == QString::fromUtf8(all[size_t(i)].key)) return i;
    return -1;
}

const std::vector<int>& RowMarkingMenuOrder() {
    // The order of the settings keys, with the two bird-protection entries Start before Stop.
    static const std::vector<int> order = [] {
        // Built once on the first call and then kept. Each key from RowColorKeys() needs an entry
        // in the table, since an unknown one would enter the order as -1.
        std::vector<int> result;
        for (const QString& key : RowColorKeys()) result.push_back(RowMarkingIndex(key));
        if (result.size() >= 2) std::swap(result[result.size() - 1], result[result.size() - 2]);
        return result;
    }();
    return order;
}

// Starts with every marking off, as enabled_ is zero-initialised; only the captions have to be
// loaded.
RowMarkingSet::RowMarkingSet() {
    SetLanguage(QStringLiteral("de"));
}

// Replaces the captions and leaves the switches alone, so enabled markings survive a change of
// language.
void RowMarkingSet::SetLanguage(const QString& language) {
    language_ = language;
    TranslationTable logTexts(QStringLiteral("LogTexts"));
    logTexts.SetLanguage(language);
    TranslationTable gridTexts(QStringLiteral("LogGrid"));
    gridTexts.SetLanguage(language);
    const auto& all = RowMarkingsInTestOrder();
    for (size_t i = 0; i < all.size(); ++i) {
        const RowMarking& m = all[i];
        // A marking for one code takes that event's own text. The two time-slice markings cover 22
        // codes each (40 to 61 and 62 to 83), so they need a common part of the text, looked up
        // under a name such as strMarkierungBeginnZeitscheibe.
        captions_[i] =
            m.contains
                ? gridTexts.Lookup(QStringLiteral("strMarkierung") + QString::fromUtf8(m.key))
                : EventCatalogue::Text(m.firstCode, logTexts);
    }
}

bool RowMarkingSet::AnyEnabled() const {
    for (bool on : enabled_)
        if (on) return true;
    return false;
}

int RowMarkingSet::Match(const QString& ereignis) const {
    for (int i = 0; i < RowMarkingCount; ++i) {
        if (!enabled_[size_t(i)]) continue;
        const QString& caption = captions_[size_t(i)];
        // Every string contains the empty one, so a time-slice marking without a caption would
        // otherwise match all events.
        if (caption.isEmpty()) continue;
        if (RowMarkingsInTestOrder()[size_t(i)].contains) {
            // The exact form needs two leading blanks and nothing after the caption: "Start WEA"
            // has 9 characters and matches only the 11 of "  Start WEA". Comparing sizes first
            // rules out most texts cheaply, and the view avoids copying the rest.
            if (ereignis.contains(caption)) return i;
        } else if (ereignis.size() == caption.size() + 2 &&
                   ereignis.startsWith(QLatin1String("  ")) &&
                   QStringView(ereignis).mid(2) == caption) {
            return i;
        }
    }
    return -1;
}
