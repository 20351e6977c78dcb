#pragma once
// Qt's own (not the desktop's) open and save dialogs, set up from a window's TranslationTable:
// the title and the file types come from its Other entries "<name>.Title" and "<name>.Filter"
// ("description|pattern|description|pattern"), the labels from its DialogCaption entries where
// it has them (else the localized Qt texts show).
#include <QFileDialog>
#include <memory>

class TranslationTable;

namespace FileDialog {
std::unique_ptr<QFileDialog> Create(QWidget* parent, const TranslationTable& texts,
                                    const QString& name, bool save);
}  // namespace FileDialog
