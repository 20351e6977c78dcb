#pragma once
// The shadow events of one receptor, in the order of the main grid's rows.
#include <memory>
#include <vector>

#include "core/statistics/ShadowEventList.h"
#include "gui/statistics/EventListForm.h"

class TStatistikSchattenwurfEreignislistenForm : public EventListForm {
    Q_OBJECT
public:
    TStatistikSchattenwurfEreignislistenForm(const QString& language, QWidget* parent);
    // Borrows `events` for as long as the window is open.
    void SetEvents(const std::vector<TEreignis>& events);

private:
    std::unique_ptr<ShadowEventList> rows_;
};
