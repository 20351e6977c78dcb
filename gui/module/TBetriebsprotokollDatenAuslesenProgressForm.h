#pragma once
// "Daten werden ausgelesen..." of the operating log: runs the operating-log readout over TCP
// on a worker, lets the window's list grow while entries arrive, shows elapsed time, entry count,
// the date of the last entry and, beside the count, the day reached within the range; it ends the
// readout on "Abbrechen" (abort command at once) or the close box. A lost connection is reported
// once; entries read so far stay.
#include <QList>
#include <functional>
#include <memory>

#include "core/module/OperatingLogReadout.h"
#include "gui/widgets/ProgressFormBase.h"

class TBetriebsprotokollDatenAuslesenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    TBetriebsprotokollDatenAuslesenProgressForm(const ReadoutOptions& options,
                                                QList<TBetriebsprotokoll>& entries,
                                                OperatingLogModuleDetails& details,
                                                QWidget* parent);
    ~TBetriebsprotokollDatenAuslesenProgressForm() override;

    void ReportConnectionLost();
    ReadoutResult Result() const { return result_; }
    // Called (on the window's thread) after each entry with the list's count.
    void SetEntryCountHandler(std::function<void(int)> handler) {
        entryCount_ = std::move(handler);
    }

protected:
    void CancelClick() override;
    void OnClosing() override;

    void JobFinished() override;

private:
    std::unique_ptr<OperatingLogReadout> readout_;
    std::function<void(int)> entryCount_;
    ReadoutResult result_ = ReadoutResult::Cancelled;
    bool finished_ = false;
    bool reported_ = false;
};
