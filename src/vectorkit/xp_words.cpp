// The phrase words of the five description languages, 198 rows each; a row means the same in every
// language. ISO 8859-1; "-" marks a row that a language has no word for.
#include "vectorkit/xp_descr.h"

// The numbers behind the rows count from 1, so row n sits at index n - 1: "seconds", row 5, is
// xp_EnglishTable[4]. Position is the only key, so a row added or removed here needs the same
// change at the same place in the other four tables and in XP_WORDS. A forgotten comma joins two
// neighbouring literals into one and moves the later rows up, leaving a null pointer at the end.
// Rows 16 to 93 hold the same 13 colours six times; red, for example, is row 18, 31, 44, 57, 70
// and 83. English repeats them unchanged, while other tables inflect them.
const char* const xp_EnglishTable[XP_WORDS] = {
    ".",  // 1
    "Abbreviated description:",  // 2
    "light",  // 3
    "a period of",  // 4
    "seconds",  // 5
    "a range of",  // 6
    "miles",  // 7
    "fixed light",  // 8
    "fog signal",  // 9
    "daymark",  // 10
    "topmark",  // 11
    "having",  // 12
    "with",  // 13
    "and",  // 14
    "-",  // 15
    "white",  // 16
    "black",  // 17
    "red",  // 18
    "green",  // 19
    "blue",  // 20
    "yellow",  // 21
    "grey",  // 22
    "brown",  // 23
    "amber",  // 24
    "violet",  // 25
    "orange",  // 26
    "magenta",  // 27
    "pink",  // 28
    "white",  // 29
    "black",  // 30
    "red",  // 31
    "green",  // 32
    "blue",  // 33
    "yellow",  // 34
    "grey",  // 35
    "brown",  // 36
    "amber",  // 37
    "violet",  // 38
    "orange",  // 39
    "magenta",  // 40
    "pink",  // 41
    "white",  // 42
    "black",  // 43
    "red",  // 44
    "green",  // 45
    "blue",  // 46
    "yellow",  // 47
    "grey",  // 48
    "brown",  // 49
    "amber",  // 50
    "violet",  // 51
    "orange",  // 52
    "magenta",  // 53
    "pink",  // 54
    "white",  // 55
    "black",  // 56
    "red",  // 57
    "green",  // 58
    "blue",  // 59
    "yellow",  // 60
    "grey",  // 61
    "brown",  // 62
    "amber",  // 63
    "violet",  // 64
    "orange",  // 65
    "magenta",  // 66
    "pink",  // 67
    "white",  // 68
    "black",  // 69
    "red",  // 70
    "green",  // 71
    "blue",  // 72
    "yellow",  // 73
    "grey",  // 74
    "brown",  // 75
    "amber",  // 76
    "violet",  // 77
    "orange",  // 78
    "magenta",  // 79
    "pink",  // 80
    "white",  // 81
    "black",  // 82
    "red",  // 83
    "green",  // 84
    "blue",  // 85
    "yellow",  // 86
    "grey",  // 87
    "brown",  // 88
    "amber",  // 89
    "violet",  // 90
    "orange",  // 91
    "magenta",  // 92
    "pink",  // 93
    "flashing",  // 94
    "long-flashing",  // 95
    "quick-flashing",  // 96
    "very quick-flashing",  // 97
    "ultra quick-flashing",  // 98
    "isophase",  // 99
    "occulting",  // 100
    "interrupted quick-flashing",  // 101
    "interrupted very quick-flashing",  // 102
    "interrupted ultra quick-flashing",  // 103
    "Morse code",  // 104
    "fixed/flashing",  // 105
    "flashing/long-flashing",  // 106
    "occulting/flashing",  // 107
    "fixed/long-flashing",  // 108
    "occulting alternating",  // 109
    "long-flashing alternating",  // 110
    "flash alternating",  // 111
    "group alternating",  // 112
    "quick-flashing plus long flashing",  // 113
    "very quick-flashing plus long-flashing",  // 114
    "ultra quick-flashing plus long-flashing",  // 115
    "alternating",  // 116
    "fixed and alternating flashing",  // 117
    "an explosive",  // 118
    "a diaphone as",  // 119
    "a siren as",  // 120
    "a nautophone as",  // 121
    "a reed as",  // 122
    "a tyfon as",  // 123
    "a bell as",  // 124
    "a whistle as",  // 125
    "a gong as",  // 126
    "a horn as",  // 127
    "cardinal buoy",  // 128
    "installation buoy",  // 129
    "caution buoy",  // 130
    "lateral buoy",  // 131
    "safe water buoy",  // 132
    "special purpose buoy",  // 133
    "cardinal beacon",  // 134
    "caution beacon",  // 135
    "lateral beacon",  // 136
    "safe water beacon",  // 137
    "special purpose beacon",  // 138
    "North",  // 139
    "East",  // 140
    "South",  // 141
    "West",  // 142
    "dolphin (mooring/warping facility)",  // 143
    "deviation dolphin (mooring/warping facility)",  // 144
    "bollard",  // 145
    "tie-up wall (mooring/warping facility)",  // 146
    "post or pile (mooring/warping facility)",  // 147
    "chain/wire (mooring/warping facility)",  // 148
    "mooring buoy",  // 149
    "(nun, i.e.conical shape)",  // 150
    "(can, i.e. cylindrical shape)",  // 151
    "(shape: spherical)",  // 152
    "(shape: pillar)",  // 153
    "(shape: spar)",  // 154
    "(shape: barrel)",  // 155
    "(super-buoy)",  // 156
    "(ice buoy)",  // 157
    "(stake, pole, perch or post)",  // 158
    "(withy)",  // 159
    "(shape: tower)",  // 160
    "(shape: lattice)",  // 161
    "(shape: pile)",  // 162
    "(shape: cairn)",  // 163
    "(buoyant)",  // 164
    "; shape: cone, point up",  // 165
    "; shape: cone, point down",  // 166
    "; shape: sphere",  // 167
    "; shape: two spheres",  // 168
    "; shape: cylinder (can)",  // 169
    "; shape: board",  // 170
    ", X-shape (St. Andrew's cross)",  // 171
    "; shape: upright cross (St George's cross)",  // 172
    "; shape: cube, point up",  // 173
    "; shape:two cones, point to point",  // 174
    "; shape: two cones, base to base",  // 175
    "; shape: rhombus (diamond)",  // 176
    "; shape: two cones (points upward)",  // 177
    "; shape: two cones (points downward)",  // 178
    "; shape: besom, point up (broom or perch)",  // 179
    "; shape: besom, point down (broom or perch)",  // 180
    "; shape: flag",  // 181
    "; shape: sphere over rhombus",  // 182
    "; shape: square",  // 183
    "; shape: horizontal rectangle,",  // 184
    "; shape: vertical rectangle",  // 185
    "; shape: trapezium, up",  // 186
    "; shape: trapezium, down",  // 187
    "triangle, point up",  // 188
    "; shape: triangle, point down",  // 189
    "; shape: circle",  // 190
    "; shape: two upright crosses (one over the other)",  // 191
    ", T-shape",  // 192
    "; shape: triangle pointing up over a circle",  // 193
    "; shape: upright cross over a circle",  // 194
    "; shape: rhombus over a circle",  // 195
    "; shape: circle over a triangle pointing up",  // 196
    "Other Info",  // 197
    "Vertical Soundings",  // 198
};

// Some literals are split after an accented letter because a \x escape takes in every hex digit
// that follows it. Row 2 ends in "\xE9" "es:"; written together, the escape would read \xE9e, a
// value too large for a char. Only a digit or a letter from a to f needs the split: "p\xE9riode"
// in row 4 stays whole because r ends the escape. The colours are inflected by block: rows 16 to
// 41 and 68 to 80 are masculine, rows 42 to 67 and 81 to 93 feminine, so white is "blanc" in row
// 16 and "blanche" in row 42.
const char* const xp_FrenchTable[XP_WORDS] = {
    ".",  // 1
    "Caract\xE9ristiques abr\xE9g\xE9" "es:",  // 2
    "feu",  // 3
    "une p\xE9riode de",  // 4
    "secondes",  // 5
    "une port\xE9" "e de",  // 6
    "milles",  // 7
    "feu fixe",  // 8
    "un signal de brume",  // 9
    "marque de jour",  // 10
    "Voyant",  // 11
    "ayant",  // 12
    "avec",  // 13
    "et",  // 14
    "un",  // 15
    "blanc",  // 16
    "noir",  // 17
    "rouge",  // 18
    "vert",  // 19
    "bleu",  // 20
    "jaune",  // 21
    "gris",  // 22
    "marron",  // 23
    "ambre",  // 24
    "violet",  // 25
    "orange",  // 26
    "magenta",  // 27
    "rose",  // 28
    "blanc",  // 29
    "noir",  // 30
    "rouge",  // 31
    "vert",  // 32
    "bleu",  // 33
    "jaune",  // 34
    "gris",  // 35
    "marron",  // 36
    "ambre",  // 37
    "violet",  // 38
    "orange",  // 39
    "magenta",  // 40
    "rose",  // 41
    "blanche",  // 42
    "noire",  // 43
    "rouge",  // 44
    "verte",  // 45
    "bleue",  // 46
    "jaune",  // 47
    "grise",  // 48
    "marron",  // 49
    "ambre",  // 50
    "violette",  // 51
    "orange",  // 52
    "magenta",  // 53
    "rose",  // 54
    "blanche",  // 55
    "noire",  // 56
    "rouge",  // 57
    "verte",  // 58
    "bleue",  // 59
    "jaune",  // 60
    "grise",  // 61
    "marron",  // 62
    "ambre",  // 63
    "violette",  // 64
    "orange",  // 65
    "magenta",  // 66
    "rose",  // 67
    "blanc",  // 68
    "noir",  // 69
    "rouge",  // 70
    "vert",  // 71
    "bleu",  // 72
    "jaune",  // 73
    "gris",  // 74
    "marron",  // 75
    "ambre",  // 76
    "violet",  // 77
    "orange",  // 78
    "magenta",  // 79
    "rose",  // 80
    "blanche",  // 81
    "noire",  // 82
    "rouge",  // 83
    "verte",  // 84
    "bleue",  // 85
    "jaune",  // 86
    "grise",  // 87
    "marron",  // 88
    "ambre",  // 89
    "violette",  // 90
    "orange",  // 91
    "magenta",  // 92
    "rose",  // 93
    "\xE0 \xE9" "clats",  // 94
    "\xE0 \xE9" "clats longs",  // 95
    "scintillant",  // 96
    "scintillant rapide",  // 97
    "scintillant ultra-rapide",  // 98
    "isophase",  // 99
    "\xE0 occultations",  // 100
    "scintillant interrompu",  // 101
    "scintillant rapide interrompu",  // 102
    "scintillant ultra-rapide interrompu",  // 103
    "\xE0 signe Morse",  // 104
    "fixe/\xE0 \xE9" "clats",  // 105
    "\xE0 \xE9" "clats/\xE0 \xE9" "clats longs",  // 106
    "\xE0 occultations/\xE0 \xE9" "clats",  // 107
    "fixe/\xE0 \xE9" "clats longs",  // 108
    "\xE0 occultations alternatif",  // 109
    "\xE0 \xE9" "clats longs alternatif",  // 110
    "\xE0 \xE9" "clats alternatif",  // 111
    "alternatif group\xE9",  // 112
    "scintillant et \xE0 \xE9" "clats longs",  // 113
    "scintillant rapide et \xE0 \xE9" "clats longs",  // 114
    "scintillant ultra-rapide et \xE0 \xE9" "clats longs",  // 115
    "alternatif",  // 116
    "fixe et \xE0 \xE9" "clats alternatif",  // 117
    "explosif",  // 118
    "\xE0 diaphone",  // 119
    "\xE0 sir\xE8ne",  // 120
    "\xE0 nautophone",  // 121
    "\xE0 trompette",  // 122
    "\xE0 corne",  // 123
    "\xE0 cloche",  // 124
    "\xE0 sifflet",  // 125
    "\xE0 gong",  // 126
    "\xE0 corne",  // 127
    "bou\xE9" "e cardinale",  // 128
    "bou\xE9" "e d'installation",  // 129
    "bou\xE9" "e de prudence",  // 130
    "bou\xE9" "e lat\xE9rale",  // 131
    "bou\xE9" "e d'eaux saines",  // 132
    "bou\xE9" "e sp\xE9" "ciale",  // 133
    "balise cardinale",  // 134
    "balise de prudence",  // 135
    "balise lat\xE9rale",  // 136
    "balise d'eaux saines",  // 137
    "balise sp\xE9" "ciale",  // 138
    "Nord",  // 139
    "Est",  // 140
    "Sud",  // 141
    "Ouest",  // 142
    "Duc d'Albe (\xE9quipement d'amarrage/de touage)",  // 143
    "Duc d'Albe pour la r\xE9gulation des compas",  // 144
    "Poteau d'amarrage",  // 145
    "Mur d'amarrage (\xE9quipement d'amarrage/de touage)",  // 146
    "Poteau ou pilier (\xE9quip. d'amarrage/de touage)",  // 147
    "Cha\xEEne/c\xE2" "ble (\xE9quipement d'amarrage/de touage)",  // 148
    "Bou\xE9" "e d'amarrage",  // 149
    "(forme: conique)",  // 150
    "(forme: cylindrique)",  // 151
    "(forme: sph\xE9rique)",  // 152
    "(forme: charpente)",  // 153
    "(forme: espar)",  // 154
    "(forme: tonne)",  // 155
    "(g\xE9" "ante)",  // 156
    "(de glace)",  // 157
    "(ieu, poteau ou perche)",  // 158
    "(branche)",  // 159
    "(forme: tourelle)",  // 160
    "(forme: treillis)",  // 161
    "(forme: espar)",  // 162
    "(forme: cairn)",  // 163
    "(\xE0 flotteurs)",  // 164
    "; forme: c\xF4ne, pointe en haut",  // 165
    "; forme: c\xF4ne, pointe en bas",  // 166
    "; forme: sph\xE8re",  // 167
    "; forme: deux sph\xE8res",  // 168
    "; forme: cylindrique",  // 169
    "; forme: panneau",  // 170
    "; forme: en X (Croix de Saint Andr\xE9)",  // 171
    "; forme: croix tourn\xE9" "e (Croix de Saint Georges)",  // 172
    "; forme: cube, pointe en haut",  // 173
    "; forme: deux c\xF4nes, pointe contre pointe",  // 174
    "; forme: deux c\xF4nes, base contre base",  // 175
    "; forme: rhombe",  // 176
    "; forme: deux c\xF4nes (pointes en haut)",  // 177
    "; forme: deux c\xF4nes (pointes en bas)",  // 178
    "; forme: besom, pointe en haut (broom ou perche)",  // 179
    "; forme: besom, pointe en bas (broom ou perche)",  // 180
    "; forme: pavillon",  // 181
    "; forme: sph\xE8re sur rhombe",  // 182
    "; forme: carr\xE9",  // 183
    "rectangle horizontal",  // 184
    "rectangle vertical",  // 185
    "; forme: trap\xE8ze, en haut",  // 186
    "; forme: trap\xE8ze, en bas",  // 187
    "; forme: triangle, pointe en haut",  // 188
    "; forme: triangle, pointe en bas",  // 189
    "; forme: cercle",  // 190
    "; forme: deux croix tourn\xE9" "es (une sur l'autre)",  // 191
    "; forme: en forme de T",  // 192
    "; forme: triang. avec pointe en haut, sur un cer.",  // 193
    "; forme: croix tourn\xE9" "e sur un cercle",  // 194
    "; forme: rhombe sur un cercle",  // 195
    "; forme: cerc. sur un triang. avec pointe en haut",  // 196
    "Other Info",  // 197
    "Vertical Soundings",  // 198
};

// All six colour blocks hold the same feminine forms, which agree with "luz", "boya" and "baliza":
// white is "blanca" in rows 16, 29, 42, 55, 68 and 81. A text therefore cannot be turned back into
// its row, and other words repeat too: rows 122 and 127 are both "de bocina", rows 154 and 162
// both "(forma: de espeque)". Code has to carry the row number, not the word. "casta\xF1" "a" is
// split because a is a hex digit; "r\xE1pida" in row 97 is not, because p ends the escape. No row
// here is "-".
const char* const xp_SpanishTable[XP_WORDS] = {
    ".",  // 1
    "Descripci\xF3n abreviada:",  // 2
    "luz",  // 3
    "periodo de",  // 4
    "segundos",  // 5
    "alcance de",  // 6
    "millas",  // 7
    "luz fija",  // 8
    "tipo de se\xF1" "al de niebla",  // 9
    "marca de d\xED" "a",  // 10
    "marca de tope",  // 11
    "habiente",  // 12
    "con",  // 13
    "y",  // 14
    "una",  // 15
    "blanca",  // 16
    "negra",  // 17
    "roja",  // 18
    "verde",  // 19
    "azul",  // 20
    "amarilla",  // 21
    "gris",  // 22
    "casta\xF1" "a",  // 23
    "\xE1mbar",  // 24
    "violeta",  // 25
    "naranja",  // 26
    "magenta",  // 27
    "rosa",  // 28
    "blanca",  // 29
    "negra",  // 30
    "roja",  // 31
    "verde",  // 32
    "azul",  // 33
    "amarilla",  // 34
    "gris",  // 35
    "casta\xF1" "a",  // 36
    "\xE1mbar",  // 37
    "violeta",  // 38
    "naranja",  // 39
    "magenta",  // 40
    "rosa",  // 41
    "blanca",  // 42
    "negra",  // 43
    "roja",  // 44
    "verde",  // 45
    "azul",  // 46
    "amarilla",  // 47
    "gris",  // 48
    "casta\xF1" "a",  // 49
    "\xE1mbar",  // 50
    "violeta",  // 51
    "naranja",  // 52
    "magenta",  // 53
    "rosa",  // 54
    "blanca",  // 55
    "negra",  // 56
    "roja",  // 57
    "verde",  // 58
    "azul",  // 59
    "amarilla",  // 60
    "gris",  // 61
    "casta\xF1" "a",  // 62
    "\xE1mbar",  // 63
    "violeta",  // 64
    "naranja",  // 65
    "magenta",  // 66
    "rosa",  // 67
    "blanca",  // 68
    "negra",  // 69
    "roja",  // 70
    "verde",  // 71
    "azul",  // 72
    "amarilla",  // 73
    "gris",  // 74
    "casta\xF1" "a",  // 75
    "\xE1mbar",  // 76
    "violeta",  // 77
    "naranja",  // 78
    "magenta",  // 79
    "rosa",  // 80
    "blanca",  // 81
    "negra",  // 82
    "roja",  // 83
    "verde",  // 84
    "azul",  // 85
    "amarilla",  // 86
    "gris",  // 87
    "casta\xF1" "a",  // 88
    "\xE1mbar",  // 89
    "violeta",  // 90
    "naranja",  // 91
    "magenta",  // 92
    "rosa",  // 93
    "de destellos",  // 94
    "con destellos largos",  // 95
    "centelleante",  // 96
    "centelleante r\xE1pida",  // 97
    "centelleante ultrarr\xE1pida",  // 98
    "isofase",  // 99
    "de ocultaci\xF3n",  // 100
    "con centelleos intermitentes",  // 101
    "centelleante r\xE1pida intermitente",  // 102
    "centelleante ultrarr\xE1pida intermitente",  // 103
    "con se\xF1" "al Morse",  // 104
    "fija/de destellos",  // 105
    "de destellos/con destellos largos",  // 106
    "de ocultaci\xF3n/de destellos",  // 107
    "fija/con destellos largos",  // 108
    "de ocultaci\xF3n alternativa",  // 109
    "con destellos largos alternativa",  // 110
    "de destellos alternativa",  // 111
    "alternativa con grupos",  // 112
    "centelleante y con destellos largos",  // 113
    "centelleante r\xE1pida y con destellos largos",  // 114
    "centelleante ultrarr\xE1pida y con dest. largos",  // 115
    "alternativa",  // 116
    "fija y de destellos alternativa",  // 117
    "explosivo",  // 118
    "de di\xE1" "fono",  // 119
    "de sirena",  // 120
    "de naut\xF3" "fono",  // 121
    "de bocina",  // 122
    "de tif\xF3n",  // 123
    "de campana",  // 124
    "de silbato",  // 125
    "de gong",  // 126
    "de bocina",  // 127
    "boya cardinal",  // 128
    "boya de instalaci\xF3n",  // 129
    "boya de precauci\xF3n",  // 130
    "boya lateral",  // 131
    "boya de aguas navegables",  // 132
    "boya especial",  // 133
    "baliza cardinal",  // 134
    "baliza de precauci\xF3n",  // 135
    "baliza lateral",  // 136
    "baliza de aguas navegables",  // 137
    "baliza especial",  // 138
    "norte",  // 139
    "este",  // 140
    "sur",  // 141
    "oeste",  // 142
    "Duque de alba (con sistema de amarre/de atoaje)",  // 143
    "Duque de alba para compens. de agujas magn\xE9ticas",  // 144
    "Amarradero",  // 145
    "Muro de amarre (con sistema de amarre/de atoaje)",  // 146
    "Pilar o poste (con sistema de amarre/de atoaje)",  // 147
    "Cadena/cable (con sistema de amarre/de atoaje)",  // 148
    "Boya de amarre",  // 149
    "(forma: c\xF3nica)",  // 150
    "(forma: cil\xEDndrica)",  // 151
    "(forma: esf\xE9rica)",  // 152
    "(forma: de castillete)",  // 153
    "(forma: de espeque)",  // 154
    "(forma: de barril)",  // 155
    "(superboya)",  // 156
    "(boya de hielo)",  // 157
    "(estaca, pilote, percha o pilar)",  // 158
    "(rama)",  // 159
    "(forma: torre)",  // 160
    "(forma: enrejada)",  // 161
    "(forma: de espeque)",  // 162
    "(forma: mont\xF3n de piedras)",  // 163
    "(flotante)",  // 164
    "; forma: cono con punta hacia arriba",  // 165
    "; forma: cono con punta hacia abajo",  // 166
    "; forma: esfera",  // 167
    "; forma: dos esferas",  // 168
    "; forma: cil\xEDndrica",  // 169
    "; forma: tablilla",  // 170
    "; forma: en X (Cruz de San Andr\xE9s)",  // 171
    "; forma: cruz invertida (Cruz de San Jorge)",  // 172
    "; forma: cubo, punta hacia arriba",  // 173
    "; forma: dos conos, punta contra punta",  // 174
    "; forma: dos conos, base contra base",  // 175
    "; forma: rombo",  // 176
    "; forma: dos conos, puntas hacia arriba",  // 177
    "; forma: dos conos, puntas hacia abajo",  // 178
    "; forma: besom, punta hacia arriba (percha)",  // 179
    "; forma: besom, punta hacia abajo (percha)",  // 180
    "; forma: bandera",  // 181
    "; forma: esfera sobre rombo",  // 182
    "; forma: cuadrado",  // 183
    "; forma: rect\xE1ngulo horizontal",  // 184
    "; forma: rect\xE1ngulo vertical",  // 185
    "; forma: trapecio, hacia arriba",  // 186
    "; forma: trapecio, hacia abajo",  // 187
    "; forma: tri\xE1ngulo, punta hacia arriba",  // 188
    "; forma: tri\xE1ngulo, punta hacia abajo",  // 189
    "; forma: c\xEDrculo",  // 190
    "; dos cruces invertidas (la una sobre la otra)",  // 191
    "; forma: en T",  // 192
    "; tri\xE1ngulo con punta hacia arriba, sobre un c\xEDr.",  // 193
    "; forma: cruz invertida sobre un c\xEDrculo",  // 194
    "; forma: rombo sobre un c\xEDrculo",  // 195
    "; c\xEDrculo sobre un tri\xE1ng. con punta hacia arriba",  // 196
    "Other Info",  // 197
    "Vertical Soundings",  // 198
};

// Rows 12, 14 and 15 are "-", a string of one character and not a null or empty one, so code that
// joins words has to compare for it. Rows 16 to 28 have neuter endings ("weisses"), rows 29 to 41
// the dative ("weissem") that "mit" in row 13 governs, rows 42 to 67 and 81 to 93 "weisse", and
// rows 68 to 80 "weisses" again. The first and fifth block still differ: row 26 is "orange", row
// 78 "oranges". Rows 118 to 127 bring their own dative article and end in "als", so a noun has to
// follow them.
const char* const xp_GermanTable[XP_WORDS] = {
    ".",  // 1
    "Abk\xFCrzung:",  // 2
    "Feuer",  // 3
    "alle",  // 4
    "Sekunden",  // 5
    "sichtbar auf",  // 6
    "Meilen",  // 7
    "Festfeuer",  // 8
    "Nebelsignal",  // 9
    "Seezeichen",  // 10
    "Toppzeichen",  // 11
    "-",  // 12
    "mit",  // 13
    "-",  // 14
    "-",  // 15
    "weisses",  // 16
    "schwarzes",  // 17
    "rotes",  // 18
    "gr\xFCnes",  // 19
    "blaues",  // 20
    "gelbes",  // 21
    "graues",  // 22
    "braunes",  // 23
    "bernsteinfarbiges",  // 24
    "violettes",  // 25
    "orange",  // 26
    "magenta-rotes",  // 27
    "rosafarbenes",  // 28
    "weissem",  // 29
    "schwarzem",  // 30
    "rotem",  // 31
    "gr\xFCnem",  // 32
    "blauem",  // 33
    "gelbem",  // 34
    "grauem",  // 35
    "braunem",  // 36
    "bernsteinfarbigem",  // 37
    "violettem",  // 38
    "orange",  // 39
    "magenta-rotem",  // 40
    "rosafarbenem",  // 41
    "weisse",  // 42
    "schwarze",  // 43
    "rote",  // 44
    "gr\xFCne",  // 45
    "blaue",  // 46
    "gelbe",  // 47
    "graue",  // 48
    "braune",  // 49
    "bernsteinfarbige",  // 50
    "violette",  // 51
    "orange",  // 52
    "magenta-rote",  // 53
    "rosafarbene",  // 54
    "weisse",  // 55
    "schwarze",  // 56
    "rote",  // 57
    "gr\xFCne",  // 58
    "blaue",  // 59
    "gelbe",  // 60
    "graue",  // 61
    "braune",  // 62
    "bernsteinfarbige",  // 63
    "violette",  // 64
    "orange",  // 65
    "magenta-rote",  // 66
    "rosafarbene",  // 67
    "weisses",  // 68
    "schwarzes",  // 69
    "rotes",  // 70
    "gr\xFCnes",  // 71
    "blaues",  // 72
    "gelbes",  // 73
    "graues",  // 74
    "braunes",  // 75
    "bernsteinfarbiges",  // 76
    "violettes",  // 77
    "oranges",  // 78
    "magenta-rotes",  // 79
    "rosafarbenes",  // 80
    "weisse",  // 81
    "schwarze",  // 82
    "rote",  // 83
    "gr\xFCne",  // 84
    "blaue",  // 85
    "gelbe",  // 86
    "graue",  // 87
    "braune",  // 88
    "bernsteinfarbige",  // 89
    "violette",  // 90
    "orange",  // 91
    "magenta-rote",  // 92
    "rosafarbene",  // 93
    "Blitzfeuer",  // 94
    "Blinkfeuer",  // 95
    "Schnelles Funkelfeuer mit dauerndem schnellen F.",  // 96
    "Schnelles Funkelfeuer mit Grupp. von schnellen F.",  // 97
    "Ultra Funkelfeuer mit dauerndem Ultra-Funkeln",  // 98
    "Gleichtaktfeuer",  // 99
    "Unterbrochen Feuer",  // 100
    "Unterbrochenes Funkelfeuer",  // 101
    "Unterbrochenes schnelles Funkelfeuer",  // 102
    "Unterbrochenes Ultra-Funkelfeuer",  // 103
    "Morsefeuer",  // 104
    "Mischfeuer",  // 105
    "blitzendes/Blinkfeuer",  // 106
    "unterbrochenes/Blitzfeuer",  // 107
    "Festblinkfeuer",  // 108
    "unterbrochenes Wechselfeuer",  // 109
    "Blinkwechselfeuer",  // 110
    "Blitzwechselfeuer",  // 111
    "Wechselgruppenfeuer",  // 112
    "Funkelfeuer und Blinkfeuer",  // 113
    "Schnelles Funkelfeuer und Blinkfeuer",  // 114
    "Ultra-Funckelfeuer und Blinkfeuer",  // 115
    "Wechselfeuer",  // 116
    "Fest-u.Wechselfeuer",  // 117
    "einem Knall als",  // 118
    "einer Kolbensirene als",  // 119
    "einer Sirene als",  // 120
    "einem Membransender als",  // 121
    "einem Zungenhorn als",  // 122
    "einem Tyfon als",  // 123
    "einer Glocke als",  // 124
    "einem Heuler als",  // 125
    "einem Gong als",  // 126
    "einem Horn als",  // 127
    "KardinalBoje",  // 128
    "Festmacheboje",  // 129
    "Warnungsboje",  // 130
    "Lateralboje",  // 131
    "Fahrwasserboje",  // 132
    "Sonderbojen",  // 133
    "Kardinalbake",  // 134
    "Warnungsbake",  // 135
    "Lateralbake",  // 136
    "Fahrwasserbake",  // 137
    "Sonderbake",  // 138
    "Nord",  // 139
    "Ost",  // 140
    "S\xFC" "d",  // 141
    "West",  // 142
    "Dalben",  // 143
    "Deviationsdalben",  // 144
    "Poller",  // 145
    "Kaimauer",  // 146
    "Dalben",  // 147
    "Kette/Draht",  // 148
    "Ankerboje",  // 149
    "(Form: konisch)",  // 150
    "(Form: zylindrisch)",  // 151
    "(Rundform)",  // 152
    "(Bakenform)",  // 153
    "(Spierenform)",  // 154
    "(Fassform)",  // 155
    "(Grossform)",  // 156
    "(Eistonne)",  // 157
    "(Pfahl, Stange oder S\xE4ule)",  // 158
    "(Pricke)",  // 159
    "(Turmform)",  // 160
    "(Form: Gitter)",  // 161
    "(Form: Stange)",  // 162
    "(Form: H\xFCgelig)",  // 163
    "(swimmend)",  // 164
    ";Spitzform: Spitze nach oben",  // 165
    ";Spitzform: Spitze nach unten",  // 166
    ";Kugelform",  // 167
    ";mit zweiKugeln",  // 168
    ";Zylinderform",  // 169
    ";Tafelform",  // 170
    ";X-Form: St. Andreas-Kreuz",  // 171
    ";Umgedrehte Kreuzform: St. Georg-Kreuz",  // 172
    ";W\xFCrfelform: Spitze nach oben",  // 173
    ";mit zwei Spitzen: Spitze zu Spitze",  // 174
    ";mit zwei Spitzen: Basis zu Basis",  // 175
    ";Rautenform",  // 176
    ";mit zwei Spitzen: Spitzen nach oben",  // 177
    ";mit zwei Spitzen: Spitzen nach unten",  // 178
    ";Besom-Form: Spitze nach oben",  // 179
    ";Besom-Form: Spitze nach unten",  // 180
    ";Flaggenform",  // 181
    ";Form: Kugel auf Raute",  // 182
    ";Form: quadratisch",  // 183
    ";Form: horizontales Rechteck",  // 184
    ";Form: vertikales Rechteck",  // 185
    ";Form: Trapez nach oben",  // 186
    ";Form: Trapez nach unten",  // 187
    ";Form: Dreieck, spitze nach oben",  // 188
    ";Form: Dreieck, spitze nach unten",  // 189
    ";Kreisform",  // 190
    ";Form: zwei umgedrehte Kreuze, eines \xFC" "ber das an.",  // 191
    ";T-Form",  // 192
    ";Form: Dreieck mit Spitze nach oben auf Kreis",  // 193
    ";Form: Umgedrehtes Kreuz \xFC" "ber Kreis",  // 194
    ";Form: Raute auf Kreis",  // 195
    ";Form: Kreis auf Dreieck mit Spitze nach oben",  // 196
    "Other Info",  // 197
    "Vertical Soundings",  // 198
};

// Only row 12 is "-". The rows are plain ASCII; a word with an accented letter would need a \x
// escape as in the French table, split if a hex digit follows. Rows 16 to 67 hold feminine colours
// and rows 68 to 93 masculine ones: "rossa" in row 18 becomes "rosso" in row 70, while "verde",
// "blu" and "viola" do not change. Rows 165 to 196 open with their own "; ", so the text put
// before them should not end in a separator. Rows 197 and 198 are the same English words in all
// five tables.
const char* const xp_ItalianTable[XP_WORDS] = {
    ".",  // 1
    "Descrizione abbreviata:",  // 2
    "luce",  // 3
    "periodo",  // 4
    "secondi",  // 5
    "portata",  // 6
    "miglia",  // 7
    "luce fissa",  // 8
    "segnale da nebbia",  // 9
    "segnalamento diurno",  // 10
    "Miraglio",  // 11
    "-",  // 12
    "con",  // 13
    "e",  // 14
    "di",  // 15
    "bianca",  // 16
    "nera",  // 17
    "rossa",  // 18
    "verde",  // 19
    "blu",  // 20
    "gialla",  // 21
    "grigia",  // 22
    "marrone",  // 23
    "ambra",  // 24
    "viola",  // 25
    "arancione",  // 26
    "magenta",  // 27
    "rosa",  // 28
    "bianca",  // 29
    "nera",  // 30
    "rossa",  // 31
    "verde",  // 32
    "blu",  // 33
    "gialla",  // 34
    "grigia",  // 35
    "marrone",  // 36
    "ambra",  // 37
    "viola",  // 38
    "arancione",  // 39
    "magenta",  // 40
    "rosa",  // 41
    "bianca",  // 42
    "nera",  // 43
    "rossa",  // 44
    "verde",  // 45
    "blu",  // 46
    "gialla",  // 47
    "grigia",  // 48
    "marrone",  // 49
    "ambra",  // 50
    "viola",  // 51
    "arancione",  // 52
    "magenta",  // 53
    "rosa",  // 54
    "bianca",  // 55
    "nera",  // 56
    "rossa",  // 57
    "verde",  // 58
    "blu",  // 59
    "gialla",  // 60
    "grigia",  // 61
    "marrone",  // 62
    "ambra",  // 63
    "viola",  // 64
    "arancione",  // 65
    "magenta",  // 66
    "rosa",  // 67
    "bianco",  // 68
    "nero",  // 69
    "rosso",  // 70
    "verde",  // 71
    "blu",  // 72
    "giallo",  // 73
    "grigio",  // 74
    "marrone",  // 75
    "ambrata",  // 76
    "viola",  // 77
    "arancione",  // 78
    "magenta",  // 79
    "rosa",  // 80
    "bianco",  // 81
    "nero",  // 82
    "rosso",  // 83
    "verde",  // 84
    "blu",  // 85
    "giallo",  // 86
    "grigio",  // 87
    "marrone",  // 88
    "ambrata",  // 89
    "viola",  // 90
    "arancione",  // 91
    "magenta",  // 92
    "rosa",  // 93
    "lampeggiante",  // 94
    "a lampi lunghi",  // 95
    "scintillante",  // 96
    "scintillante rapida",  // 97
    "scintillante ultrarapida",  // 98
    "isofase",  // 99
    "intermittente",  // 100
    "scintillante intermittente",  // 101
    "scintillante rapida intermittente",  // 102
    "scintillante ultrarapida intermittente",  // 103
    "a segnali Morse",  // 104
    "fissa/lampeggiante",  // 105
    "lampeggiante/a lampi lunghi",  // 106
    "intermittente/lampeggiante",  // 107
    "fissa/a lampi lunghi",  // 108
    "intermittente alternata",  // 109
    "a lampi lunghi alternata",  // 110
    "lampeggiante alternata",  // 111
    "alternata a gruppi",  // 112
    "scintillante e a lampi lunghi",  // 113
    "scintillante rapida e a lampi lunghi",  // 114
    "scintillante ultrarapida e a lampi lunghi",  // 115
    "alternata",  // 116
    "fissa e lampeggiante alternata",  // 117
    "esplosivo",  // 118
    "a diafono",  // 119
    "a sirena",  // 120
    "a nautofono",  // 121
    "a canna",  // 122
    "a sifone",  // 123
    "a campana",  // 124
    "afischio",  // 125
    "a gong",  // 126
    "a corno",  // 127
    "boa cardinale",  // 128
    "boa d'installazione",  // 129
    "boa di precauzione",  // 130
    "boa laterale",  // 131
    "boa di acque sicure",  // 132
    "boa di uso speciale",  // 133
    "meda cardinale",  // 134
    "meda di precauzione",  // 135
    "meda laterale",  // 136
    "meda di acque sicure",  // 137
    "meda ad uso speciale",  // 138
    "nord",  // 139
    "est",  // 140
    "sud",  // 141
    "ovest",  // 142
    "Briccola (attrezzatura d'ormeggio/di tonneggio)",  // 143
    "Briccola di deviazione (d'ormeggio/di tonneggio)",  // 144
    "Colonna d'ormeggio",  // 145
    "Muro d'attracco (attez. d'ormeggio/di tonneggio)",  // 146
    "Pilastrino o pilone (d'ormeggio/di tonneggio)",  // 147
    "Catena/cavo (attrezzat. d'ormeggio/di tonneggio)",  // 148
    "Boa da ormeggio",  // 149
    "(forma conica)",  // 150
    "(forma cilindrica)",  // 151
    "(forma sferica)",  // 152
    "(forma a fuso)",  // 153
    "(forma ad asta)",  // 154
    "(forma a barile)",  // 155
    "(super boa)",  // 156
    "(da ghiaccio)",  // 157
    "(tronco, palo, pertica o pilastro)",  // 158
    "(vimini)",  // 159
    "(con forma a dromo)",  // 160
    "(con forma a traliccio)",  // 161
    "(con forma ad asta)",  // 162
    "(con forma a tumulo)",  // 163
    "(galleggiante)",  // 164
    "; forma: cono con punta verso l'alto",  // 165
    "; forma: cono con punta verso il basso",  // 166
    "; forma: sfera",  // 167
    "; forma: due sfere",  // 168
    "; forma: cilindrica",  // 169
    "; forma: pannello",  // 170
    "; forma: a X (Croce di Sant'Andrea)",  // 171
    "; forma: croce rovesciata (Croce di San Giorgio)",  // 172
    "; forma: cubo, punta verso l'alto",  // 173
    "; forma: dueconi, punta contro punta",  // 174
    "; forma: a due coni, base contro base",  // 175
    "; forma: rombo",  // 176
    "; forma: due coni, punte verso l'alto",  // 177
    "; forma: due coni, punte verso il basso",  // 178
    "; forma: besom, punta verso l'alto",  // 179
    "; forma: besom, punta verso il basso",  // 180
    "; forma: a bandiera",  // 181
    "; forma: sfera su rombo",  // 182
    "; forma: quadrata",  // 183
    "; forma: rettangolo orizzontale",  // 184
    "; forma: rettangolo verticale",  // 185
    "; forma: trapezio, verso l'alto",  // 186
    "; forma: trapezio, verso il basso",  // 187
    "; forma: triangolo, punta verso l'alto",  // 188
    "; forma: triangolo, punta verso il basso",  // 189
    "; forma: cerchio",  // 190
    "; forma: due croci rovesciate (una sull'altra)",  // 191
    "; forma: a T",  // 192
    "; triangolo con punta verso l'alto, su un cerchio",  // 193
    "; forma: croce rovesciata sopra un cerchio",  // 194
    "; forma: rombo su un cerchio",  // 195
    "; cerchio su un triangolo con punta verso l'alto",  // 196
    "Other Info",  // 197
    "Vertical Soundings",  // 198
};
