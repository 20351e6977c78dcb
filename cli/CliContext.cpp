/*
 * Looks up and fills message texts, writes the output streams and turns signals into a stop
 * request. A failed write to stdout is remembered, so that later output is dropped and FinishOut()
 * can report the loss at the end.
 */
#include "cli/CliContext.h"

#include <cerrno>
#include <csignal>

#include "core/files/PosixFile.h"

QString CliContext::Message(const QString& key, const QStringList& values) const {
    QString text = cliTexts.Lookup(key);
    // A key without a text is shown itself, so the message does not vanish.
    if (text.isEmpty()) text = key;
    for (const QString& v : values) text = text.arg(v);
    return text;
}

void CliContext::Error(const QString& text) const {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool CliContext::Out(const QByteArray& bytes) const {
    if (outError_) return false;
    // EIO stands in when errno is 0, since 0 in outError_ means no failure.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        outError_ = errno ? errno : EIO;
    return !outError_;
}

bool CliContext::FinishOut() const {
    // Output may still sit in the buffer, so a full disk can show up only at this flush.
    if (!outError_ && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        outError_ = errno ? errno : EIO;
    if (!outError_) return true;
    if (outReported_) return false;
    outReported_ = true;
    Error(Message(QStringLiteral("strStdoutFailed"), {PosixFile::ErrorText(outError_)}));
    return false;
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

QString CliContext::TableText(const char* name, const QString& key,
                              const QStringList& values) const {
    TranslationTable table{QString::fromLatin1(name)};
    table.SetLanguage(language);
    QString text = table.Lookup(key);
    for (const QString& v : values) text = text.arg(v);
    return text;
}
