#pragma once
// The chart engine's trace logger: time-stamped lines through Qt's debug output, level-filtered
// messages, scope loggers that indent what happens inside them and report their duration, and
// timers. The state is shared by the whole process without a lock: one thread traces at a time.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <stack>

namespace JubLib {

enum {
    DEBUGLEVEL_ULTRAINFO = 0,
    DEBUGLEVEL_INFO = 1,
    DEBUGLEVEL_DEBUG = 2,
    DEBUGLEVEL_WARN = 3,
    DEBUGLEVEL_ERROR = 4,
    DEBUGLEVEL_OFF = 5,
};

class ConsoleLogger {
public:
    // A timer: its destructor writes "message [line] === n ms". Sets the level to
    // DEBUGLEVEL_DEBUG for good.
    ConsoleLogger(int line, const QString& timerMessage);
    // A scope logger running at debugLevel: writes its opening line now and its closing line,
    // restoring the level and indentation, when destroyed.
    ConsoleLogger(const char* file, const char* function, int line, int debugLevel);
    // The same with an argument text, running at DEBUGLEVEL_DEBUG.
    ConsoleLogger(const char* file, const char* function, int line, const QString& arg);
    virtual ~ConsoleLogger();

    ConsoleLogger(const ConsoleLogger&) = delete;
    ConsoleLogger& operator=(const ConsoleLogger&) = delete;

    // Write when the level is at most theirs.
    static void UltraInfo(int line, const QString& logMessage);
    static void Info(int line, const QString& logMessage);
    static void DebugMsg(int line, const QString& logMessage);
    static void Warn(int line, const QString& logMessage);
    static void Error(int line, const QString& logMessage);

    // Write one line whatever the level.
    static void WriteLine(int line, const QString& logMessage);
    static void WriteLine(const char* file, const char* function, int line, const QString& logMessage);
    static void WriteLine(const char* file, const char* function, const QString& arg, int line,
                          const QString& logMessage);

    static int debugLevel() { return m_debugLevel; }
    // The clock of the time stamps and durations; null restores the local wall clock.
    static void setClock(QDateTime (*now)());

private:
    static QDateTime now();
    static void writeItems(const QByteArray* items, int count);

    QString m_function;
    QString m_file;
    QString m_arg;
    QDateTime m_startTime;
    bool m_isTimer = false;
    int m_line = 0;

    static QString m_nestString;
    static int m_nestingLevel;
    static int m_debugLevel;
    static std::stack<int> m_debugLevelStack;
};

}  // namespace JubLib
