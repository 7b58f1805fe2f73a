// The trace logger's lines, levels, indentation and durations, read back from Qt's debug output
// with the logger's clock standing still or stepping as the test says.
#include "chartengine/query/console_logger.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <memory>

using JubLib::ConsoleLogger;

namespace {

// Shared at file level because the message handler and the clock are plain functions with no
// object to carry state.
QStringList s_lines;
qint64 s_msecs = 0;

void capture(QtMsgType, const QMessageLogContext&, const QString& line) {
    s_lines << line;
}

// A fixed base time plus s_msecs: with s_msecs at 30 the stamp ends in .038 instead of .008.
QDateTime testClock() {
    return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8)).addMSecs(s_msecs);
}

class Logger : public ::testing::Test {
protected:
    void SetUp() override {
        s_lines.clear();
        s_msecs = 0;
        ConsoleLogger::setClock(testClock);
        m_previous = qInstallMessageHandler(capture);
    }
    // Without putting the old handler back, Qt messages of later tests would still end up in
    // s_lines.
    void TearDown() override {
        qInstallMessageHandler(m_previous);
        ConsoleLogger::setClock(nullptr);
    }
    // The line after the prefix, the time and the two spaces that follow it.
    static QString body(const QString& line) {
        // The head takes only one of the two spaces after the time, so each expected body starts
        // with a space. It matches only while s_msecs is 0; lines written at a later clock are
        // compared by their endings instead.
        const QString head = "Qj  2026-03-04 05:06:07.008 ";
        EXPECT_TRUE(line.startsWith(head)) << line.toStdString();
        return line.mid(head.size());
    }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(Logger, LevelsAndLineForms) {
    ConsoleLogger::UltraInfo(1, "u");
    ConsoleLogger::Info(2, "i");
    ConsoleLogger::DebugMsg(3, "d");
    ConsoleLogger::Warn(4, "w");
    ConsoleLogger::Error(5, "e");
    ConsoleLogger::WriteLine(42, "Loading");
    ConsoleLogger::WriteLine("a/b.cpp", "F", 9, "msg");
    ConsoleLogger::WriteLine("a/b.cpp", "F", 0, "msg");
    ConsoleLogger::WriteLine("b.cpp", "F", "x=1", 9, QString::fromUtf8("msg %1 \u00e9 \u4e2d"));
    // Nine calls give seven lines: UltraInfo and Info write nothing at this level. Line number 0
    // drops the brackets, %1 stays as it is, and the Chinese character comes out as a question
    // mark while the accented e is kept.
    const QStringList want = {" d [3] ",
                              " w [4] ",
                              " e [5] ",
                              " Loading [42] ",
                              " F a/b.cpp[9] msg ",
                              " F a/b.cpp msg ",
                              QString::fromUtf8(" F(x=1) b.cpp[9] msg %1 \u00e9 ? ")};
    ASSERT_EQ(s_lines.size(), want.size());
    for (int i = 0; i < want.size(); i++) EXPECT_EQ(body(s_lines[i]), want[i]) << i;
}

TEST_F(Logger, ScopesIndentRestoreAndTime) {
    {
        ConsoleLogger scope("dir/sub/name.ext", "F", 10, JubLib::DEBUGLEVEL_OFF);
        ConsoleLogger::Error(1, "hidden");
        s_msecs = 15;
        {
            // Creating the timer brings the level back from OFF to DEBUG, and "inside" is still
            // written after the timer has ended. The timer writes one line, at its end: 30 - 15 =
            // 15 ms.
            ConsoleLogger timer(7, "M");
            EXPECT_EQ(ConsoleLogger::debugLevel(), JubLib::DEBUGLEVEL_DEBUG);
            s_msecs = 30;
        }
        ConsoleLogger::DebugMsg(2, "inside");
    }
    EXPECT_EQ(ConsoleLogger::debugLevel(), JubLib::DEBUGLEVEL_DEBUG);
    { ConsoleLogger quiet("name.ext", "G", 3, JubLib::DEBUGLEVEL_ERROR); }
    ConsoleLogger::Info(3, "after");
    // The six are F's opening, the timer, "inside", F's closing and G's opening and closing;
    // "hidden" and "after" are not written. Inside F, two more spaces of indentation join the two
    // after the time.
    ASSERT_EQ(s_lines.size(), 6);
    // Times come from the clock: the lines below were written at +15 and +30 ms.
    EXPECT_EQ(body(s_lines[0]), " F name.ext[10] >>> ");
    EXPECT_TRUE(s_lines[1].endsWith("    M [7] === 15 ms ")) << s_lines[1].toStdString();
    EXPECT_TRUE(s_lines[2].endsWith("    inside [2] ")) << s_lines[2].toStdString();
    EXPECT_TRUE(s_lines[3].endsWith(".038  F name.ext <<< 30 ms ")) << s_lines[3].toStdString();
    EXPECT_TRUE(s_lines[5].endsWith(".038  G name.ext <<< 0 ms ")) << s_lines[5].toStdString();
}

TEST_F(Logger, IndentationStopsAtFourteenLevels) {
    {
        std::vector<std::unique_ptr<ConsoleLogger>> scopes;
        for (int i = 0; i < 16; i++)
            scopes.emplace_back(new ConsoleLogger("f.cpp", "F", i + 1, QString::number(i)));
        ConsoleLogger::WriteLine(1, "deep");
        EXPECT_EQ(body(s_lines.last()), QString(28, ' ') + " deep [1] ");
        EXPECT_EQ(body(s_lines[15]), QString(28, ' ') + " F(15) f.cpp[16] >>> ");
        EXPECT_EQ(body(s_lines[13]), QString(26, ' ') + " F(13) f.cpp[14] >>> ");
        while (!scopes.empty()) scopes.pop_back();
    }
    // Closing all 16 scopes must lead back to no indentation, although the last ones opened added
    // none.
    ConsoleLogger::WriteLine(1, "flat");
    EXPECT_EQ(body(s_lines.last()), " flat [1] ");
    EXPECT_EQ(body(s_lines[s_lines.size() - 2]), " F f.cpp <<< 0 ms ");
}

}  // namespace
