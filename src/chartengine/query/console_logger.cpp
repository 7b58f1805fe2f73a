/*
 * Writes timestamped trace lines to Qt's debug output, indented by call depth. A scope logger
 * writes ">>>" when built and "<<<" with the elapsed milliseconds when destroyed; a timer writes a
 * single line at its end. Debug level, its stack, depth and indentation are static and shared by
 * all loggers, so scope loggers must be destroyed in the reverse order of their construction. No
 * lock guards that state, so callers must serialise logging.
 */
#include "chartengine/query/console_logger.h"

#include <QtCore/QtGlobal>

namespace JubLib {

namespace {

// Indentation stops growing at 14 levels, 28 spaces, while the nesting count goes on.
constexpr int kMaxIndentLevels = 14;
QDateTime (*s_clock)() = nullptr;

QString baseName(const char* file) {
    const QString f = QString::fromLatin1(file);
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole name stays.
    return f.mid(f.lastIndexOf('/') + 1);
}

}  // namespace

QString ConsoleLogger::m_nestString;
int ConsoleLogger::m_nestingLevel = 0;
int ConsoleLogger::m_debugLevel = DEBUGLEVEL_DEBUG;
std::stack<int> ConsoleLogger::m_debugLevelStack;

void ConsoleLogger::setClock(QDateTime (*clock)()) {
    s_clock = clock;
}

QDateTime ConsoleLogger::now() {
    // A null clock, the initial state, means the system's local time.
    return s_clock ? s_clock() : QDateTime::currentDateTime();
}

// One QDebug line: each item followed by a space, after "Qj ", the time and the indentation.
// Items are Latin-1: what Latin-1 lacks reads as a question mark.
void ConsoleLogger::writeItems(const QByteArray* items, int count) {
    QString line = "Qj  " + now().toString("yyyy-MM-dd hh:mm:ss.zzz") + ' ' + m_nestString + ' ';
    for (int i = 0; i < count; i++) line += QString::fromLatin1(items[i]) + ' ';
    // Straight to the message output: a QDebug stream would drop the last item's space.
    qt_message_output(QtDebugMsg, QMessageLogContext(), line);
}

ConsoleLogger::ConsoleLogger(int line, const QString& timerMessage)
    : m_arg(timerMessage), m_startTime(now()), m_isTimer(true), m_line(line) {
    m_debugLevel = DEBUGLEVEL_DEBUG;
}

// The level given here filters messages until this logger ends, but not its own ">>>" and "<<<"
// lines, which are written at any level.
ConsoleLogger::ConsoleLogger(const char* file, const char* function, int line, int debugLevel)
    : m_function(QString::fromLatin1(function)), m_file(baseName(file)) {
    m_debugLevelStack.push(m_debugLevel);
    m_debugLevel = debugLevel;
    m_nestingLevel++;
    WriteLine(m_file.toLatin1().constData(), function, line, ">>>");
    // Indented only after the entry line, so that ">>>" stands at the caller's depth and what
    // follows stands one step further in.
    if (m_nestingLevel <= kMaxIndentLevels) m_nestString += "  ";
    // Read last, so the time spent writing the entry line is not counted; the constructor with an
    // argument reads the clock before that line and does count it.
    m_startTime = now();
}

ConsoleLogger::ConsoleLogger(const char* file, const char* function, int line, const QString& arg)
    : m_function(QString::fromLatin1(function)), m_file(baseName(file)), m_arg(arg), m_startTime(now()) {
    m_debugLevelStack.push(m_debugLevel);
    m_debugLevel = DEBUGLEVEL_DEBUG;
    m_nestingLevel++;
    WriteLine(m_file.toLatin1().constData(), function, arg, line, ">>>");
    if (m_nestingLevel <= kMaxIndentLevels) m_nestString += "  ";
}

ConsoleLogger::~ConsoleLogger() {
    // Measured before anything is formatted or written, so the closing line's own cost stays out.
    const qint64 elapsed = m_startTime.msecsTo(now());
    if (m_isTimer) {
        const QByteArray item = QString("%1 [%2] === %3 ms")
                                    .arg(m_arg, QString::number(m_line), QString::number(elapsed))
                                    .toLatin1();
        writeItems(&item, 1);
        // A timer pushed no level and opened no nesting, so it must not undo either.
        return;
    }
    if (!m_debugLevelStack.empty()) {
        m_debugLevel = m_debugLevelStack.top();
        m_debugLevelStack.pop();
    }
    m_nestingLevel--;
    // Cuts only what exceeds the new depth: going from 16 to 15 keeps the 28 spaces, from 14 to 13
    // leaves 26. Done before the exit line, which thus lines up with its ">>>".
    if (m_nestString.size() > 2 * m_nestingLevel) m_nestString.truncate(qMax(0, 2 * m_nestingLevel));
    WriteLine(m_file.toLatin1().constData(), m_function.toLatin1().constData(), 0,
              QString("<<< %1 ms").arg(elapsed));
}

void ConsoleLogger::UltraInfo(int line, const QString& logMessage) {
    // A message passes when the current level is not above its own; the other four work alike.
    if (m_debugLevel <= DEBUGLEVEL_ULTRAINFO) WriteLine(line, logMessage);
}
void ConsoleLogger::Info(int line, const QString& logMessage) {
    if (m_debugLevel <= DEBUGLEVEL_INFO) WriteLine(line, logMessage);
}
void ConsoleLogger::DebugMsg(int line, const QString& logMessage) {
    if (m_debugLevel <= DEBUGLEVEL_DEBUG) WriteLine(line, logMessage);
}
void ConsoleLogger::Warn(int line, const QString& logMessage) {
    if (m_debugLevel <= DEBUGLEVEL_WARN) WriteLine(line, logMessage);
}
void ConsoleLogger::Error(int line, const QString& logMessage) {
    if (m_debugLevel <= DEBUGLEVEL_ERROR) WriteLine(line, logMessage);
}

void ConsoleLogger::WriteLine(int line, const QString& logMessage) {
    // Both values go into one arg call, so a "%2" inside the message text is not taken for a
    // placeholder.
    const QByteArray item = QString("%1 [%2]").arg(logMessage, QString::number(line)).toLatin1();
    writeItems(&item, 1);
}

void ConsoleLogger::WriteLine(const char* file, const char* function, int line, const QString& logMessage) {
    const QByteArray items[] = {
        QByteArray(function),
        line != 0 ? QString("%1[%2]").arg(QString::fromLatin1(file), QString::number(line)).toLatin1()
                  : QByteArray(file),
        logMessage.toLatin1()};
    writeItems(items, 3);
}

void ConsoleLogger::WriteLine(const char* file, const char* function, const QString& arg, int line,
                              const QString& logMessage) {
    const QByteArray items[] = {
        QString("%1(%2)").arg(QString::fromLatin1(function), arg).toLatin1(),
        QString("%1[%2]").arg(QString::fromLatin1(file), QString::number(line)).toLatin1(),
        logMessage.toLatin1()};
    writeItems(items, 3);
}

}  // namespace JubLib
