/*
 * Turns an INI file into a Qt translator and swaps it, together with Qt's own translations and the
 * default locale, when the language changes. Switch first takes down what an earlier call
 * installed, then sets the locale and, for German or Danish, installs up to two translators.
 * Either of them may be absent without stopping the other, and one that failed to load is not
 * kept.
 */
#include "gui/widgets/DialogLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"

bool IniTranslator::LoadIni(const QString& path) {
    texts_.clear();
    if (!QFileInfo(path).isFile()) return false;
    IniFile ini(path);
    for (const QString& section : ini.Sections()) {
        auto& context = texts_[section];
        for (const QString& key : ini.Keys(section)) {
            const QString value = ini.ReadString(section, key, QString());
            // An empty value is left out, so its lookup yields a null string, which Qt takes as
            // "no translation" and asks the next translator.
            if (!value.isEmpty()) context.insert(key, value);
        }
    }
    return true;
}

bool IniTranslator::isEmpty() const {
    return texts_.isEmpty();
}

QString IniTranslator::translate(const char* context, const char* sourceText, const char*,
                                 int) const {
    auto c = texts_.constFind(QString::fromUtf8(context));
    if (c == texts_.constEnd()) return {};
    return c->value(QString::fromUtf8(sourceText));
}

DialogLocalizer::DialogLocalizer() = default;

DialogLocalizer::~DialogLocalizer() {
    Remove();
}

QString DialogLocalizer::FileNameFor(const QString& language) {
    if (language == QLatin1String("de")) return QStringLiteral("DevExpress_DE.ini");
    if (language == QLatin1String("dk")) return QStringLiteral("DevExpress_DK.ini");
    return {};
}

QString DialogLocalizer::FindFile(const QString& fileName) {
    return FindDataFile(fileName);
}

void DialogLocalizer::Remove() {
    // Installing does not hand ownership to Qt, so the translators are unregistered here before
    // they are destroyed.
    if (own_) QCoreApplication::removeTranslator(own_.get());
    if (qtBase_) QCoreApplication::removeTranslator(qtBase_.get());
    own_.reset();
    qtBase_.reset();
    loadedFile_.clear();
}

void DialogLocalizer::Switch(const QString& language) {
    Remove();
    QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    localeId_ = 0;
    if (language == QLatin1String("de")) {
        locale = QLocale(QLocale::German, QLocale::Germany);
        localeId_ = 1031;
    } else if (language == QLatin1String("dk")) {
        locale = QLocale(QLocale::Danish, QLocale::Denmark);
        localeId_ = 1030;
    }
    // Set ahead of the early return, so that switching to English also replaces a German or Danish
    // default left by an earlier call.
    QLocale::setDefault(locale);
    if (localeId_ == 0) return;

    // The translator installed last is asked first: Qt's own file goes in before ours.
    qtBase_ = std::make_unique<QTranslator>();
    if (qtBase_->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtBase_.get());
    else
        qtBase_.reset();

    const QString path = FindFile(FileNameFor(language));
    own_ = std::make_unique<IniTranslator>();
    if (!path.isEmpty() && own_->LoadIni(path)) {
        QCoreApplication::installTranslator(own_.get());
        loadedFile_ = path;
    } else {
        own_.reset();
    }
}
