#pragma once
// Stand-in until the ENC presentation is built: the ENC mariner settings block (792) is only
// checked and kept.

#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_exception.h"

namespace JubLib {

class JubEncMarinerSettings {
public:
    // Throws "Block is not ENC mariner settings" for a block of another id.
    explicit JubEncMarinerSettings(JubBlockPtr block) : m_block(block) {
        if (!block || block->blockId() != JubBlockId_EncMarinerSettings)
            throw JubException("Block is not ENC mariner settings");
    }
    JubBlockPtr block() const { return m_block; }

private:
    JubBlockPtr m_block;
};
typedef QSharedPointer<JubEncMarinerSettings> JubEncMarinerSettingsPtr;

}  // namespace JubLib
