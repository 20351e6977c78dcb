#pragma once
// The collected and assumed downtime events of one turbine, assumed ones first, coloured by
// how the calculation treated them.
#include <memory>
#include <vector>

#include "core/statistics/DowntimeEventList.h"
#include "gui/statistics/EventListForm.h"

class TStatistikStandzeitenEreignislistenForm : public EventListForm {
    Q_OBJECT
public:
    TStatistikStandzeitenEreignislistenForm(const QString& language, QWidget* parent);
    // Borrows `events` for as long as the window is open.
    void SetEvents(const std::vector<TStandzeitEreignis>& events);

private:
    std::unique_ptr<DowntimeEventList> rows_;
};
