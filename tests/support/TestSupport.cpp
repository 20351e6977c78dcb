/*
 * Gives the tests their paths, whole-file reads and writes, child processes and temporary
 * environment variables. Failures come back as values: an empty array, false, or exit code -1.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace TestSupport {

QString BinaryPath(const QString& name) {
    return QDir(QStringLiteral(ORVANE4_BIN_DIR)).filePath(name);
}

QString DataPath(const QString& relative) {
    return QDir(QStringLiteral(ORVANE4_TEST_DATA_DIR)).filePath(relative);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

ProcessResult Run(const QString& program, const QStringList& args, int timeoutMs,
                  const QByteArray& input) {
    QProcess p;
    p.start(program, args);
    ProcessResult r;
    if (!p.waitForStarted(10000)) return r;
    if (!input.isEmpty()) p.write(input);
    // Closing the input lets a program that reads until end of file finish; bytes already written
    // are still delivered.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
    }
    // A crash, or the kill after a timeout, is not a normal exit and gives -1; output collected
    // until then is still returned.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The old value is read before it is overwritten. wasSet_ tells an empty variable from an unset
// one, so the destructor can restore either. Only the pointer to the name is kept, so the name
// must outlive the object.
ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value)
    : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value.toUtf8());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (wasSet_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

}  // namespace TestSupport
