#pragma once

#include <QString>

// On a fatal signal writes <log dir>/yyyy-MM-dd-hh-mm-ss.dmp (never replacing a
// file of the same second) with the signal, the crashing thread's stack and the
// module list, appends "Application crash: <path>" to the log, and ends the
// process. The handler only uses async-signal-safe calls; everything it needs
// is prepared here beforehand.
namespace CrashHandler {
void install(const QString &logDirectory);
// The log file the crash line goes to; kept current by the logger.
void setLogFilePath(const QString &path);
}
