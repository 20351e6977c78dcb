#include "gui/widgets/FileDialog.h"

#include "core/app/TranslationTable.h"

namespace FileDialog {

std::unique_ptr<QFileDialog> Create(QWidget* parent, const TranslationTable& texts,
                                    const QString& name, bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const auto other = [&texts, &name](const char* property) {
        return texts.Text(TranslationTable::Section::Other,
                          name + u'.' + QString::fromLatin1(property));
    };
    dialog->setWindowTitle(other("Title"));
    // The descriptions carry their patterns in brackets, which is what Qt's dialog reads.
    const QStringList parts = other("Filter").split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) filters << parts[i];
    dialog->setNameFilters(filters);
    const auto label = [&texts, &dialog](QFileDialog::DialogLabel which, const char* english) {
        const QString key = QString::fromLatin1(english);
        if (texts.Contains(TranslationTable::Section::DialogCaption, key))
            dialog->setLabelText(which, texts.Text(TranslationTable::Section::DialogCaption, key));
    };
    label(QFileDialog::LookIn, save ? "Save in:" : "Look in:");
    label(QFileDialog::FileName, "File name:");
    label(QFileDialog::FileType, save ? "Save as type:" : "Files of type:");
    label(QFileDialog::Accept, save ? "Save" : "Open");
    label(QFileDialog::Reject, "Cancel");
    return dialog;
}

}  // namespace FileDialog
