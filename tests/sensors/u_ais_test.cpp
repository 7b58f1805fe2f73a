// The AIS decoder against gpsd's gpsdecode on the same sentences (written by
// tests/fixtures/ais/make_fixture.py), and its sentence, fragment and pool rules.
#include "sensors/u_ais.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/nmea_frames.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"

namespace {

using tessix_test::withChecksum;

const std::string kDir = std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/ais/";

// getline splits at the line feed and leaves a carriage return in place, so that is stripped
// before the empty test. A line holding only a carriage return is dropped, and a last line without
// a line feed still counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// One flat JSON object of gpsdecode: values as their text (strings without quotes).
std::map<std::string, std::string> flatJson(const std::string& s) {
    std::map<std::string, std::string> m;
    size_t i = 0;
    while ((i = s.find('"', i)) != std::string::npos) {
        // Each pass starts on a key's opening quote. In {"type":1,"lat":5} i is 1 and k is 6, so
        // the key is type and v is 8, the first character of the value. This relies on there being
        // no space around the colon.
        const size_t k = s.find('"', i + 1);
        const std::string key = s.substr(i + 1, k - i - 1);
        size_t v = k + 2;  // past ":
        std::string value;
        if (s[v] == '"') {
            size_t e = v + 1;
            while (s[e] != '"') {
                // The backslash is dropped and the character after it taken as it is, so an
                // escaped quote joins the value instead of ending it.
                if (s[e] == '\\') e++;
                value += s[e++];
            }
            // Steps past the closing quote, or the next search would take it for the opening quote
            // of a key.
            i = e + 1;
        } else {
            size_t e = s.find_first_of(",}", v);
            value = s.substr(v, e - v);
            i = e;
        }
        m[key] = value;
    }
    return m;
}

const char* const kGpsdecode = "/usr/bin/gpsdecode";

// gpsdecode's unscaled JSON reading of the sentences.
bool gpsdecode(const std::string& sentences, std::string* pOut) {
    return tessix_test::runProgram({kGpsdecode, "-u", "-j"}, sentences, pOut) == 0;
}

// googletest builds a new fixture object for each test, so no target or half-received message
// carries over from one test to the next.
class AisDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        m_pool = std::make_unique<AISPOOL>();
        ais_InitStruct(m_pool.get());
    }
    // Drops the sentence number and count the decoder reports; a test that needs them calls
    // ais_DecodeVDM itself. The decoder gets the address of this local copy of the time.
    U32 decode(const std::string& s, U32 time = 100) {
        U32 n = 0, c = 0;
        return ais_DecodeVDM(m_pool.get(), &n, &c, s.c_str(), &time);
    }
    // Searches only the entries in use and returns null for an unknown MMSI. The pointer leads
    // into the pool, so a later decode or removal can change what it shows.
    const aisTargetINFO* target(U32 mmsi) const {
        for (U32 i = 0; i < m_pool->NumOfTargets; i++)
            if (m_pool->TargetStruct[i].aisInfo.MMSI == mmsi) return &m_pool->TargetStruct[i].aisInfo;
        return nullptr;
    }
    std::unique_ptr<AISPOOL> m_pool;
};

// Compares the entry of the message's MMSI with gpsdecode's unscaled record, field by field.
void expectSameAsGpsd(const aisTargetINFO& t, const std::map<std::string, std::string>& g,
                      const std::string& ctx) {
    SCOPED_TRACE(ctx);
    // at() throws when the key is missing, so each optional field is tested with has() before
    // num() reads it. Only type and mmsi are taken for granted.
    auto num = [&](const char* k) { return atof(g.at(k).c_str()); };
    auto has = [&](const char* k) { return g.count(k) != 0; };
    const int type = atoi(g.at("type").c_str());
    EXPECT_EQ(t.MMSI, (ULONG)strtoul(g.at("mmsi").c_str(), nullptr, 10));
    EXPECT_EQ(t.LastMsg, type);
    if (has("lat")) {
        const double lat = num("lat"), lon = num("lon");
        // Raw positions count 1/10000 minute, 600000 to the degree: 28860000 is 48.1 degrees.
        // Latitude 91 and longitude 181 are the protocol's values for no position, and either one
        // must clear the flag.
        if (lat == 91 * 600000 || lon == 181 * 600000) {
            EXPECT_FALSE(t.validityFlag[AIS_VALID_LATITUDE]);
        } else {
            EXPECT_TRUE(t.validityFlag[AIS_VALID_LATITUDE]);
            EXPECT_NEAR(t.Latitude, lat / 600000.0, 1e-9);
            EXPECT_NEAR(t.Longitude, lon / 600000.0, 1e-9);
        }
        EXPECT_EQ(t.PosAccuracy, g.at("accuracy") == "true" ? LOWER_TEN_METERS : GREATER_TEN_METERS);
    }
    if (has("speed")) {
        const double sog = num("speed");
        // 1023 means speed not available. Otherwise the raw value is in tenths of a knot, 123
        // giving 12.3, except in type 9, the search and rescue aircraft report, which counts whole
        // knots.
        if (sog == 1023) {
            EXPECT_FALSE(t.validityFlag[AIS_VALID_SOG]);
        } else {
            EXPECT_TRUE(t.validityFlag[AIS_VALID_SOG]);
            EXPECT_NEAR(t.Sog, type == 9 ? sog : sog / 10.0, 1e-9);
        }
    }
    if (has("course")) {
        const double cog = num("course");
        // Course comes in tenths of a degree, so 845 is 84.5; 3600 and above is no course, and Cog
        // is then left unchecked.
        EXPECT_EQ(t.validityFlag[AIS_VALID_COG], cog < 3600);
        if (cog < 3600) {
            EXPECT_NEAR(t.Cog, cog / 10.0, 1e-9);
        }
    }
    if (has("heading")) {
        const U32 hdg = (U32)num("heading");
        // 511 is the protocol's value for no heading; anything from 360 up must leave the flag
        // clear.
        EXPECT_EQ(t.validityFlag[AIS_VALID_TRUE_HEADING], hdg < 360);
        if (hdg < 360) {
            EXPECT_EQ(t.TrueHeading, hdg);
        }
    }
    if (has("status")) {
        EXPECT_EQ((U32)t.NavStatus, (U32)num("status"));
    }
    if (has("turn")) {
        // -128 no information; +-127 turning with no rate available.
        const int turn = (int)num("turn");
        EXPECT_EQ(t.validityFlag[AIS_VALID_ROT], turn > -127 && turn < 127);
        // The direction is checked for +-127 as well, since those values still tell which way the
        // ship turns although the rate is not valid.
        if (turn != -128) {
            EXPECT_EQ(t.Rot.Right, turn > 0);
        }
        if (turn > -127 && turn < 127) {
            // The raw value is 4.733 times the square root of the rate in degrees a minute, so
            // squaring recovers the rate but loses the sign, which Rot.Right keeps. A raw 126
            // gives about 708.7.
            EXPECT_NEAR(t.Rot.Value, (turn / 4.733) * (turn / 4.733), 1e-9);
        }
    }
    // 60 to 63 are status codes of the position system, not seconds, so they are not compared.
    if (has("second") && num("second") < 60) {
        EXPECT_EQ(t.TimeStamp_UTCsec, (UCHAR)num("second"));
    }
    // 4095 stands for altitude not available.
    if (has("alt") && num("alt") != 4095) {
        EXPECT_EQ(t.Altitude, (UINT)num("alt"));
    }
    if (has("shipname")) {
        EXPECT_STREQ((const char*)t.Name, g.at("shipname").c_str());
    }
    if (has("callsign")) {
        EXPECT_STREQ((const char*)t.CallSign, g.at("callsign").c_str());
    }
    if (has("shiptype")) {
        EXPECT_EQ(t.ShipType, (UCHAR)num("shiptype"));
    }
    // An IMO number of 0 means none was given.
    if (has("imo") && num("imo") != 0) {
        EXPECT_EQ(t.IMO, (ULONG)num("imo"));
    }
    // The four distances travel together in a message, so finding to_bow is enough to read the
    // other three.
    if (has("to_bow")) {
        EXPECT_EQ(t.ShipDimension.DimBow_A, (UINT)num("to_bow"));
        EXPECT_EQ(t.ShipDimension.DimStern_B, (UINT)num("to_stern"));
        EXPECT_EQ(t.ShipDimension.DimPort_C, (UINT)num("to_port"));
        EXPECT_EQ(t.ShipDimension.DimStarboard_D, (UINT)num("to_starboard"));
    }
    if (has("eta")) {
        // "MM-DDThh:mmZ"
        const std::string eta = g.at("eta");
        // In 05-14T20:10Z the pairs start at 0, 3, 6 and 9. atoi reads decimal, so a leading zero
        // as in 08 does no harm.
        EXPECT_EQ(t.Eta.Month, atoi(eta.substr(0, 2).c_str()));
        EXPECT_EQ(t.Eta.Day, atoi(eta.substr(3, 2).c_str()));
        EXPECT_EQ(t.Eta.Hour, atoi(eta.substr(6, 2).c_str()));
        EXPECT_EQ(t.Eta.Minute, atoi(eta.substr(9, 2).c_str()));
    }
    if (has("draught")) {
        EXPECT_NEAR(t.Draught, num("draught") / 10.0, 1e-9);
    }
    if (has("destination")) {
        EXPECT_STREQ((const char*)t.Destination, g.at("destination").c_str());
    }
}

// Feeds every sentence to one pool and compares right after each completed message, before a later
// message of the same ship can overwrite the entry. next moves along the expected records in step
// with the completed messages.
TEST_F(AisDecoder, AgreesWithGpsdecodeFieldByField) {
    const std::vector<std::string> sentences = lines(tessix_test::readFile(kDir + "ais_sentences.nmea"));
    const std::vector<std::string> expected = lines(tessix_test::readFile(kDir + "ais_expected.jsonl"));
    // Without this an empty or unreadable sentence file would run the loop zero times.
    ASSERT_GE(sentences.size(), 50u);
    size_t next = 0, multipart = 0;
    for (const std::string& s : sentences) {
        U32 number = 0, count = 0, time = 7;
        ASSERT_EQ(ais_DecodeVDM(m_pool.get(), &number, &count, s.c_str(), &time), AIS_STATUS_OK) << s;
        // Counts sentences that are parts, not whole messages: a two-part message adds two.
        if (count > 1) multipart++;
        // Parts before the last one complete nothing, so gpsdecode has no record to match them.
        if (number != count) continue;
        AIS_MESSAGE m;
        // gpsdecode reports a class B static message once both of its parts are in.
        const size_t lastComma = s.rfind(',');
        // The payload lies between the last two commas, and the digit after the last comma is its
        // number of fill bits.
        const size_t payloadStart = s.rfind(',', lastComma - 1) + 1;
        if (count == 1) {
            U_AIS_u32DecodePayload(s.c_str() + payloadStart, (U32)(lastComma - payloadStart),
                                   s[lastComma + 1] - '0', &m);
            // Part number 0 is the first half of a type 24 message. The pool has taken it in, but
            // next must not advance, or all later comparisons would be off by one record.
            if (m.u8Type == 24 && m.u8PartNumber == 0) continue;
        }
        // Stops before reading past the records if the unit completes more messages than gpsdecode
        // did.
        ASSERT_LT(next, expected.size());
        const auto g = flatJson(expected[next++]);
        const aisTargetINFO* t = target((U32)strtoul(g.at("mmsi").c_str(), nullptr, 10));
        ASSERT_NE(t, nullptr) << s;
        expectSameAsGpsd(*t, g, s + "\n" + expected[next - 1]);
    }
    EXPECT_EQ(next, expected.size()) << "every message gpsdecode read, the unit read too";
    EXPECT_GE(multipart, 10u);
}

// The checked-in reading is gpsdecode's own: re-run it when it is installed.
TEST_F(AisDecoder, CheckedInReadingIsGpsdecodes) {
    if (!tessix_test::haveProgram(kGpsdecode)) GTEST_SKIP() << "gpsdecode not installed";
    std::string out;
    ASSERT_TRUE(gpsdecode(tessix_test::readFile(kDir + "ais_sentences.nmea"), &out));
    // Compared line by line through lines(), so differing line ends or blank lines do not count as
    // a difference.
    EXPECT_EQ(lines(out), lines(tessix_test::readFile(kDir + "ais_expected.jsonl")));
}

// Position reports cut short, as some base stations send them, and the two turn values without a
// rate, read by the unit and by gpsdecode from the same sentences.
TEST_F(AisDecoder, ShortReportsAndTurnsWithoutARateAsGpsdecodeReadsThem) {
    if (!tessix_test::haveProgram(kGpsdecode)) GTEST_SKIP() << "gpsdecode not installed";
    // bits is the length the report is cut to, and rot is the raw turn value put into it.
    struct Case {
        size_t bits;
        int rot;
    };
    // 168 bits is a full position report. The first four lengths are accepted, 163 being the
    // shortest, and the other four are refused.
    const Case cases[] = {{168, 127}, {167, -127}, {165, 126}, {163, 127},
                          {162, 0},   {160, 0},    {149, 0},   {116, 0}};
    std::string input;
    std::map<U32, const Case*> byMmsi;
    for (const Case& c : cases) {
        tessix_test::AisPosition p;
        // The MMSI carries the length, 211000165 for 165 bits, so each report gets its own pool
        // entry and can be traced back to its case.
        p.mmsi = 211000000 + (U32)c.bits;
        p.rot = c.rot;
        p.knots = 12.3;
        p.lat = 48.1;
        p.lon = 11.5;
        p.cog = 84.5;
        p.heading = 84;
        p.second = 30;
        std::string s = tessix_test::aisPositionReport(p).cut(c.bits).sentences();
        input += s;
        // gpsdecode's input keeps the two line end characters; the unit is given the sentence
        // without them.
        s.resize(s.size() - 2);
        U32 n = 0, count = 0, time = 1;
        const U32 status = ais_DecodeVDM(m_pool.get(), &n, &count, s.c_str(), &time);
        EXPECT_EQ(status == AIS_STATUS_OK, c.bits >= 163) << c.bits << " bits";
        byMmsi[p.mmsi] = &c;
    }
    std::string out;
    ASSERT_TRUE(gpsdecode(input, &out));
    size_t read = 0;
    for (const std::string& l : lines(out)) {
        const auto g = flatJson(l);
        const U32 mmsi = (U32)strtoul(g.at("mmsi").c_str(), nullptr, 10);
        const aisTargetINFO* t = target(mmsi);
        ASSERT_NE(t, nullptr) << "gpsdecode read the " << byMmsi[mmsi]->bits
                              << "-bit report, the unit did not";
        expectSameAsGpsd(*t, g, l);
        read++;
    }
    // The loop showed that the unit has every report gpsdecode read. As each report has its own
    // MMSI, equal counts rule out an extra one.
    EXPECT_EQ(read, m_pool->NumOfTargets) << "the unit read no report that gpsdecode refused";
    EXPECT_EQ(read, 4u);
    const aisTargetINFO* left = target(211000167);
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->validityFlag[AIS_VALID_ROT]) << "turning left, no rate available: not 720 a minute";
    EXPECT_FALSE(left->Rot.Right);
    EXPECT_TRUE(left->validityFlag[AIS_VALID_LATITUDE]);
    EXPECT_NEAR(left->Latitude, 48.1, 1e-6);
}

TEST_F(AisDecoder, RefusesMalformedSentencesAndLeavesThePoolAlone) {
    const std::string good = "AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0";
    // A valid report goes in first, so that a refused sentence has an entry it could damage.
    ASSERT_EQ(decode(withChecksum(good, '!')), AIS_STATUS_OK);
    const aisTargetINFO before = m_pool->TargetStruct[0].aisInfo;
    struct Case {
        const char* what;
        std::string sentence;
    };
    // Each sentence breaks one rule. Except in the first two the checksum is computed over the
    // altered text, so it cannot be the cause of the refusal. The short payload has 16 characters,
    // 96 bits, and the longest 169, 1014 bits.
    const Case cases[] = {
        {"checksum", "!" + good + "*00"},
        {"bad hex in checksum", "!" + good + "*G0"},
        {"armour character", withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00S{,0", '!')},
        {"fill bits", withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,6", '!')},
        {"too short for its type", withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE,0", '!')},
        {"count 0", withChecksum("AIVDM,0,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!')},
        {"number above count", withChecksum("AIVDM,1,2,,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!')},
        {"missing field", withChecksum("AIVDM,1,1,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!')},
        {"extra field", withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0,0", '!')},
        {"sequence id", withChecksum("AIVDM,1,1,12,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!')},
        {"not AIS", withChecksum("GPGGA,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!')},
        {"empty", ""},
        {"payload of six slots", withChecksum("AIVDM,1,1,,A," + std::string(169, '1') + ",0", '!')},
    };
    for (const Case& c : cases) {
        // Any status but OK will do; the test does not fix which error each case gives.
        EXPECT_NE(decode(c.sentence), AIS_STATUS_OK) << c.what;
        EXPECT_EQ(m_pool->NumOfTargets, 1u) << c.what;
    }
    EXPECT_EQ(memcmp(&m_pool->TargetStruct[0].aisInfo, &before, sizeof before), 0);
    // The first payload character 4 is message type 4, and 28 characters make a full 168 bits, so
    // only the type keeps it out of the pool.
    EXPECT_EQ(decode(withChecksum("AIVDM,1,1,,A,4" + std::string(27, '0') + ",0", '!')),
              AIS_STATUS_NOT_HANDLED)
        << "a base station report is valid but not kept";
    EXPECT_EQ(decode(good), AIS_STATUS_OK) << "without its checksum, as the receive machine may hand it over";
}

// Two long messages on different sequence ids arrive interleaved; a part out of order drops its
// message only.
TEST_F(AisDecoder, FragmentsAssemblePerSequenceId) {
    const std::vector<std::string> s = lines(tessix_test::readFile(kDir + "ais_sentences.nmea"));
    std::vector<std::string> fiveA, fiveB;
    // Looks for two two-part messages with different sequence ids, taking the line after a first
    // part as its second part.
    for (size_t i = 0; i + 1 < s.size() && fiveB.empty(); i++) {
        // The prefix is 11 characters long, so index 11 is the sequence id. A comma at 12 ensures
        // it is one digit and not an empty field.
        if (s[i].compare(0, 11, "!AIVDM,2,1,") != 0 || s[i][12] != ',') continue;
        std::vector<std::string>& dst = fiveA.empty() ? fiveA : fiveB;
        if (!fiveA.empty() && s[i][11] == fiveA[0][11]) continue;
        dst = {s[i], s[i + 1]};
    }
    ASSERT_EQ(fiveA.size(), 2u);
    ASSERT_EQ(fiveB.size(), 2u);
    EXPECT_EQ(decode(fiveA[0]), AIS_STATUS_OK);
    EXPECT_EQ(decode(fiveB[0]), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->NumOfTargets, 0u) << "nothing applied before a last part";
    EXPECT_EQ(decode(fiveA[1]), AIS_STATUS_OK);
    EXPECT_EQ(decode(fiveB[1]), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->NumOfTargets, 2u);

    // Back to an empty pool, so that the final count of 1 comes from the sentences below alone.
    ais_InitStruct(m_pool.get());
    EXPECT_NE(decode(fiveA[1]), AIS_STATUS_OK) << "a last part without its first";
    EXPECT_EQ(decode(fiveA[0]), AIS_STATUS_OK);
    EXPECT_EQ(decode(fiveA[0]), AIS_STATUS_OK) << "a repeated first part starts again";
    EXPECT_EQ(decode(fiveA[1]), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->NumOfTargets, 1u);
}

// A position report built from bits: type 1, the MMSI, everything else zero.
std::string bareReport(U32 mmsi) {
    std::string bits =
        "000001"
        "00";
    // The 30 bits of the MMSI go in highest first, after six bits of type and two of repeat
    // indicator.
    for (int k = 29; k >= 0; k--) bits += ((mmsi >> k) & 1) ? '1' : '0';
    // 168 bits make exactly 28 payload characters, so the fill field can be 0 and each substr
    // below gets six bits.
    bits.resize(168, '0');
    std::string payload;
    for (size_t i = 0; i < bits.size(); i += 6) {
        int v = std::stoi(bits.substr(i, 6), nullptr, 2);
        // AIS armour skips the codes 88 to 95: 0 to 39 become 48 to 87, and 40 to 63 become 96 to
        // 119. The type bits give 1, so the payload starts with the character 1.
        payload += (char)(v < 40 ? v + 48 : v + 56);
    }
    return withChecksum("AIVDM,1,1,,B," + payload + ",0", '!');
}

TEST_F(AisDecoder, PoolUpdatesRemovesAndKeepsTheNewestWhenFull) {
    // These are the defaults ais_InitStruct leaves in an entry before any report arrives.
    EXPECT_EQ(m_pool->TargetStruct[0].aisInfo.NavStatus, NAV_STATUS_NOT_DEFINED);
    EXPECT_EQ(m_pool->TargetStruct[0].aisInfo.PosAccuracy, LOWER_TEN_METERS);
    // Position reports of MMSIs 1000 + i.
    const auto report = bareReport;
    // Rising times make entry 0 the oldest, and entry i holds MMSI 1000 + i; the index checks
    // below rest on both.
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) ASSERT_EQ(decode(report(1000 + i), 100 + i), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->NumOfTargets, AIS_MAX_TARGETS);
    EXPECT_EQ(decode(report(1005), 900), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->NumOfTargets, AIS_MAX_TARGETS) << "a known MMSI is updated in place";
    EXPECT_EQ(m_pool->TargetStruct[5].ReceiveLastTime, 900u);
    EXPECT_EQ(decode(report(5000), 901), AIS_STATUS_OK);
    EXPECT_EQ(m_pool->TargetStruct[0].aisInfo.MMSI, 5000u) << "the target heard longest ago gave way";

    // Entry 3 holds 1003, so 1004 moves from 4 to 3 and the last slot falls free.
    ais_RemoveTarget(m_pool.get(), 3);
    EXPECT_EQ(m_pool->NumOfTargets, AIS_MAX_TARGETS - 1);
    EXPECT_EQ(m_pool->TargetStruct[3].aisInfo.MMSI, 1004u) << "later entries move down";
    EXPECT_FALSE(m_pool->TargetStruct[AIS_MAX_TARGETS - 1].aisInfo.validTarget);
    ais_RemoveTarget(m_pool.get(), AIS_MAX_TARGETS);
    EXPECT_EQ(m_pool->NumOfTargets, AIS_MAX_TARGETS - 1) << "an index past the end removes nothing";
}

// Reports that share their time (a second's worth, or every one while the unit has no date): a
// full pool gives way with the ship whose last report came first, not with its first entry, also
// after a removal has moved the entries down.
TEST_F(AisDecoder, AFullPoolKeepsTheShipsHeardLastAmongThoseOfOneTime) {
    for (U32 time : {0u, 500u}) {
        SCOPED_TRACE(time);
        ais_InitStruct(m_pool.get());
        for (U32 i = 0; i < AIS_MAX_TARGETS; i++)
            ASSERT_EQ(decode(bareReport(1000 + i), time), AIS_STATUS_OK);
        // Hearing 1000 again makes 1001 the ship heard longest ago, though 1000 still sits in
        // entry 0 with the same time.
        ASSERT_EQ(decode(bareReport(1000), time), AIS_STATUS_OK);
        ASSERT_EQ(decode(bareReport(5000), time), AIS_STATUS_OK);
        EXPECT_NE(target(1000), nullptr) << "the ship heard again stays";
        EXPECT_NE(target(5000), nullptr);
        EXPECT_EQ(target(1001), nullptr) << "the ship heard longest ago gave way";
        // 5000 took the slot of 1001, entry 1, so entry 2 is still 1002. After the removal 5001
        // fills the free place without pushing anyone out, and 5002 is the one that forces a
        // choice.
        ais_RemoveTarget(m_pool.get(), 2);  // 1002
        ASSERT_EQ(decode(bareReport(5001), time), AIS_STATUS_OK);
        ASSERT_EQ(m_pool->NumOfTargets, AIS_MAX_TARGETS);
        ASSERT_EQ(decode(bareReport(5002), time), AIS_STATUS_OK);
        EXPECT_EQ(target(1003), nullptr) << "the next heard longest ago, moved down by the removal";
        for (U32 mmsi : {1000u, 1004u, 1149u, 5000u, 5001u, 5002u}) EXPECT_NE(target(mmsi), nullptr) << mmsi;
    }
}

}  // namespace
