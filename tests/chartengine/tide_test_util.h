#pragma once
// What the tide table tests share: series as Qt byte arrays, times of a fixed day, and the text of
// whatever exception a call throws.

#include <functional>
#include <string>

#include "chart_test_util.h"
#include "chartengine/files/jub_tide_station.h"
#include "fixtures/tide_tables.h"

namespace tide_test {

constexpr int64_t kMinute = 60000;
constexpr int64_t kHour = 3600000;
constexpr int64_t kDay = 86400000;
// 2023-11-15 00:00 UTC.
constexpr int64_t kDay0 = 1700006400000LL;

inline QByteArray q(const tessix_test::TideBytes& b) {
    return chart_test::qbytes(b);
}

// The text of any exception fn throws (the engine's three kinds), "" when none.
inline std::string thrown(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const JubLib::JubException& e) {
        return e.what();
    } catch (const JubLib::JubTideCurrentException& e) {
        return e.what();
    } catch (const JubLib::JubNotImplementedException& e) {
        return e.what();
    }
    return "";
}

// Answers text index i with texts[i] and byte index i with series[i].
class ListDictionary : public JubLib::JubDictionaryInterface {
public:
    ListDictionary(std::vector<std::string> texts, std::vector<tessix_test::TideBytes> series)
        : m_texts(std::move(texts)), m_series(std::move(series)) {}
    QString Lookup(JubLib::Int32 i) override {
        return i >= 0 && i < (int)m_texts.size() ? QString::fromStdString(m_texts[(size_t)i]) : QString();
    }
    JubLib::Int32 Count() override { return (JubLib::Int32)std::max(m_texts.size(), m_series.size()); }
    JubLib::DictionaryLanguage Language() override { return JubLib::DictionaryLanguage_Unknown; }
    QString GetText(JubLib::Int32 i) override { return Lookup(i); }
    QString GetText(JubLib::UInt32 i) override { return Lookup((JubLib::Int32)i); }
    QByteArray GetBytes(JubLib::Int32 i) override {
        return i >= 0 && i < (int)m_series.size() ? q(m_series[(size_t)i]) : QByteArray();
    }
    QByteArray GetBytes(JubLib::UInt32 i) override { return GetBytes((JubLib::Int32)i); }

private:
    std::vector<std::string> m_texts;
    std::vector<tessix_test::TideBytes> m_series;
};

}  // namespace tide_test
