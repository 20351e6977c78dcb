/*
 * Shows two read-only text panes side by side and fills them once, in the constructor. NewPane
 * creates a pane and hands its text widget back through the reference parameter, so both member
 * pointers are set before any text goes in. The text getters read from those widgets; the line
 * lists themselves are not kept.
 */
#include "gui/module/TRAWmodeForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// `name` forms both object names: "Kommunikation" gives "LabelKommunikation_" and
// "MemoKommunikation".
QWidget* NewPane(const QString& heading, const QString& name, QPlainTextEdit*& memo,
                 QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(heading, pane);
    label->setObjectName(QStringLiteral("Label") + name + u'_');
    memo = new QPlainTextEdit(pane);
    memo->setObjectName(QStringLiteral("Memo") + name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(QFont(QStringLiteral("Monospace"), 9));
    // The buddy makes the "&" in the heading work: Alt+K moves the focus to the left pane, Alt+D
    // to the right one.
    label->setBuddy(memo);
    layout->addWidget(label);
    layout->addWidget(memo, 1);
    return pane;
}

}  // namespace

TRAWmodeForm::TRAWmodeForm(const QStringList& traceLines, const QStringList& recordLines,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRAWmodeForm"));
    setWindowTitle(QStringLiteral("RAW mode"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    // Keeps a pane from disappearing when the handle is dragged to the edge.
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(NewPane(QStringLiteral("&Kommunikation:"), QStringLiteral("Kommunikation"),
                                 memoKommunikation_, splitter_));
    splitter_->addWidget(NewPane(QString::fromUtf8("&Datens\u00e4tze:"),
                                 QStringLiteral("Datensaetze"), memoDatensaetze_, splitter_));
    layout->addWidget(splitter_);

    QString trace;
    // Lines "a" and "b" become "a\n\nb\n\n", so the trace ends with a separator too, whereas the
    // joined records end without a line break.
    for (const QString& line : traceLines) {
        trace += line;
        trace += QStringLiteral("\n\n");
    }
    memoKommunikation_->setPlainText(trace);
    memoDatensaetze_->setPlainText(recordLines.join(u'\n'));
}

QString TRAWmodeForm::TraceText() const {
    return memoKommunikation_->toPlainText();
}

QString TRAWmodeForm::RecordText() const {
    return memoDatensaetze_->toPlainText();
}
