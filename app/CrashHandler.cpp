/*
 * Turns a fatal signal into a dump file and a log line. install() does beforehand what a signal
 * handler must not do: it copies the log directory and day names into fixed arrays, caches the UTC
 * offset and registers onFatalSignal. The handler works from these globals, builds its text in
 * stack buffers and writes through raw file descriptors. setLogFilePath() can change the log path
 * later through an atomic slot index; until it is called, the crash line goes to standard error.
 */
#include "CrashHandler.h"

#include <QDate>
#include <QLocale>
#include <QTimer>
#include <QCoreApplication>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr size_t kPathMax = 4096;
constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

char g_logDir[kPathMax];
// Two buffers so the logger can replace the path while a handler may read it.
char g_logFile[2][kPathMax];
// Index of the g_logFile buffer to open; -1 means that no log path has been set yet.
std::atomic<int> g_logFileSlot { -1 };
std::atomic<long> g_utcOffset { 0 };
char g_dayNames[7][32]; // local abbreviations, Sunday first
std::atomic<bool> g_inHandler { false };
// A Buffer takes more than 8 KiB, and onFatalSignal and writeDump each hold one at the same time,
// so this must stay well above that.
char g_altStack[64 * 1024];

void refreshUtcOffset()
{
    const time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    g_utcOffset.store(local.tm_gmtoff);
}

void copyText(char *dst, size_t size, const QByteArray &src)
{
    const size_t n = std::min(size - 1, size_t(src.size()));
    std::memcpy(dst, src.constData(), n);
    dst[n] = '\0';
}

struct CivilTime { long year; unsigned month, day, hour, minute, second, weekday; };

// Minimal formatting without the C library's locale machinery.
struct Buffer {
    char data[kPathMax * 2];
    size_t len = 0;
    void put(const char *s) { while (*s && len + 1 < sizeof(data)) data[len++] = *s++; }
    // Collects digits from the lowest up, pads, then copies them in reverse: 7 with width 2 is
    // held as 7, 0 and comes out as 07. The do loop runs once even for 0, so zero still prints a
    // digit.
    void putNumber(unsigned long long value, int width = 0, int base = 10)
    {
        char digits[32];
        int n = 0;
        do {
            const int d = int(value % base);
            digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
            value /= base;
        } while (value && n < 31);
        while (n < width && n < 31)
            digits[n++] = '0';
        while (n && len + 1 < sizeof(data))
            data[len++] = digits[--n];
    }
    // yyyy-MM-dd, then the time of day with its own separators.
    void putDateTime(const CivilTime &t, const char *beforeTime, const char *timeSeparator);
    const char *str() { data[len] = '\0'; return data; }
};

// Days-to-civil conversion (proleptic Gregorian), safe inside a signal handler.
CivilTime civilFromEpoch(long long seconds)
{
    long long days = seconds / 86400;
    long long rem = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a correction: -1 gives day 0 and
    // rem -1, which become day -1 and 86399, that is 23:59:59.
    if (rem < 0) { rem += 86400; --days; }
    CivilTime t {};
    t.hour = unsigned(rem / 3600);
    t.minute = unsigned(rem % 3600 / 60);
    t.second = unsigned(rem % 60);
    // days % 7 lies between -6 and 6, so adding 11 keeps the sum positive; day 0 gives 11 % 7 = 4,
    // with Sunday as 0 like g_dayNames.
    t.weekday = unsigned(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    // Counts from 0000-03-01, which puts the leap day at the end of a year. Day 0 gives z 719468,
    // era 4, doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month 1 and year 369 + 1600 + 1
    // = 1970.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = doy - (153 * mp + 2) / 5 + 1;
    t.month = mp < 10 ? mp + 3 : mp - 9;
    t.year = long(yoe + era * 400 + (t.month <= 2));
    return t;
}

void Buffer::putDateTime(const CivilTime &t, const char *beforeTime, const char *timeSeparator)
{
    putNumber(unsigned(t.year), 4);
    put("-"); putNumber(t.month, 2);
    put("-"); putNumber(t.day, 2);
    put(beforeTime); putNumber(t.hour, 2);
    put(timeSeparator); putNumber(t.minute, 2);
    put(timeSeparator); putNumber(t.second, 2);
}

// write() may accept only part of the data, so the loop continues with the rest; an error or a
// zero result ends it silently.
void writeAll(int fd, const char *data, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n <= 0)
            return;
        data += n;
        len -= size_t(n);
    }
}

void writeText(int fd, const char *text) { writeAll(fd, text, std::strlen(text)); }

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void writeDump(int fd, int sig, siginfo_t *info)
{
    Buffer head;
    head.put("Tolvo Console crash report\nsignal: ");
    head.putNumber(unsigned(sig));
    head.put(" (");
    head.put(signalName(sig));
    head.put(")\ncode: ");
    head.putNumber(unsigned(info ? info->si_code : 0));
    head.put("\nfault address: 0x");
    head.putNumber(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0, 0, 16);
    head.put("\npid: ");
    head.putNumber(unsigned(::getpid()));
    head.put("\nthread: ");
    head.putNumber(unsigned(::syscall(SYS_gettid)));
    head.put("\n\nstack of the crashing thread:\n");
    writeText(fd, head.str());

    void *frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);

    writeText(fd, "\nmodules (/proc/self/maps):\n");
    // The address ranges listed here let the raw frame addresses above be matched to their
    // modules.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(maps, chunk, sizeof(chunk))) > 0)
            writeAll(fd, chunk, size_t(n));
        ::close(maps);
    }
}

void appendLogLine(const CivilTime &t, const char *dumpPath)
{
    Buffer line;
    line.put("[(");
    line.putDateTime(t, " ", ":");
    line.put(" "); line.put(g_dayNames[t.weekday]);
    line.put(") Critical:]: Application crash: ");
    line.put(dumpPath);
    line.put("\r\n\r\n");

    // Read once, so the check and the open use the same slot even if the logger switches it
    // meanwhile.
    const int slot = g_logFileSlot.load();
    int fd = -1;
    if (slot >= 0)
        fd = ::open(g_logFile[slot], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    writeText(fd >= 0 ? fd : STDERR_FILENO, line.str());
    if (fd >= 0)
        ::close(fd);
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    // A fault inside the handler itself must not recurse.
    if (g_inHandler.exchange(true)) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        // A signal is blocked while its own handler runs, so the raised one is delivered, with the
        // default action, once the handler returns.
        return;
    }
    const CivilTime t = civilFromEpoch((long long)::time(nullptr) + g_utcOffset.load());
    Buffer path;
    path.put(g_logDir);
    path.put("/");
    path.putDateTime(t, "-", "-");
    path.put(".dmp");
    const char *dumpPath = path.str();

    const int fd = ::open(dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeDump(fd, sig, info);
        ::close(fd);
    }
    // Runs even when the dump could not be created, so the log still records the crash and its
    // time.
    appendLogLine(t, dumpPath);

    // End with the default action, so the exit status still tells the signal.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
}

namespace CrashHandler {

void install(const QString &logDirectory)
{
    copyText(g_logDir, sizeof(g_logDir), logDirectory.toLocal8Bit());
    const QLocale locale = QLocale::system();
    for (int day = 0; day < 7; ++day) // Qt counts Monday as 1 and Sunday as 7
        copyText(g_dayNames[day], sizeof(g_dayNames[day]),
                 locale.dayName(day == 0 ? 7 : day, QLocale::ShortFormat).toUtf8());
    refreshUtcOffset();
    // The local time of the dump name follows daylight-saving changes.
    if (QCoreApplication::instance()) {
        auto *timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, timer, &refreshUtcOffset);
        timer->start(10 * 60 * 1000);
    }

    // backtrace() loads its unwinder on first use; do it now, not in the handler.
    void *warmUp[4];
    ::backtrace(warmUp, 4);

    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    ::sigaltstack(&stack, nullptr); // a stack overflow still gets its dump

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks no additional signals, so a different fatal signal raised inside the handler can
    // reach its g_inHandler check.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

void setLogFilePath(const QString &path)
{
    const QByteArray bytes = path.toLocal8Bit();
    const int current = g_logFileSlot.load();
    if (current >= 0 && bytes == g_logFile[current])
        return;
    // Fills the slot not in use and publishes it afterwards, so the handler finds a complete path:
    // -1 leads to 0, then 1, then 0 again.
    const int next = current == 0 ? 1 : 0;
    copyText(g_logFile[next], kPathMax, bytes);
    g_logFileSlot.store(next);
}

}
