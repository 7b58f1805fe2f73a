// The engine's exceptions: their texts, how long texts made at run time live, and which
// handlers catch them.
#include "chartengine/files/jub_exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace JubLib;

namespace {

// Runs for any exception type that can be made from a QString and from a std::string, and that can
// be copied and assigned.
template <typename E>
void expectRunTimeTextsOutliveTheirSource() {
    std::unique_ptr<E> original;
    {
        QString text = QString("can't open ") + "/mnt/card/chart.k01";
        original = std::make_unique<E>(text);
        // Overwrites the source string before its scope ends, so what() can only match if the
        // exception has a text of its own.
        text.fill('x');
    }
    const E copy = *original;
    // Destroying the original first shows that a copy does not lean on the exception it came from.
    // The assignment below is tested likewise, over an earlier text.
    original.reset();
    EXPECT_STREQ(copy.what(), "can't open /mnt/card/chart.k01");

    std::unique_ptr<E> fromStd;
    {
        std::string text = "assembled text";
        fromStd = std::make_unique<E>(text);
    }
    E assigned("other");
    assigned = *fromStd;
    fromStd.reset();
    EXPECT_STREQ(assigned.what(), "assembled text");
}

TEST(JubExceptions, RunTimeTextsOutliveTheirStringAndTheOriginal) {
    expectRunTimeTextsOutliveTheirSource<JubException>();
    expectRunTimeTextsOutliveTheirSource<JubNotImplementedException>();
}

TEST(JubExceptions, FixedTextsAreReferredToNotCopied) {
    static const char kText[] = "Invalid offset";
    // EXPECT_EQ on two char pointers compares addresses, not characters, so this holds only if
    // what() returns kText itself. Such a text must outlive the exception, which is why the array
    // is static.
    EXPECT_EQ(JubException(kText).what(), kText);
    EXPECT_EQ(JubNotImplementedException(kText).what(), kText);
    EXPECT_EQ(JubTideCurrentException(kText).what(), kText);
    EXPECT_STREQ(JubNotImplementedException().what(), "Not implemented yet!");
}

template <typename E>
std::string caughtBy() {
    try {
        // The handlers are tried in order, so the returned string tells whether the type derives
        // from JubException or only from std::exception.
        throw E("thrown");
    } catch (const JubException&) {
        return "JubException";
    } catch (const std::exception& e) {
        return std::string("std::exception ") + e.what();
    }
}

TEST(JubExceptions, OnlyStdExceptionCatchesAllThree) {
    EXPECT_EQ(caughtBy<JubException>(), "JubException");
    EXPECT_EQ(caughtBy<JubNotImplementedException>(), "std::exception thrown");
    EXPECT_EQ(caughtBy<JubTideCurrentException>(), "std::exception thrown");
}

}  // namespace
