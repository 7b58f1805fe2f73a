#!/usr/bin/env python3
"""The vector chart format's code tables: object codes with their attribute lists, attribute codes
with their storage types, the English texts of enumerated values and the layer code texts.

The codes, storage types and layer texts are the format's own (below); each object's attributes,
primitives and class and the meanings of the S-57 values come from the S-57 catalogue files of
gdal-data. Imported by tools/vkit_gen; run as a script it writes the C++ tables of src/vectorkit:

    vkit_tables.py GDAL_DATA_DIR OUT.cpp
"""

import csv
import os
import re
import sys

# Object codes of the format: the S-57 object classes in the format's order, then its own.
OBJECTS = """1 ACHARE 2 ACHBRT 3 ADMARE 4 AIRARE 5 BCNCAR 6 BCNISD 7 BCNLAT 8 BCNSAW 9 BCNSPP 10 BERTHS
11 BOYCAR 12 BOYINB 13 BOYISD 14 BOYLAT 15 BOYSAW 16 BOYSPP 17 BRIDGE 18 BUAARE 19 BUISGL 20 C_ASSO
21 C_AGGR 22 CANALS 23 CAUSWY 24 CBLARE 25 CBLOHD 26 CBLSUB 27 CGUSTA 28 CHKPNT 29 COALNE 30 CONVYR
31 CONZNE 32 COSARE 33 CRANES 34 CTNARE 35 CTRPNT 36 CTSARE 37 CURENT 38 CUSZNE 39 DAMCON 40 DAYMAR
41 DEPARE 42 DEPCNT 43 DISMAR 44 DMPGRD 45 DOCARE 46 DRGARE 47 DRYDOC 48 DWRTCL 49 DWRTPT 50 DYKCON
51 EXEZNE 52 FAIRWY 53 FERYRT 54 FLODOC 55 FNCLNE 56 FOGSIG 57 FORSTC 58 FRPARE 59 FSHFAC 60 FSHGRD
61 FSHZNE 62 GATCON 63 GRIDRN 64 HRBARE 65 HRBFAC 66 HULKES 67 ICEARE 68 ICNARE 69 ISTZNE 70 LAKARE
71 LIGHTS 72 LITFLT 73 LITVES 74 LNDARE 75 LNDELV 76 LNDMRK 77 LNDRGN 78 LOCMAG 79 LOGPON 80 LOKBSN
81 M_ACCY 82 M_COVR 83 M_CSCL 84 M_HDAT 85 M_HOPA 86 M_NSYS 87 M_QUAL 88 M_SDAT 89 M_UNIT 90 M_VDAT
91 MAGVAR 92 MARCUL 93 MIPARE 94 MORFAC 95 NAVLNE 96 OBSTRN 97 OFSPLF 98 OILBAR 99 OSPARE 100 PILBOP
101 PILPNT 102 PIPARE 103 PIPOHD 104 PIPSOL 105 PONTON 106 PRCARE 107 PRDARE 108 PYLONS 109 RADLNE
110 RADRFL 111 RADRNG 112 RADSTA 113 RAILWY 114 RAPIDS 115 RCRTCL 116 RCTLPT 117 RDOCAL 118 RDOSTA
119 RECTRC 120 RESARE 121 RETRFL 122 RIVERS 123 RSCSTA 124 RTPBCN 125 RUNWAY 126 SBDARE 127 SEAARE
128 SILTNK 129 SISTAT 130 SISTAW 131 SLCONS 132 SLOGRD 133 SLOTOP 134 SMCFAC 135 SNDWAV 136 SOUNDG
137 SPLARE 138 SPRING 139 STSLNE 140 SUBTLN 141 SWPARE 142 TESARE 143 TOPMAR 144 TS_FEB 145 TSELNE
146 TSEZNE 147 TSSBND 148 TSSCRS 149 TSSLPT 150 TSSRON 151 TUNNEL 152 TWRTPT 153 UNSARE 154 UWTROC
155 VEGATN 156 WATFAL 157 WATTUR 158 WEDKLP 159 WRECKS 200 addare 201 annota 202 builds 203 c_mast
204 enctrf 205 gennav 206 manvre 207 restrc 208 roaedg 209 setlmt 210 trflne 211 trnspr 212 m_nvpr
213 poiwrk 214 psgiio 215 panpho 216 rutmrk 217 vlybot"""

# Attribute codes by storage type: code acronym, numeric ones with (unit, detail, divisor).
ATTRIBUTES = {
    "A": "80 DATEND, 81 DATSTA, 106 NATION, 111 PEREND, 112 PERSTA, 119 RADWAL, 121 RYRMGV, 124 SHIPAM, "
         "132 SURSTA, 133 SUREND, 202 zipcde",
    "S": "167 fropen, 172 lftfnr, 173 lftlnr, 180 rdopen, 183 rghfnr, 184 rghlnr, 206 celnum, 210 e_mail, "
         "211 faxnum, 212 frenum, 221 telnum, 222 websit",
    "B": "74 COMCHA, 127 SIGGRP, 129 SIGSEQ (10, 0, 0)",
    "T": "5 CALSGN, 98 INFORM, 109 OBJNAM, 113 PILDST, 152 abrchr, 153 admnam, 195 gpsacc, 196 gpsqty, "
         "197 gpssou, 200 yrsunk, 201 surnam, 203 brands, 214 flpath, 219 prclst, 220 refnam, 223 strnam, "
         "224 citynm, 225 county, 226 stanam, 227 onstrn, 232 onsnm2, 233 onsnm3, 234 onsnm4, 255 onsrtn",
    "D": "164 dspcnt",
    "E": "1 BCNSHP, 2 BOYSHP, 3 BUISHP, 6 CAT_TS, 10 CATBUA, 11 CATCAM, 12 CATCAN, 13 CATCBL, 14 CATCHP, "
         "15 CATCOA, 16 CATCON, 17 CATCOV, 18 CATCRN, 19 CATCTR, 20 CATDAM, 21 CATDIS, 22 CATDOC, 24 CATFIF, "
         "25 CATFNC, 26 CATFOG, 27 CATFOR, 28 CATFRY, 29 CATGAT, 32 CATICE, 33 CATINB, 34 CATLAM, 38 CATMFA, "
         "39 CATMOR, 41 CATNAV, 42 CATOBS, 44 CATOLB, 45 CATPIL, 46 CATPIP, 47 CATPLE, 48 CATPRA, 49 CATPYL, "
         "50 CATQUA, 51 CATRAS, 55 CATRTB, 56 CATRUN, 58 CATSEA, 59 CATSIL, 62 CATSLC, 63 CATSLO, 65 CATTRK, "
         "66 CATTSS, 68 CATWAT, 69 CATWED, 70 CATWRK, 71 CATZOC, 75 CONDTN, 76 CONRAD, 77 CONVIS, 84 DUNITS, "
         "87 EXCLIT, 88 EXPSOU, 93 HORDAT, 96 HUNITS, 99 JRSDTN, 101 LITCHR, 103 MARSYS, 116 PUNITS, 126 SIGGEN, "
         "135 TOPSHP, 136 TRAFIC, 149 VERDAT, 151 WATLEV, 154 admtyp, 156 catbld, 157 catman, 158 catroa, "
         "159 catrwy, 160 catstt, 161 cattrn, 165 fertyp, 166 frclas, 171 istoll, 174 lfttpe, 178 netcls, "
         "181 rdunit, 185 rghtpe, 189 spcrst, 192 wayfrm, 198 navpur, 199 subcat, 204 catser, 235 onslng, "
         "236 onslg2, 237 onslg3, 238 onslg4, 240 onswtc, 242 rounit, 249 onswft, 250 onsscc, 252 onsmin, "
         "256 onstri, 257 catmrk",
    "L": "7 CATACH, 8 CATAIR, 9 CATBRG, 23 CATDPG, 30 CATHAF, 31 CATHLK, 35 CATLIT, 36 CATLMK, 37 CATLND, "
         "40 CATMPA, 43 CATOFP, 52 CATREA, 53 CATROS, 54 CATRSC, 57 CATSCF, 60 CATSIT, 61 CATSIW, 64 CATSPM, "
         "67 CATVEG, 72 COLOUR, 73 COLPAT, 89 FUNCTN, 102 LITVIS, 105 NATCON, 107 NATQUA, 108 NATSUR, "
         "115 PRODCT, 117 QUASOU, 120 RESTRN, 131 STATUS, 134 TECSOU, 162 cldend, 163 cldstr, 177 negrst, "
         "179 posrst, 205 catsub, 207 cloday, 230 onstrt, 231 onstry, 239 onsexs, 241 onsuse, 246 onstuc, "
         "251 onsftc, 254 onsfau",
    "G": "193 atrb1, 194 atrb2",
    "H": "137 VALACM (1, 0, 10), 140 VALMAG (5, 0, 100), 245 onsohc (2, 0, 10), 247 onswid (2, 0, 10), "
         "248 onslen (2, 0, 10)",
    "I": "215 ofsetx (0, 0, 1), 216 ofsety (0, 0, 1)",
    "J": "4 BURDEP (2, 1, 10), 79 CURVEL (8, 0, 10), 86 ESTRNG (7, 0, 10), 90 HEIGHT (2, 1, 10), "
         "91 HORACC (2, 1, 10), 92 HORCLR (2, 1, 10), 94 HORLEN (2, 1, 10), 95 HORWID (2, 1, 10), "
         "97 ICEFAC (2, 1, 10), 100 LIFCAP (9, 0, 10), 110 ORIENT (5, 0, 100), 118 RADIUS (2, 1, 10), "
         "122 SECTR1 (5, 0, 100), 123 SECTR2 (5, 0, 100), 128 SIGPER (10, 0, 100), 130 SOUACC (2, 0, 10), "
         "139 VALLMA (1, 0, 10), 141 VALMXR (7, 0, 10), 142 VALNMR (7, 0, 10), 144 VERACC (2, 1, 10), "
         "145 VERCCL (2, 1, 10), 146 VERCLR (2, 1, 10), 147 VERCOP (2, 1, 10), 148 VERCSA (2, 1, 10), "
         "150 VERLEN (2, 1, 10)",
    "K": "85 ELEVAT (2, 1, 10), 114 POSACC (11, 3, 10), 243 roalen (2, 4, 1000)",
    "M": "82 DRVAL1 (2, 2, 10), 83 DRVAL2 (2, 2, 10), 138 VALDCO (2, 2, 10), 143 VALSOU (2, 2, 100)",
    "N": "168 grnend (0, 0, 1), 169 grnmai (0, 0, 1), 170 grnstr (0, 0, 1), 244 onsnos (0, 0, 1), "
         "253 onsltn (0, 0, 1)",
    "O": "104 MLTYLT (0, 0, 1), 155 avrspd (0, 0, 1), 188 sourid (0, 0, 1), 190 spdlim (0, 0, 1)",
    "P": "78 CSCALE (0, 0, 1), 125 SIGFRQ (12, 0, 1), 175 lftzip (0, 0, 1), 176 lftzp4 (0, 0, 1), "
         "186 rghzip (0, 0, 1), 187 rghzp4 (0, 0, 1), 191 uniqid (0, 0, 1), 208 close1 (0, 0, 1), "
         "209 close2 (0, 0, 1), 213 imgfil (0, 0, 1), 217 open_1 (0, 0, 1), 218 open_2 (0, 0, 1), "
         "228 onstrd (0, 0, 1), 229 onstdr (0, 0, 1)",
    "F": "182 realen (0, 0, 1000)",
}

# The attribute lists the format's rows give in full; they take precedence over the catalogue's.
TELLING_ROWS = {
    "DEPARE": "uniqid DRVAL1 DRVAL2 DUNITS QUASOU SOUACC VERDAT INFORM sourid atrb1 atrb2",
    "SOUNDG": "uniqid DUNITS EXPSOU OBJNAM QUASOU SOUACC STATUS TECSOU VERDAT INFORM sourid atrb1 atrb2",
    "LIGHTS": "uniqid CATLIT COLOUR DATEND DATSTA EXCLIT HEIGHT HUNITS LITCHR LITVIS MARSYS MLTYLT OBJNAM "
              "ORIENT SECTR1 SECTR2 SIGGRP SIGPER SIGSEQ STATUS VALNMR VERACC VERDAT INFORM abrchr sourid "
              "atrb1 atrb2",
    "WRECKS": "uniqid CATWRK CONRAD CONVIS DUNITS EXPSOU HEIGHT HUNITS OBJNAM QUASOU SOUACC STATUS TECSOU "
              "VALSOU VERACC VERDAT WATLEV INFORM sourid atrb1 atrb2",
}

# The format's own objects: primitives (point, line, area) and the attributes between uniqid and
# sourid, atrb1, atrb2.
OWN_OBJECTS = {
    "addare": ("001", "citynm county lftfnr lftlnr lfttpe lftzip lftzp4 rghfnr rghlnr rghtpe rghzip rghzp4 "
                      "stanam strnam zipcde"),
    "annota": ("100", "OBJNAM INFORM dspcnt ofsetx ofsety"),
    "builds": ("101", "catbld OBJNAM INFORM"),
    "c_mast": ("000", None),
    "enctrf": ("011", "OBJNAM INFORM"),
    "gennav": ("100", "COLOUR OBJNAM STATUS abrchr INFORM"),
    "manvre": ("110", "catman cldend cldstr negrst posrst spcrst"),
    "restrc": ("010", "RESTRN INFORM"),
    "roaedg": ("010", "avrspd catroa frclas grnend grnmai grnstr istoll netcls OBJNAM roalen spdlim wayfrm"),
    "setlmt": ("101", "admnam admtyp catstt OBJNAM"),
    "trflne": ("010", "fertyp frclas OBJNAM rdopen rdunit"),
    "trnspr": ("100", "cattrn OBJNAM INFORM"),
    "m_nvpr": ("001", "navpur INFORM"),
    "poiwrk": ("100", "OBJNAM INFORM gpsacc gpsqty gpssou surnam yrsunk"),
    "psgiio": ("100", "OBJNAM brands catser catsub celnum cloday close1 close2 e_mail faxnum frenum onslen "
                      "onsohc onswid open_1 open_2 prclst refnam telnum websit"),
    "panpho": ("100", "OBJNAM flpath imgfil"),
    "rutmrk": ("100", "OBJNAM INFORM"),
    "vlybot": ("011", "OBJNAM INFORM"),
}

# Value texts of the format's own enumerated attributes.
OWN_VALUES = {
    "admtyp": "Country; State; County; Region; Province / Departement; Parish; Borough; Arrondissment; District; "
              "Municipality; Sub-Municipality; Quarter; Other",
    "catbld": "Hotel; Restaurant; Telegraph, telephone; Post office; Government center / government house; "
              "Court house; Town hall; Hospital; Police station; Military installation; Multihousehold; Marina; "
              "Campground; Religious institution; Monastery, convent; Cemetery; Cathedral; Church; Chapel; "
              "Temple; Pagoda; Shinto shrin; Buddhist temple; Mosque, minaret; Marabout; "
              "Educational institution; Observatory; Employment center; Factory; Magazine; Amusement center; "
              "Monument; Ruins; Castle, fort; Tower; Park or forest; Harbour- master office; Custom office; "
              "Health office; Railway office; Water-police station; Pilot office; Pilot lookout; Bank office; "
              "Headquarters for district control; Transit shed / warehouse; Power station; Lookout; "
              "Communication; Television; Radio; Radar; Light support; Microwave; Cooling; Timeball; Clock; "
              "Airship mooring; Stadium; Bus station",
    "catman": "Obligated; Prohibited; Right of way; Implicit; Bifurcation",
    "catroa": "Motorway; Major; Other major; Secondary; Connecting; Major local; Local; Other; Minor local road; "
              "Reserved",
    "catrwy": "Passenger / freight; Freight; Passenger",
    "catstt": "Country capital; Regional capital; Provdept capital; Arrondissement; District; Municipality; "
              "Sub-municipality; Other; Reserved",
    "cattrn": "Petrol station; Parking area; Rest area; Railway station; Major railway station; "
              "Minor railway station; Underground station; Airport/airfield; Bus terminal",
    "cldend": "Passenger car; Residential vehicle; Truck; Public bus; Taxi",
    "cldstr": "Passenger car; Residential vehicle; Truck; Public bus; Taxi",
    "fertyp": "Ferry operated by ship or hovercraft; Ferry operated by train",
    "frclas": "Motorway; Major road; Other major road; Secondary road; Connecting road; Major local road; "
              "Local road; Minor local road; Other road; Reserved",
    "istoll": "No toll road; Toll road",
    "lfttpe": "No house number; Even (2-4-6-8-10-12); Odd (1-3-7-9-11); Mixed (1-2-3-7-8); "
              "Irregular (2-20-4-7-9); Other",
    "negrst": "Passenger car; Residential vehicle; Truck; Public bus; Taxi",
    "netcls": "Class 1 (highest network class); Class 2; Class 3; Class 4 (lowest network class)",
    "posrst": "Passenger car; Residential vehicle; Truck; Public bus; Taxi",
    "rdunit": "Miles; Kilometres; Meters",
    "rghtpe": "No house number; Even (2-4-6-8-10-12); Odd (1-3-7-9-11); Mixed (1-2-3-7-8); "
              "Irregular (2-20-4-7-9); Other",
    "spcrst": "No special restriction; Not publicly accessible",
    "wayfrm": "Freeway; Multicarriage road; Single carriage road; Roudabout; Major slip-road; Parallel road; "
              "Service road; Entrance / Exit; Small slip-road (ramp); Part of enclosed traffic area; "
              "Poor condition; Unpaved; Pedestrian zone; Preferential line; Frontage road",
    "navpur": "Can be used in restricted water; Can be used to approach a harbour; "
              "Can be used for coastal navigation; Should not be used in conjuction with a cont. PS",
    "catser": "Ship building & repairing; Boat building & repairing; Navigation equipment; "
              "Local suburban transportation; Local passenger transportation; Taxicabs; U.S. Postal service; "
              "Ferries; Water passenger transportation; Marine cargo handling; Towing & tugboat service; Marinas; "
              "Water transportation service; Airport, flying fields and services; Travel agencies; "
              "Tour operators; Transportation services; Telegraph & telex services; Department stores; "
              "Grocery stores; Gasoline service stations; Boat dealers; Eating places; Drinking places; "
              "Fishing equipment; Water sport equipment; Federal reserve banks; National commercial banks; "
              "State commercial banks; Commercial banks; Hotels & motels; Trailer parks & campsites; "
              "Laundries & cleaning; Beauty shops; Barbers shops; House and babysitting services; "
              "Passenger car rental; Passenger car leasing; Automobile parking; Electrical repair shops; "
              "Nautical repair services; Physical fitness facilities; Public golf courses; "
              "Boating and swimming clubs; Offices and clinics of medical doctors; "
              "Offices and clinics of dentists; General medical & surgical hospitals; Museums & art galleries; "
              "Weather related services; Police protection; Fire protection; Public order and safety; "
              "Water vessels and port regulating agencies; UNKNOWN",
    "catsub": "Undefined; Unknown; On the pier; Not on the pier; Near; Other; Military; Channel; Pleasure; "
              "Merchant; Fishing; Diesel; Gasoline; *; **; ***; ****; *****; Greek; Italian; Continental; "
              "Chinese; Japan; French; Indian; Mexican; Seafood",
    "cloday": "Sunday; Monday; Tuesday; Wednesday; Thursday; Friday; Saturday",
}

# Where the catalogue's wording of a value differs from the format's.
VALUE_CORRECTIONS = {"whity": "withy"}

# Chart layer code of object codes 1 to 215 (255: none).
OBJECT_LAYERS = (
    "12 12 8 32 88 88 88 88 88 104 88 88 88 88 88 88 32 32 64 52 52 172 104 24 24 24 128 128 60 24 8 8 104 148 "
    "28 160 144 8 172 88 36 36 172 168 104 36 104 148 148 104 8 148 44 104 160 88 64 104 48 48 48 172 104 8 104 "
    "104 160 168 148 56 88 88 88 60 112 64 160 68 160 104 76 76 76 76 76 76 76 76 76 76 68 48 80 104 148 92 96 "
    "96 96 128 104 100 100 100 104 148 64 32 88 88 88 88 108 172 148 148 148 88 148 116 88 172 128 88 32 84 160 "
    "64 128 128 136 60 60 128 84 140 12 84 8 148 180 8 88 144 148 148 148 148 148 148 32 148 156 124 164 172 144 "
    "84 176 " + "255 " * 41 + "16 20 52 40 88 72 116 120 132 148 152 76 176 188 184")

# Layer identifiers with their English texts and the types (point, line, area, other) described.
LAYERS = [
    (4, "Address Area", "a"), (8, "Admin Area", "la"), (12, "Anchorage Area", "pla"), (16, "Annotation", "p"),
    (20, "Buildings", "pa"), (24, "Cables", "la"), (28, "Control Point", "p"), (32, "Cultural Feature", "pla"),
    (36, "Depth", "la"), (40, "ENCtrf", "a"), (44, "Ferry Way", "la"), (48, "Fish Area", "pla"),
    (52, "Group", "o"), (56, "Lake", "a"), (60, "Land", "pla"), (64, "Landmark", "pla"),
    (68, "Magnetic Anomalies", "pla"), (72, "Manoeuvre", "o"), (76, "Metadata", "a"), (80, "Military areas", "pa"),
    (84, "Nature of seabed", "pla"), (88, "Navaids", "pla"), (92, "Obstruction", "pla"),
    (96, "Offshore struct.", "pla"), (100, "Pipeline", "pla"), (104, "Port", "pla"), (108, "Railway", "l"),
    (112, "Relief", "pl"), (116, "Restricted Area", "la"), (120, "Road", "l"), (124, "Rocks", "p"),
    (128, "Services", "pa"), (132, "Settlement", "p"), (136, "Shore line construction", "pla"),
    (140, "Spot Sounding", "p"), (144, "Tides and Current", "pla"), (148, "Track Routes", "pla"),
    (152, "Transportation", "p"), (156, "Unsurveyed Areas", "a"), (160, "Various", "pla"),
    (164, "Vegetation", "pla"), (168, "Waste Area", "pa"), (172, "Water Lines", "pla"), (176, "Wrecks", "pa"),
    (180, "Swept Area", "a"),
]

GRID_STEPS = [0.1, 0.1, 0.2, 0.5, 1, 2, 2, 5, 10, 20, 60, 60, 120, 300, 600, 1200, 1200, 2400, 2400, 2400]

ENGLISH_TEXTS = 2857
FIXED_TEXTS = ["ERROR TEXT (ENGLISH)", "Data not available", "Unknown"]


def objects():
    """[(code, acronym)] in code order."""
    words = OBJECTS.split()
    return [(int(words[i]), words[i + 1]) for i in range(0, len(words), 2)]


def attributes():
    """{code: (acronym, storage type, unit, detail, divisor)}."""
    table = {}
    for storage, text in ATTRIBUTES.items():
        for m in re.finditer(r"(\d+) (\w+)(?: \((\d+), (\d+), (\d+)\))?", text):
            details = tuple(int(g) for g in m.groups()[2:]) if m.group(3) else (0, 0, 0)
            table[int(m.group(1))] = (m.group(2), storage) + details
    return table


def acronym_codes():
    return {a[0]: c for c, a in attributes().items()}


def part_lists():
    """{acronym: (object code, [attribute codes])} of the rows known without the catalogue: the rows the
    format gives in full and the format's own objects."""
    codes = acronym_codes()
    object_codes = {a: c for c, a in objects()}
    lists = {a: (object_codes[a], [codes[n] for n in row.split()]) for a, row in TELLING_ROWS.items()}
    for acronym, (_, names) in OWN_OBJECTS.items():
        names = [] if names is None else ["uniqid"] + names.split() + ["sourid", "atrb1", "atrb2"]
        lists[acronym] = (object_codes[acronym], [codes[n] for n in names])
    return lists


def layer_texts():
    texts = [""] * 256
    for i, t in enumerate(["ILLEGAL Point", "ILLEGAL Line", "ILLEGAL Area", "ILLEGAL Other"]):
        texts[i] = t
    for ident, text, kinds in LAYERS:
        for kind in kinds:
            texts[ident | "plao".index(kind)] = text
    return texts


def _read_csv(gdal, name):
    with open(os.path.join(gdal, name), encoding="latin-1", newline="") as f:
        # A quote inside a quoted meaning is written \" ("Astro beacon \"E\" 1945").
        return list(csv.DictReader(f, escapechar="\\"))


def _names(field):
    return [n for n in field.split(";") if n]


class Catalogue:
    """The format's tables as built from the S-57 catalogue files of a gdal-data folder."""

    def __init__(self, gdal):
        self.attributes = attributes()
        codes = acronym_codes()
        classes = {r["Acronym"]: r for r in _read_csv(gdal, "s57objectclasses.csv")}
        s57_codes = {r["Acronym"]: int(r["Code"]) for r in _read_csv(gdal, "s57attributes.csv")}
        values = {}
        for r in _read_csv(gdal, "s57expectedinput.csv"):
            values.setdefault(int(r["Code"]), {})[int(r["ID"])] = r["Meaning"].strip()
        layers = [int(v) for v in OBJECT_LAYERS.split()]
        assert len(layers) == 215
        self.objects = {}  # code -> (acronym, geometry "ppp", layer code, class bits, [attribute codes])
        for code, acronym in objects():
            layer = layers[code - 1] if code <= 215 else 255
            if acronym in OWN_OBJECTS:
                geometry, names = OWN_OBJECTS[acronym]
                names = [] if names is None else ["uniqid"] + names.split() + ["sourid", "atrb1", "atrb2"]
                self.objects[code] = (acronym, geometry, layer, 8, [codes[n] for n in names])
                continue
            row = classes[acronym]
            primitives = _names(row["Primitives"])
            geometry = "".join("1" if p in primitives else "0" for p in ("Point", "Line", "Area"))
            klass = {"G": 1, "M": 2, "C": 4}.get(row["Class"], 0)
            if acronym in TELLING_ROWS:
                names = TELLING_ROWS[acronym].split()
            else:
                names = self._rule(row, codes)
            self.objects[code] = (acronym, geometry, layer, klass, [codes[n] for n in names])
        for acronym, geometry, layer, klass, attrs in self.objects.values():
            assert len(attrs) <= 64, acronym
        # Value texts of the enumerated attributes in code order; an attribute's text index is the
        # entry of its value 1.
        self.texts = list(FIXED_TEXTS)
        self.text_index = {}
        for code in sorted(self.attributes):
            acronym, storage = self.attributes[code][:2]
            if storage not in "EL":
                continue
            if acronym in OWN_VALUES:
                meanings = [m.strip() for m in OWN_VALUES[acronym].split(";")]
            elif acronym in s57_codes and values.get(s57_codes[acronym]):
                by_id = values[s57_codes[acronym]]
                meanings = [by_id.get(v, "") for v in range(1, max(by_id) + 1)]
            else:
                continue
            self.text_index[code] = len(self.texts)
            self.texts += [_capitalised(VALUE_CORRECTIONS.get(m, m)) for m in meanings]
        assert len(self.texts) <= ENGLISH_TEXTS
        self.texts += [""] * (ENGLISH_TEXTS - len(self.texts))

    def _rule(self, row, codes):
        """uniqid; the catalogue's first attribute set (with the depth and height units where the
        object carries depths or heights) in alphabetical order; its further known attributes; the
        format's source id and its two additional attributes."""
        first = [n for n in _names(row["Attribute_A"]) if n in codes]
        details = {self.attributes[codes[n]][3] for n in first}
        if 2 in details or row["Acronym"] == "SOUNDG":
            first.append("DUNITS")
        if 1 in details:
            first.append("HUNITS")
        second = [n for n in _names(row["Attribute_B"]) if n in codes and n not in first]
        return ["uniqid"] + sorted(set(first)) + second + ["sourid", "atrb1", "atrb2"]

    def attribute_list(self, acronym):
        for code, row in self.objects.items():
            if row[0] == acronym:
                return row[4]
        raise KeyError(acronym)

    def object_code(self, acronym):
        for code, row in self.objects.items():
            if row[0] == acronym:
                return code
        raise KeyError(acronym)


def _capitalised(text):
    return text[:1].upper() + text[1:]


def _literal(text):
    """A C string literal of ISO 8859-1 text."""
    out = []
    for ch in text:
        b = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= b < 127:
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def _split(v, s):
    unit = 1 << s
    whole = int(v / unit)  # toward zero
    return whole, v - whole * unit


def _nibble(n):
    return n if n <= 8 else n - 16


def write_cpp(cat, path):
    lines = ["// Generated by tools/vkit_tables.py from the format's codes and gdal-data's S-57 catalogue.",
             '#include "vectorkit/gp2chart_tables.h"', ""]
    lines.append("const S57CODETRANSLATION2 sglS57CodeTranslationTable[256] = {")
    for code in range(256):
        acronym, geometry, layer, klass, attrs = cat.objects.get(code, ("undef", "000", 255, 0, []))
        if code not in cat.objects and code <= 215:
            layer = 255
        attr_text = ", ".join(str(a) for a in attrs) if attrs else "0"
        lines.append("    {%s, {%s}, %d, %d, {%s}},  // %d" % (
            _literal(acronym), ", ".join(geometry), layer, klass, attr_text, code))
    lines.append("};")
    lines.append("")
    lines.append("const ATTRIBUTEENCODING2 sglAttributeEncodingTable[CH2_ATTRIBUTE_CODES] = {")
    lines.append('    {"", 0, 0, 0, 0, 0, 0},')
    for code in range(1, 259):
        if code not in cat.attributes:
            lines.append('    {"", 0, 0, 0, 0, 0, 0},')
            continue
        acronym, storage, unit, detail, divisor = cat.attributes[code]
        index = cat.text_index.get(code, 0) if storage in "EL" else divisor
        lines.append("    {%s, %d, '%s', %d, %d, 0, %d}," % (_literal(acronym), code, storage, unit, detail, index))
    lines.append("};")
    lines.append("")
    lines.append("const char* const cglSystemTextResourcesEnglish[CH2_ENGLISH_TEXTS] = {")
    for t in cat.texts:
        lines.append("    %s," % _literal(t))
    lines.append("};")
    lines.append("")
    lines.append("const char* const sglS57LayerTable[256] = {")
    for t in layer_texts():
        lines.append("    %s," % _literal(t))
    lines.append("};")
    lines.append("")
    lines.append("const double dglGridStepTable[20] = {%s};" % ", ".join(repr(float(g)) for g in GRID_STEPS))
    lines.append("")
    lines.append("const SCHAR glShortTab[7][256][4] = {")
    for s in range(7):
        rows = []
        for b in range(256):
            wx, rx = _split(_nibble(b >> 4), s)
            wy, ry = _split(_nibble(b & 15), s)
            rows.append("{%d, %d, %d, %d}" % (wx, wy, rx, ry))
        lines.append("    {" + ", ".join(rows) + "},")
    lines.append("};")
    lines.append("const SCHAR glMediumTab[7][256][2] = {")
    for s in range(7):
        rows = []
        for b in range(256):
            v = b - 256 if b >= 128 else b
            rows.append("{%d, %d}" % _split(v, s))
        lines.append("    {" + ", ".join(rows) + "},")
    lines.append("};")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    write_cpp(Catalogue(sys.argv[1]), sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
