#!/usr/bin/env python3
"""The object descriptions' code and text tables, in the five description languages:

    xp_tables.py GDAL_DATA_DIR TEXTS_DIR OUT.cpp

The English system texts are the description texts below with the meanings of the enumerated S-57
values taken from gdal-data's catalogue (in the chart format's attribute order, as tools/vkit_tables.py
builds the chart's own table); the identifier map and the base identifiers follow the attribute
groups in code order. The French, Spanish, German and Italian texts come from TEXTS_DIR/<lang>.txt,
UTF-8, one text a line, a tab after its key:

    =N      system text entry N (1 to 1512) other than a value meaning
    ACR V   meaning of value V of the attribute with acronym ACR
    @C      name of attribute code C

A text the language file lacks is the English one; --missing lists those keys instead of writing.
Every text must be ISO 8859-1; the output holds it with escapes.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vkit_tables  # noqa: E402

SYSTEM_TEXTS = 1512
SYSTEM_IDS = 1686
LAST_ENUM_ID = 1331
ENCODING_RECORDS = 261
ATTRIBUTE_NAMES = 228
EMPTY_ENTRY = 1376
LANGUAGES = [("English", "en"), ("French", "fr"), ("Spanish", "es"), ("German", "de"), ("Italian", "it")]
# Port service guide attributes whose values have entries of their own after the layer names.
GUIDE_VALUES = ("catser", "catsub", "cloday")

FIXED = {1: "ERROR TEXT (ENGLISH)", 2: "Data not available", 3: "Unknown", 1375: "Unknown code",
         1376: "", 1511: "Port Service Guide", 1512: "Panoramic Photo"}

# Short descriptions by object code (0 to 159, 200 to 216).
OBJECT_TEXTS = (
    '0 Invalid feature; 1 Anchorage area; 2 Anchor Berth; 3 Administration area (Named); 4 '
    'Airport/Airfield; 5 Cardinal beacon; 6 Isolated danger beacon; 7 Lateral beacon; 8 Safe water '
    'beacon; 9 Special purpose or general beacon; 10 Berth; 11 Cardinal Buoy; 12 Installation buoy; 13 '
    'Isolated danger buoy; 14 Lateral buoy; 15 Safe water buoy; 16 Special purpose or general buoy; 17 '
    'Bridge; 18 Built-up area; 19 Single building; 20 Aggregation; 21 Association; 22 Canal; 23 Causeway;'
    ' 24 Cable area; 25 Overhead cable; 26 Submarine cable; 27 Coastguard station; 28 Checkpoint; 29 '
    'Coastline; 30 Conveyor; 31 CONZNE; 32 Continental shelf area; 33 Crane; 34 Caution area; 35 Control '
    'point; 36 Cargo transhipment area; 37 Current - non-gravitational; 38 Custom zone; 39 Dam; 40 '
    'Daymark; 41 Depth area; 42 Depth contour; 43 Distance mark; 44 Dumping ground; 45 Dock area; 46 '
    'Dredged area; 47 Dry dock; 48 Deep water route centerline; 49 Part of a deep water route; 50 Dyke; '
    '51 Exclusive economic zone; 52 Fairway; 53 Ferry route; 54 Floating dock; 55 Fenceline; 56 Fog '
    'signal; 57 Fortified structure; 58 Free port area; 59 Fishing facility; 60 Fishing ground; 61 '
    'Fishery zone; 62 Gate; 63 Gridiron; 64 Harbour area; 65 Harbour facility; 66 Hulk; 67 Ice area; 68 '
    'Incineration area; 69 Inshore traffic zone; 70 Lake; 71 Light; 72 Light float; 73 Light vessel; 74 '
    'Land area; 75 Land elevation; 76 Landmark; 77 Land region; 78 Local magnetic anomaly; 79 Log pond; '
    '80 Lock basin; 81 Accuracy of data; 82 Coverage; 83 Compilation scale of data; 84 Horizontal datum '
    'of data; 85 Horizontal datum shift parameters; 86 Navigation system of marks; 87 Quality of data; 88'
    ' Sounding datum; 89 M_UNIT; 90 Vertical datum of data; 91 Magnetic variation; 92 Marine '
    'farm/culture; 93 Military practice area; 94 Mooring/Warping facility; 95 Navigation line; 96 '
    'Obstruction; 97 Offshore platform; 98 Oil barrier; 99 Offshore production area; 100 Pilot boarding '
    'place; 101 Pile; 102 Pipeline area; 103 Overhead pipeline; 104 Submarine or land pipeline; 105 '
    'Pontoon; 106 Precautionary area; 107 Production/storage area; 108 Pylon or bridge support; 109 Radar'
    ' line; 110 Radar reflector; 111 Radar range; 112 Radar station; 113 Railway; 114 Rapids; 115 '
    'Centerline of a recommended route; 116 Part of a recommended route; 117 Radio callin-in point; 118 '
    'Radio station; 119 Recommended track; 120 Restricted area; 121 Retro-reflector; 122 River; 123 '
    'Rescue station; 124 Radar transponder beacon; 125 Runway; 126 Seabed area; 127 Sea area/named water '
    'area; 128 Silo/tank; 129 Traffic signal station; 130 Warning signal station; 131 Shoreline '
    'construction; 132 Sloping ground; 133 Slope topline; 134 Small craft facility; 135 Sand waves; 136 '
    'Sounding; 137 Sea-plane landing area; 138 Spring; 139 Straight territorial sea baseline; 140 '
    'Submarine transit lane; 141 Swept area; 142 Territorial sea area; 143 Topmark; 144 Tidal stream; 145'
    ' Traffic separation line; 146 Traffic separation zone; 147 Traffic separation scheme boundary; 148 '
    'Traffic separation scheme crossing; 149 Part of a traffic separation scheme lane; 150 Traffic '
    'separation scheme roundabout; 151 Tunnel; 152 Two-way route part; 153 Unsurveyed area; 154 '
    'Underwater/awash rock; 155 Vegetation; 156 Waterfall; 157 Water turbulence; 158 Weed/Kelp; 159 '
    'Wreck; 200 Addresses; 201 Annotation; 202 Buildings; 203 Master-Slave Relation; 204 Traffic area; '
    '205 Generic navaid; 206 Manoeuvre; 207 Line; 208 Road; 209 Settlement; 210 Line; 211 Traffic '
    'Terminal; 212 Suitable Navigational Purpose; 213 Point of Interest - Wreck; 214 Port Service Guide; '
    '215 Panoramic Photo; 216 Unknown code')
# Short descriptions that end in a blank.
BLANK_ENDED = (204, 205, 211, 212, 213)

# Attribute names by code: code, acronym, name.
ATTRIBUTE_TEXTS = (
    '1 BCNSHP Beacon shape; 2 BOYSHP Buoy shape; 3 BUISHP Building shape; 4 BURDEP Buried depth; 5 CALSGN'
    ' Call sign; 6 CAT_TS Category of Tidal stream; 7 CATACH Category of anchorage; 8 CATAIR Category of '
    'airport/airfield; 9 CATBRG Category of bridge; 10 CATBUA Category of built-up area; 11 CATCAM '
    'Category of cardinal mark; 12 CATCAN Category of canal; 13 CATCBL Category of cable; 14 CATCHP '
    'Category of checkpoint; 15 CATCOA Category of coastline; 16 CATCON Category of conveyor; 17 CATCOV '
    'Category of coverage; 18 CATCRN Category of crane; 19 CATCTR Category of control point; 20 CATDAM '
    'Category of dam; 21 CATDIS Category of distance mark; 22 CATDOC Category of dock; 23 CATDPG Category'
    ' of dumping ground; 24 CATFIF Category of fishing facility; 25 CATFNC Category of fence/wall; 26 '
    'CATFOG Category of fog signal; 27 CATFOR Category of fortified structure; 28 CATFRY Category of '
    'ferry; 29 CATGAT Category of gate; 30 CATHAF Category of harbour facility; 31 CATHLK Category of '
    'hulk; 32 CATICE Category of ice; 33 CATINB Category of installation buoy; 34 CATLAM Category of '
    'lateral mark; 35 CATLIT Category of light; 36 CATLMK Category of landmark; 37 CATLND Category of '
    'land region; 38 CATMFA Category of marine farm/culture; 39 CATMOR Category of mooring/warping '
    'facility; 40 CATMPA Category of military practice area; 41 CATNAV Category of navigation line; 42 '
    'CATOBS Category of obstruction; 43 CATOFP Category of offshore platform; 44 CATOLB Category of oil '
    'barrier; 45 CATPIL Category of pilot boarding place; 46 CATPIP Category of pipeline/pipe; 47 CATPLE '
    'Category of pile; 48 CATPRA Category of production area; 49 CATPYL Category of pylon; 50 CATQUA '
    'Category of quality of data; 51 CATRAS Category of radar station; 52 CATREA Category of restricted '
    'area; 53 CATROS Category of radio station; 54 CATRSC Category of rescue station; 55 CATRTB Category '
    'of radar transponder beacon; 56 CATRUN Category of runway; 57 CATSCF Category of small craft '
    'facility; 58 CATSEA Category of sea area; 59 CATSIL Category of silo/tank; 60 CATSIT Category of '
    'signal station, traffic; 61 CATSIW Category of signal station, warning; 62 CATSLC Category of '
    'shoreline construction; 63 CATSLO Category of slope; 64 CATSPM Category of special purpose mark; 65 '
    'CATTRK Category of recommended track; 66 CATTSS Category of Traffic Separation Scheme; 67 CATVEG '
    'Category of vegetation; 68 CATWAT Category of water turbulence; 69 CATWED Category of weed/kelp; 70 '
    'CATWRK Category of wreck; 71 CATZOC Category of zone of confidence in data; 72 COLOUR Colour; 73 '
    'COLPAT Colour pattern; 74 COMCHA Communication channel; 75 CONDTN Condition; 76 CONRAD Conspicuous, '
    'radar; 77 CONVIS Conspicuous, visually; 78 CSCALE Compilation scale; 79 CURVEL Current velocity; 80 '
    'DATEND Date end; 81 DATSTA Date start; 82 DRVAL1 Depth range min value; 83 DRVAL2 Depth range max '
    'value; 84 DUNITS Depth unit; 85 ELEVAT Elevation; 86 ESTRNG Estimated range of transmission; 87 '
    'EXCLIT Exhibition condition of light; 88 EXPSOU Exposition of sounding; 89 FUNCTN Function; 90 '
    'HEIGHT Height; 91 HORACC Horizontal accuracy; 92 HORCLR Horizontal clearance; 93 HORDAT Horizontal '
    'datum; 94 HORLEN Horizontal length; 95 HORWID Horizontal width; 96 HUNITS Height/length units; 97 '
    'ICEFAC Ice factor; 98 INFORM Information; 99 JRSDTN Jurisdiction; 100 LIFCAP Lifting capacity; 101 '
    'LITCHR Light characteristic; 102 LITVIS Light visibility; 103 MARSYS Marks navigational - System of;'
    ' 104 MLTYLT Number of grouped lights of identical characters; 105 NATCON Nature of construction; 106'
    ' NATION Nationality; 107 NATQUA Nature of surface - qualifying terms; 108 NATSUR Nature of surface; '
    '109 OBJNAM Object name; 110 ORIENT Orientation; 111 PEREND Periodic date end; 112 PERSTA Periodic '
    'date start; 113 PILDST Pilot district; 114 POSACC Positional Accuracy; 115 PRODCT Product; 116 '
    'PUNITS Positional Units; 117 QUASOU Quality of sounding measurement; 118 RADIUS Radius; 119 RADWAL '
    'Radar wave length; 120 RESTRN Restriction; 121 RYRMGV Reference year for magnetic variation; 122 '
    'SECTR1 Sector limit start; 123 SECTR2 Sector limit end; 124 SHIPAM Shift parameters; 125 SIGFRQ '
    'Signal frequency; 126 SIGGEN Signal generation; 127 SIGGRP Signal group; 128 SIGPER Signal period; '
    '129 SIGSEQ Signal sequence; 130 SOUACC Sounding accuracy; 131 STATUS Status; 132 SURSTA Survey date '
    '- start; 133 SUREND Survey date - end; 134 TECSOU Technique of sounding measurement; 135 TOPSHP '
    'Topmark/daymark shape; 136 TRAFIC Traffic flow; 137 VALACM Value of annual change in magnetic '
    'variation; 138 VALDCO Value of depth contour; 139 VALLMA Value of local magnetic anomaly; 140 VALMAG'
    ' Value of magnetic variation; 141 VALMXR Value of maximum range; 142 VALNMR Value of nominal range; '
    '143 VALSOU Value of sounding; 144 VERACC Vertical accuracy; 145 VERCCL Vertical clearance: closed; '
    '146 VERCLR Vertical clearance; 147 VERCOP Vertical clearance, open; 148 VERCSA Vertical clearance, '
    'safe; 149 VERDAT Vertical datum; 150 VERLEN Vertical length; 151 WATLEV Water level effect; 152 '
    'abrchr Abbreviate characteristic for a navigational aids; 153 admnam Name of administrative area; '
    '154 admtyp Type of administrative area; 155 avrspd Average speed; 156 catbld Building type; 157 '
    'catman Manoeuvre type; 158 catroa Road type; 159 catrwy Rail type; 160 catstt Settlement type; 161 '
    'cattrn Place type; 162 cldend Closed at end node; 163 cldstr Closed at start node; 164 dspcnt Way of'
    ' displaying text; 165 fertyp Ferry type; 166 frclas Class of ferry; 167 fropen Opening period; 168 '
    'grnend Ground level end; 169 grnmai Ground level main; 170 grnstr Ground level begin; 171 istoll '
    'Toll; 172 lftfnr Left first house number; 173 lftlnr Left last house number; 174 lfttpe Type of left'
    ' address range; 175 lftzip Zip code; 176 lftzp4 Zip + 4; 177 negrst Negative restriction; 178 netcls'
    ' Network class; 179 posrst Positive restriction; 180 rdopen Opening period; 181 rdunit Measure unit;'
    ' 182 realen Real Length; 183 rghfnr Right first house number; 184 rghlnr Right last house number; '
    '185 rghtpe Type of right address range; 186 rghzip Zip code; 187 rghzp4 Zip + 4; 188 sourid local ID'
    ' of the Source Data record; 189 spcrst Special restriction; 190 spdlim Speed limit; 191 uniqid '
    'Object unique identifier; 192 wayfrm Form of way; 193 atrb1 Additional Attributes; 194 atrb2 '
    'Additional Attributes; 195 gpsacc Position accuracy; 196 gpsqty Position quality; 197 gpssou '
    'Position source; 198 navpur Suitable Navigational purpose; 199 subcat Sub category; 200 yrsunk Wreck'
    ' year sunk; 201 surnam Source Name; 202 zipcde Zip code; 203 brands Brands; 204 catser Service '
    'description; 205 catsub Sub service; 206 celnum Mobile telephone number; 207 cloday Closing day; 208'
    ' close1 Morning closing time; 209 close2 Afternoon closing time; 210 e_mail e-mail; 211 faxnum Fax; '
    '212 frenum Toll free; 213 imgfil Image file name; 214 flpath Path of the Image file; 215 ofsetx Icon'
    ' offset along x axis; 216 ofsety Icon offset along y axis; 217 open_1 Morning opening time; 218 '
    'open_2 Afternoon opening time; 219 prclst Price list; 220 refnam Reference Name; 221 telnum '
    'Telephone number; 222 websit Web-site; 223 strnam Complete street name; 224 citynm City Name; 225 '
    'county County Name; 226 stanam State Name')


def object_texts():
    """{object code: English short description}."""
    texts = {}
    for m in re.finditer(r"(\d+) (.*?)(?:; (?=\d+ )|$)", OBJECT_TEXTS):
        code = int(m.group(1))
        texts[code] = m.group(2) + (" " if code in BLANK_ENDED else "")
    return texts


def attribute_names():
    """{code: (acronym, English name)}."""
    return {int(m.group(1)): (m.group(2), m.group(3))
            for m in re.finditer(r"(\d+) (\w+) (.*?)(?:; (?=\d+ \w+ )|$)", ATTRIBUTE_TEXTS)}


class Tables:
    """The English tables with the key of every text, the identifier map and the base identifiers."""

    def __init__(self, gdal):
        cat = vkit_tables.Catalogue(gdal)
        self.cat = cat
        self.english = [""] * (SYSTEM_TEXTS + 1)  # by entry, from 1
        self.keys = [None] * (SYSTEM_TEXTS + 1)
        for entry, text in FIXED.items():
            self.english[entry] = text
            self.keys[entry] = "=%d" % entry
        self.ids = [EMPTY_ENTRY] * SYSTEM_IDS
        self.ids[0:3] = [1, 2, 3]
        self.bases = {}
        enum_entry = 4
        guide_entry = 1423
        groups = sorted(cat.text_index.items())
        for i, (code, base) in enumerate(groups):
            acronym = cat.attributes[code][0]
            end = groups[i + 1][1] if i + 1 < len(groups) else len(cat.texts)
            meanings = cat.texts[base:end]
            if acronym == GUIDE_VALUES[-1]:
                meanings = [m for m in meanings if m]  # the table's tail is padding
            self.bases[code] = base
            for v, text in enumerate(meanings, 1):
                if not text:
                    continue
                if acronym in GUIDE_VALUES:
                    entry, guide_entry = guide_entry, guide_entry + 1
                else:
                    entry, enum_entry = enum_entry, enum_entry + 1
                self.ids[base + v - 1] = entry
                self.english[entry] = text
                self.keys[entry] = "%s %d" % (acronym, v)
            assert base + len(meanings) - 1 <= LAST_ENUM_ID, acronym
        assert enum_entry <= 1201 and guide_entry == 1511, (enum_entry, guide_entry)
        objects = object_texts()
        for code, text in objects.items():
            entry = 1201 + code if code < 200 else 1361 + code - 200 if code < 214 else None
            if entry:
                self.english[entry] = text
                self.keys[entry] = "=%d" % entry
            short = 1332 + 2 * code if code <= 199 else 1252 + 2 * code
            self.ids[short] = entry or {214: 1511, 215: 1512, 216: 1375}[code]
        for i, text in enumerate(["ILLEGAL"] + [t for _, t, _ in vkit_tables.LAYERS]):
            self.english[1377 + i] = text
            self.keys[1377 + i] = "=%d" % (1377 + i)
        names = attribute_names()
        self.attribute_names = [""] * (ATTRIBUTE_NAMES + 1)
        for code, (_, name) in names.items():
            self.attribute_names[code + 1] = name

    def translated(self, path):
        """The language's system texts and attribute names, and the keys it lacks."""
        given = {}
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    line = line.rstrip("\n")
                    if not line or line.startswith("#"):
                        continue
                    key, sep, text = line.partition("\t")
                    assert sep, "%s:%d: no tab" % (path, n)
                    text.encode("latin-1")  # raises on a character outside ISO 8859-1
                    given[key] = text
        missing = []
        texts = [""] * (SYSTEM_TEXTS + 1)
        for entry in range(1, SYSTEM_TEXTS + 1):
            key = self.keys[entry]
            english = self.english[entry]
            if key in given:
                texts[entry] = given[key]
            else:
                texts[entry] = english
                if english.strip("* ") and key:
                    missing.append(key)
        names = [""] * (ATTRIBUTE_NAMES + 1)
        for code in range(ATTRIBUTE_NAMES):
            key = "@%d" % code
            english = self.attribute_names[code + 1]
            names[code + 1] = given.get(key, english)
            if english and key not in given:
                missing.append(key)
        return texts, names, missing


def _literal(text):
    """A C string literal of ISO 8859-1 text, with escapes for every byte outside ASCII."""
    out = []
    hex_before = False
    for b in text.encode("latin-1"):
        ch = chr(b)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= b < 127:
            if hex_before and ch in "0123456789abcdefABCDEF":
                out.append('" "')
            out.append(ch)
        else:
            out.append("\\x%02X" % b)
            hex_before = True
            continue
        hex_before = False
    return '"' + "".join(out) + '"'


def write_cpp(tables, texts_dir, path):
    lines = ["// Generated by tools/xp_tables.py from the description texts and gdal-data's S-57 catalogue.",
             '#include "vectorkit/xp_descr.h"', '#include "vectorkit/gp2chart_tables.h"', ""]
    for name, code in LANGUAGES:
        if code == "en":
            texts, names = tables.english, tables.attribute_names
        else:
            texts, names, _ = tables.translated(os.path.join(texts_dir, code + ".txt"))
        lines.append("const char* const xp_%sSystemTextResourcesTable[XP_SYSTEM_TEXTS] = {" % name)
        lines += ["    %s," % _literal(t) for t in texts[1:]]
        lines.append("};")
        lines.append("const char* const xp_%sAttributeTable[XP_ATTRIBUTE_NAMES] = {" % name)
        lines += ["    %s," % _literal(t) for t in names[1:]]
        lines.append("};")
        lines.append("")
    lines.append("const UINT32 xp_SystemTextResourcesLL[XP_SYSTEM_IDS] = {")
    for i in range(0, SYSTEM_IDS, 16):
        lines.append("    " + ", ".join(str(e) for e in tables.ids[i:i + 16]) + ",")
    lines.append("};")
    lines.append("")
    lines.append("const XP_ATTRIBUTEENCODING xp_sglAttributeEncodingTable[XP_ENCODING_RECORDS] = {")
    for code in range(ENCODING_RECORDS):
        if code == 0 or code >= ATTRIBUTE_NAMES - 1 or code not in tables.cat.attributes:
            lines.append('    {"", 0, 0, 0, 0, 0, 0},')
            continue
        acronym, storage, unit, detail, divisor = tables.cat.attributes[code]
        base = tables.bases.get(code, 0) if storage in "EL" else divisor
        lines.append("    {%s, %d, '%s', %d, %d, 0, %d}," % (_literal(acronym), code, storage, unit, detail, base))
    lines.append("};")
    lines.append("")
    lines.append("const UINT16 LLextendS57AttributeEncodingTextTable[XP_ENCODING_RECORDS] = {")
    entries = [c + 1 if c < ATTRIBUTE_NAMES else 0 for c in range(ENCODING_RECORDS)]
    for i in range(0, ENCODING_RECORDS, 16):
        lines.append("    " + ", ".join(str(e) for e in entries[i:i + 16]) + ",")
    lines.append("};")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    args = sys.argv[1:]
    if args[:1] == ["--missing"] and len(args) == 4:
        tables = Tables(args[1])
        _, _, missing = tables.translated(os.path.join(args[2], args[3] + ".txt"))
        for key in missing:
            entry = tables.keys.index(key) if not key.startswith("@") else None
            english = tables.english[entry] if entry else tables.attribute_names[int(key[1:]) + 1]
            print("%s\t%s" % (key, english))
        return 0
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    write_cpp(Tables(args[0]), args[1], args[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
