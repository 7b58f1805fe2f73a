#pragma once
// Runs the port database on databases written by fixtures/vkit_ports.h, through the block cache,
// each call on the chart task under a recovery point.

#include <functional>

#include "fixtures/vkit_ports.h"
#include "kit_fixture.h"
#include "vectorkit/gp_portp.h"

namespace kit_test {

using tessix_test::vkit::PortDataRecord;
using tessix_test::vkit::PortDataTable;
using tessix_test::vkit::PortField;
using tessix_test::vkit::PortGraphicMode;
using tessix_test::vkit::PortLanguage;
using tessix_test::vkit::PortOtherTable;
using tessix_test::vkit::PortService;
using tessix_test::vkit::PortSite;
using tessix_test::vkit::PortSpec;
using tessix_test::vkit::PortXf2Section;

class PortsTest : public KitTest {
protected:
    // Opens the bytes and readies the descriptor as the chart task does: reset, kind and address,
    // directory, language; the directory's status.
    ERRORCODE load(const Bytes& db, UCHAR kind = 3, UINT32 address = 0, SINT language = 1);
    // Runs f on the chart task; its status (0 when a read of the card failed inside it).
    ERRORCODE call(const std::function<ERRORCODE()>& f);
    // Both filters at once on the descriptor's walk.
    void filters(SITE_QUALIFIER q, SITE_TYPE type = ALL_SITES);

    BPTABLE t = BPTABLE();
    S32 slot = -1;
};

// A site of a kind at a position, without services.
PortSite sSite(const std::string& name, U16 qualifierCode = tessix_test::vkit::kPortCode, S32 x = 0, S32 y = 0);
// Languages 1 (English) and 3 (German) with the same number of texts.
std::vector<PortLanguage> sLanguages(const std::vector<std::string>& english);
// Graphic mode 1 with one icon (the directory needs the graphic-mode and icon tables).
std::vector<PortGraphicMode> sModes();

// The codes of a list.
std::vector<SINT> codes(const BUFFER& b);
// The (kind, number) pairs of a pair list.
std::vector<std::pair<SINT, SINT>> pairs(const BUFFER& b);

}  // namespace kit_test
