#pragma once
// The frame both event-list windows share: a virtual list (the model holds only a count and
// asks for a row's texts when it is painted) whose rows the window paints itself, with the
// background of the row's mark, above "Schließen". The list stays owned by the statistics window.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/statistics/EventListColumn.h"

class QTableView;
class QPushButton;

class EventListForm : public QDialog {
    Q_OBJECT
public:
    struct Source {
        std::vector<EventListColumn> columns;
        std::function<qsizetype()> rowCount;
        std::function<QString(qsizetype row, int column)> text;
        std::function<MarkColour(qsizetype row)> background;
    };

    EventListForm(const QString& windowName, const QString& language, QWidget* parent);

    // Sets the caption: the translated caption, one blank and `chooserText` ("IO 3").
    void SetChooserText(const QString& chooserText);
    QTableView* List() const { return list_; }
    const TranslationTable& Texts() const { return texts_; }

protected:
    // Hands over the rows; the list shows their count and repaints.
    void SetSource(Source source);
    void showEvent(QShowEvent* event) override;

private:
    TranslationTable texts_;
    QTableView* list_ = nullptr;
    QPushButton* schliessen_ = nullptr;
    class Model;
    Model* model_ = nullptr;
};
