/*
 * Gathers one address, a date range and a language into the options of a TCP readout, then runs it
 * into the object's own table and identity. The stop request is held by pointer only.
 */
#include "core/module/AddressReadout.h"

#include "core/app/HeaderLine.h"
#include "core/module/EventLogReadout.h"

AddressReadout::AddressReadout(const TIPAdressen& address, const QDate& from, const QDate& to,
                               const QString& language, int timeOutTcp, qint64 rowLimit,
                               const StopRequest* stop)
    : logTexts_(QStringLiteral("LogTexts")) {
    options_.Settings.KomAktiv = QStringLiteral("tcp");
    options_.Settings.IP = address.IP;
    options_.Settings.Port = address.Port;
    options_.Settings.TimeOutTCP = timeOutTcp;
    options_.Settings.ReadoutRowLimit = rowLimit;
    options_.From = from;
    options_.To = to;
    options_.Language = language;
    options_.Stop = stop;
    logTexts_.SetLanguage(language);
    SetUnknown(identity_, logTexts_);
}

void AddressReadout::Run(const std::function<void(EventLogReadout&)>& watch) {
    EventLogReadout readout(options_, table_, identity_);
    // The watcher gets the readout before it starts; the object is local, so the reference must
    // not be kept after Run returns.
    if (watch) watch(readout);
    result_ = readout.Run();
    failure_ = readout.Failure();
}
