/*
 * Lays out a clear button, a check box and a text label in one row and passes clicks on the first
 * two on as signals. It changes no filter itself: the owner reacts to the signals and hands the
 * resulting state back through SetFilter.
 */
#include "gui/grid/GridFilterBar.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

GridFilterBar::GridFilterBar(QWidget* parent)
    : QWidget(parent),
      clear_(new QToolButton(this)),
      enabled_(new QCheckBox(this)),
      text_(new QLabel(this)),
      copy_(new QAction(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    clear_->setAutoRaise(true);
    clear_->setText(QStringLiteral("\u00d7"));
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With an ignored width hint a long filter text is cut off instead of forcing the bar to its
    // full width; the tool tip still holds it whole.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's own menu would copy only a selection; the bar's menu copies the whole text.
    text_->setContextMenuPolicy(Qt::NoContextMenu);
    copy_->setObjectName(QStringLiteral("FilterKopieren"));
    addAction(copy_);
    // This policy builds the menu from the widget's own actions, hence addAction above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy_, &QAction::triggered, this, &GridFilterBar::CopyText);
    layout->addWidget(clear_);
    layout->addWidget(enabled_);
    layout->addWidget(text_, 1);
    setAutoFillBackground(true);
    connect(clear_, &QToolButton::clicked, this, &GridFilterBar::ClearClicked);
    connect(enabled_, &QCheckBox::toggled, this, &GridFilterBar::EnabledToggled);
}

void GridFilterBar::SetFilter(const QString& text, bool enabled) {
    // setChecked would otherwise emit toggled, and EnabledToggled would report a user's click that
    // never happened.
    const QSignalBlocker block(enabled_);
    enabled_->setChecked(enabled);
    text_->setText(text);
    text_->setToolTip(text);
    text_->setEnabled(enabled);
}

void GridFilterBar::SetTexts(const QString& clearHint, const QString& enableHint,
                             const QString& copyText) {
    clear_->setToolTip(clearHint);
    enabled_->setToolTip(enableHint);
    copy_->setText(copyText);
}

void GridFilterBar::CopyText() const {
    QGuiApplication::clipboard()->setText(Text());
}

QString GridFilterBar::Text() const {
    return text_->text();
}
