#pragma once
// One module read out over TCP at its address, as the fleet readouts read each module: its
// rows, the identity it gave (unknown until it names itself) and how the readout ended.
//
//   AddressReadout readout(address, from, to, language, timeOutTcp, rowLimit, &stop);
//   readout.Run([&](EventLogReadout& r) { connect(&r, ...); });  readout.Table() ...
#include <QDate>
#include <QString>
#include <functional>

#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/module/AddressList.h"
#include "core/module/LinkFailure.h"
#include "core/module/ReadoutTypes.h"

class EventLogReadout;

class AddressReadout {
public:
    // Days from..to; the language of the texts; a timeout in seconds for connect and every
    // read; the row limit of the readout.
    AddressReadout(const TIPAdressen& address, const QDate& from, const QDate& to,
                   const QString& language, int timeOutTcp, qint64 rowLimit,
                   const StopRequest* stop);

    // Reads the module; `watch` may connect to the readout's signals before it starts.
    void Run(const std::function<void(EventLogReadout&)>& watch = {});

    const TranslationTable& LogTexts() const { return logTexts_; }
    const LogTable& Table() const { return table_; }
    const ModuleIdentity& Identity() const { return identity_; }
    ReadoutResult Result() const { return result_; }
    LinkFailure Failure() const { return failure_; }

private:
    ReadoutOptions options_;
    TranslationTable logTexts_;
    LogTable table_;
    ModuleIdentity identity_;
    ReadoutResult result_ = ReadoutResult::Cancelled;
    LinkFailure failure_ = LinkFailure::None;
};
