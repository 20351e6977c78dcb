#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {
// Absolute path of a built program (orvane4-cli, swm-sim, orvane4).
QString BinaryPath(const QString& name);
// Path of a file under tests/data.
QString DataPath(const QString& relative);
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program to its end (at most timeoutMs) with optional standard input.
ProcessResult Run(const QString& program, const QStringList& args, int timeoutMs = 60000,
                  const QByteArray& input = {});

// While alive, the environment variable `name` holds `value`; the old value comes back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool wasSet_;
};
}  // namespace TestSupport
