#pragma once
// What the feature tests share: a dictionary of given texts that counts its look-ups, and value
// streams written from their stored layout.

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <map>
#include <string>

#include "chartengine/files/jub_dictionary.h"
#include "fixtures/chart_records.h"

namespace chart_test {

class TextDictionary : public JubLib::JubDictionaryInterface {
public:
    explicit TextDictionary(std::map<int, std::string> texts) : m_texts(std::move(texts)) {}
    QString Lookup(JubLib::Int32 index) override {
        lookups++;
        const auto found = m_texts.find(index);
        return found == m_texts.end() ? QString() : QString::fromStdString(found->second);
    }
    JubLib::Int32 Count() override { return m_texts.empty() ? 0 : m_texts.rbegin()->first + 1; }
    JubLib::DictionaryLanguage Language() override { return JubLib::DictionaryLanguage_English; }
    QString GetText(JubLib::Int32 index) override { return Lookup(index); }
    QString GetText(JubLib::UInt32 index) override { return Lookup((JubLib::Int32)index); }
    QByteArray GetBytes(JubLib::Int32 index) override { return Lookup(index).toUtf8(); }
    QByteArray GetBytes(JubLib::UInt32 index) override { return GetBytes((JubLib::Int32)index); }

    int lookups = 0;

private:
    std::map<int, std::string> m_texts;
};

inline QByteArray qbytesOf(const tessix_test::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data().data()), (qsizetype)b.size());
}

}  // namespace chart_test
