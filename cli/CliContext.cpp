#include "cli/CliContext.h"

#include <csignal>

QString CliContext::Message(const QString& key, const QStringList& values) const {
    QString text = cliTexts.Lookup(key);
    if (text.isEmpty()) text = key;
    for (const QString& v : values) text = text.arg(v);
    return text;
}

void CliContext::Error(const QString& text) const {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void CliContext::Out(const QByteArray& bytes) const {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

StopRequest& CliStopRequest() {
    static StopRequest flag;
    return flag;
}

namespace {
// An interrupted readout tells the module to stop sending.
void OnSignal(int) {
    CliStopRequest().Request(StopRequest::Kind::Abort);
}
}  // namespace

void InstallCliSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}
