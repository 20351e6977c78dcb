/*
 * Builds the dialog entirely in its constructor: a table with one row per entry of the report, in
 * the order given, and a close button below it. The numbers and names are copied into the rows as
 * text, so the dialog keeps no hold on the report afterwards. The window's texts are applied last,
 * once the widgets exist.
 */
#include "gui/logfile/TOv4ZusammenfuegenFehlerBerichtForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"
#include "gui/widgets/TranslationApplier.h"

TOv4ZusammenfuegenFehlerBerichtForm::TOv4ZusammenfuegenFehlerBerichtForm(
    Session& session, const QList<MergeFileReport>& report, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TOv4ZusammenfuegenFehlerBerichtForm"));
    setModal(true);
    // The table is looked up by the object name, so setObjectName has to come first.
    TranslationTable texts(objectName());
    texts.SetLanguage(session.Language());

    auto* layout = new QVBoxLayout(this);
    listViewFehler_ = new QTreeWidget(this);
    listViewFehler_->setObjectName(QStringLiteral("ListViewFehler"));
    listViewFehler_->setRootIsDecorated(false);
    listViewFehler_->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab (to scroll and to be read out), not taken by a click.
    listViewFehler_->setFocusPolicy(Qt::TabFocus);
    listViewFehler_->setColumnCount(3);
    QStringList headers;
    // Header captions are not widgets of their own; they are fetched by key,
    // ListViewFehler.0.Caption to ListViewFehler.2.Caption.
    for (int c = 0; c < 3; ++c)
        headers << texts.Text(TranslationTable::Section::Collection,
                              QStringLiteral("ListViewFehler.%1.Caption").arg(c));
    listViewFehler_->setHeaderLabels(headers);
    listViewFehler_->setColumnWidth(0, 110);
    listViewFehler_->setColumnWidth(1, 110);
    for (const MergeFileReport& file : report) {
        auto* item = new QTreeWidgetItem(listViewFehler_);
        item->setText(0, Formats::FormatInteger(file.announced));
        item->setText(1, Formats::FormatInteger(file.errors));
        item->setText(2, file.fileName);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // Only counts above zero are coloured. The red is adjusted against the list's own
        // background colour, so it follows the palette in use.
        if (file.errors > 0)
            item->setForeground(
                1, Contrast::KeepHue(QColor(0xB0, 0x1C, 0x1C),
                                     listViewFehler_->palette().color(QPalette::Base)));
    }
    layout->addWidget(listViewFehler_, 1);

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("BitBtnSchliessen"));
    close->setIcon(ThemePalette::ShapeIcon(*style(), QStyle::SP_DialogCloseButton));
    close->setDefault(true);
    // accept() ends the exec() in which the merge window waits for this report.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);

    TranslationApplier::Apply(this, texts);
    resize(460, 260);
}
