/*
 * Picks the report's font family once per process and builds fonts from it at a fixed pixel size,
 * with hinting and kerning off so that text widths do not depend on either.
 */
#include "core/report/ReportFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QStringList>
#include <cmath>

namespace {

const QString Liberation = QStringLiteral("Liberation Sans");

QString LoadFamily() {
    if (QFontDatabase::families().contains(Liberation)) return Liberation;
    // Not known to the font database (no fontconfig entry, another system): load the files.
    const QStringList folders = {
        QStringLiteral("/usr/share/fonts/truetype/liberation2"),
        QStringLiteral("/usr/share/fonts/truetype/liberation"),
        QStringLiteral("/usr/share/fonts/liberation-sans"),
    };
    for (const QString& folder : folders) {
        bool loaded = false;
        // Both files are tried in each folder; one that loads is enough to settle on the family.
        for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
            loaded |= QFontDatabase::addApplicationFont(folder + u'/' + QLatin1String(name)) >= 0;
        if (loaded) return Liberation;
    }
    return QStringLiteral("Arial");  // the named font itself, where it exists
}

}  // namespace

namespace ReportFonts {

QString Family() {
    static QMutex mutex;
    static QString family;
    // The lock covers the first lookup, so two threads cannot both load the files; later calls
    // return the stored name.
    QMutexLocker lock(&mutex);
    if (family.isEmpty()) family = LoadFamily();
    return family;
}

QFont Font(double points, bool bold) {
    QFont font(Family());
    // 9 points give 9 * 96 / 72 * 16 = 192 pixels; 8 points give 170.67, rounded to 171.
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0 * SubUnits)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    return font;
}

}  // namespace ReportFonts
