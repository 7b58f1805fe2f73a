#pragma once
// Stand-in until the S-52 symbology is built: the process-wide cache of parsed S-52 instructions,
// which holds nothing yet; a new chart set empties it.

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace JubLib {

class JubS52SymbologyStore {
public:
    // Created empty on first use.
    static QSharedPointer<JubS52SymbologyStore> instance();
    void Clear() { m_instructions.clear(); }
    int count() const { return m_instructions.size(); }

private:
    QHash<QString, QString> m_instructions;
};

}  // namespace JubLib
