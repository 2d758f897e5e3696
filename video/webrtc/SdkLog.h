#pragma once

#include <QString>

namespace rtc {

// The layer's own trace (signalling, negotiation, media state): into the file
// set through the "rtc.log_file" parameter, otherwise to the debug output.
// Never given keys, passwords or server credentials.
void setSdkLogFile(const QString &path);
void sdkLog(const char *where, const QString &what);

} // namespace rtc
