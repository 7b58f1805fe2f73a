// chart_dump tides FILE [--station N] --date D [--days n]
// Lists the chart's tide and current stations, then for station N (default 0) from the start of
// the UTC day of D for n days (default 1): high and low waters, heights every 6 minutes, the
// height at D with the change still to come and the direction, the current's predictions with
// their slacks, directions and the peak around D, sun and moon events, and the moon's phases.

#include "chart_dump_tides.h"

#include <stdio.h>
#include <string.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <string>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_tide_station.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"

using namespace JubLib;

namespace {

// Milliseconds, in 64 bits because the largest range allowed, 366 days, is 31,622,400,000 ms and
// would overflow 32 bits. A day holds 240 steps of six minutes.
constexpr Int64 kDay = 86400000, kSixMinutes = 360000;

// Shows whole minutes; seconds are cut off, not rounded. In the format, MM is the month and mm the
// minute.
std::string when(JubDateTime t) {
    return JubDateTime(t).toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

// An invalid height becomes a word, so that its stored number is never printed as if it were a
// real height.
std::string metres(JubHeight h) {
    if (!h.IsValid()) return "invalid";
    char s[32];
    snprintf(s, sizeof s, "%.3f m", h.Meters());
    return s;
}

// Slack is tested first, so a prediction that counts as slack is never called flood or ebb. The
// question mark is left for a prediction that is none of the three.
const char* currentKind(const JubTideCurrentPrediction& p) {
    return p.IsSlack() ? "slack" : p.IsFlood() ? "flood" : p.IsEbb() ? "ebb" : "?";
}

// One function covers both the rise and set events and the phases, since they share a prediction
// type. The tests run in order and the third quarter is what remains, so a new kind of event would
// need its own test above the last line.
const char* skyKind(const JubMoonSunPrediction& p) {
    if (p.IsRise()) return "rise";
    if (p.IsSet()) return "set";
    if (p.IsAlwaysUp()) return "up all day";
    if (p.IsAlwaysDown()) return "down all day";
    if (p.IsNew()) return "new moon";
    if (p.IsFirstQuarter()) return "first quarter";
    if (p.IsFull()) return "full moon";
    return "third quarter";
}

// The sun, moon and moon phase predictors all fit here, because only GetFirstAfter and GetNext are
// needed. GetNext takes no argument, so the predictor itself remembers the position: GetFirstAfter
// has to come first, and two walks over one predictor must not be interleaved.
template <typename P>
void sky(const char* title, P& p, JubDateTime from, JubDateTime to) {
    printf("%s\n", title);
    // Ends at the first invalid prediction or the first one at or after the end, so an event
    // exactly at "to" is left out and falls into the next range.
    for (JubMoonSunPrediction e = p.GetFirstAfter(from); e.IsValid() && e.GetDateTime() < to; e = p.GetNext())
        printf("  %s  %s\n", when(e.GetDateTime()).c_str(), skyKind(e));
}

// The range from..to drives the lists, while "at" is the single moment for the height and current
// summaries. Each section is printed only if the station has the data for it, so a station with
// currents alone goes straight to the current.
void station(JubTideStation& s, JubDateTime at, JubDateTime from, JubDateTime to) {
    if (auto e = s.TideExtremesPredictor()) {
        printf("high and low water\n");
        for (JubTideExtremesPrediction p = e->GetFirstAfter(from); p.IsValid() && p.GetDateTime() < to;
             p = e->GetNext())
            printf("  %s  %-4s  %s\n", when(p.GetDateTime()).c_str(), p.IsHigh() ? "high" : "low",
                   metres(p.GetHeight()).c_str());
    }
    // An empty result means there are no heights to show, and it skips the summary for the given
    // time as well as the table.
    const std::vector<JubHeight> heights = s.GetTidePredictionRange(from, to, JubTimeSpan(kSixMinutes));
    if (!heights.empty()) {
        printf("heights every 6 minutes: %zu\n", heights.size());
        // Ten values of six minutes make one row an hour long. The row starting at i = 10 is
        // labelled from + 10 * 360,000 ms, one hour after the first.
        for (size_t i = 0; i < heights.size(); i += 10) {
            printf("  %s ", when(from + (Int64)i * kSixMinutes).c_str());
            // The second bound handles a short last row: 25 values give rows of 10, 10 and 5.
            for (size_t k = i; k < heights.size() && k < i + 10; k++) printf(" %6.3f", heights[k].Meters());
            printf("\n");
        }
        JubHeight delta(0), high, low;
        // Declared as a date but used as a length of time: its milliseconds are divided by 60,000,
        // so 5,400,000 prints as 90 min. The division drops any part of a minute.
        JubDateTime timeDelta(0);
        const JubHeight now = s.GetTidePredictionValues(at, delta, timeDelta, high, low);
        int direction = 0;
        // Called only for the direction; the height it returns is ignored, because the call above
        // has already given it. Only the sign counts: positive is rising, negative falling and 0
        // turning.
        s.GetTideHeightAndDirection(at, direction);
        printf("height at %s: %s, %s in %lld min, %s (range %s to %s)\n", when(at).c_str(),
               metres(now).c_str(), metres(delta).c_str(), (long long)(timeDelta.msecSinceEpoch() / 60000),
               direction > 0   ? "rising"
               : direction < 0 ? "falling"
                               : "turning",
               metres(low).c_str(), metres(high).c_str());
    }
    if (auto c = s.TideCurrentPredictor()) {
        // The flood and ebb directions are found by asking about two made-up predictions at time 0
        // that differ only in the sign of their second value: positive for flood, negative for
        // ebb.
        printf("current (flood %u, ebb %u)\n",
               c->GetDirection(JubTideCurrentPrediction(JubDateTime(0), 1, 1)),
               c->GetDirection(JubTideCurrentPrediction(JubDateTime(0), -1, 1)));
        for (JubTideCurrentPrediction p = c->GetFirstAfter(from); p.IsValid() && p.GetDateTime() < to;
             p = c->GetNext()) {
            // 0xFFFF means that there is no direction for this prediction, and the column is then
            // left off the row.
            const UInt16 d = c->GetDirection(p);
            printf("  %s  %-5s %5.2f kn", when(p.GetDateTime()).c_str(), currentKind(p), p.GetKnots());
            if (d != 0xFFFF) printf("  %u", d);
            printf("\n");
        }
        float knots = 0, peak = 0;
        UInt16 direction = 0xFFFF;
        // Fills in the speed, the peak and the direction for the given moment and returns the
        // prediction that follows. That one may be invalid, so its time is formatted only after a
        // check and prints as "none" otherwise.
        const JubTideCurrentPrediction next = s.GetCurrentPredictionValues(at, knots, peak, direction);
        printf("current at %s: %.2f kn towards %u, peak %.2f kn, next %s %s\n", when(at).c_str(), knots,
               direction, peak, currentKind(next),
               next.IsValid() ? when(next.GetDateTime()).c_str() : "none");
    }
    // Either predictor may be missing, and each one has its own position, so the two walks can't
    // disturb each other.
    if (auto p = s.SunPredictor()) sky("sun", *p, from, to);
    if (auto p = s.MoonPredictor()) sky("moon", *p, from, to);
}

int usage() {
    fprintf(stderr, "usage: chart_dump tides FILE [--station N] --date YYYY-MM-DDTHH:MM [--days n]\n");
    return 2;
}

}  // namespace

int chartDumpTides(int argc, char** argv) {
    // Guards the read of argv[0] just below; with no arguments there is no file name to take.
    if (argc < 1) return usage();
    const QString path = QString::fromLocal8Bit(argv[0]);
    int index = 0, days = 1;
    QDateTime date;
    for (int i = 1; i < argc; i++) {
        // Every option here takes a value, so the words are read in pairs. After the ++i below,
        // argv[i] is the value and argv[i - 1] the option's name.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (strcmp(argv[i - 1], "--station") == 0)
            index = atoi(value);
        else if (strcmp(argv[i - 1], "--days") == 0)
            days = atoi(value);
        else if (strcmp(argv[i - 1], "--date") == 0)
            date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else
            return usage();
    }
    // A date that was never given is invalid too, which makes "--date" compulsory. Text that atoi
    // can't read gives 0 days and is refused by the same test.
    if (!date.isValid() || days < 1 || days > 366) return usage();
    // The parsed text carries the machine's local time zone. Rebuilding it from its date and clock
    // parts keeps the digits and only relabels them as UTC, so 12:00 stays 12:00 on every machine;
    // a conversion would shift it.
    date = QDateTime(date.date(), date.time(), QTimeZone::utc());
    const JubDateTime at(date.toMSecsSinceEpoch());
    // Rounds down to midnight UTC. The remainder of a negative number is negative in C++, so a day
    // is added and the remainder taken again: for -1 ms it goes from -1 to 86,399,999, and the day
    // starts at -86,400,000. A plain remainder would round times before 1970 up to the following
    // midnight.
    const JubDateTime from(at.msecSinceEpoch() - ((at.msecSinceEpoch() % kDay) + kDay) % kDay);
    const JubDateTime to = from + (Int64)days * kDay;
    try {
        const JubFileSourceFilePtr source = JubFileSourceFile::Create(path);
        // The header holds the offset of the tide tables, which is used twice: for the station
        // reader here and for the moon phases at the end.
        JubFileHeaderStruct header;
        source->GetFileHeader(&header, (int)JubFileHeaderSize);
        const JubTideStationReaderPtr reader = source->GetTideStationReader(header.TidesAndCurrentsOffset);
        // A chart without tide tables is an ordinary answer and not a failure, hence status 0.
        if (!reader) {
            printf("no tide tables\n");
            return 0;
        }
        printf("stations  %d\n", reader->Count());
        for (int i = 0; i < reader->Count(); i++) {
            // This pass reads each station without a time window, just to show its position and
            // which predictors it has.
            const JubTideStationPtr s = reader->ReadTideStation(i);
            printf("%3d  %-8s %-24s %9.4f %10.4f %s%s%s%s%s\n", i, s->id().toUtf8().constData(),
                   s->name().toUtf8().constData(), s->location().lat, s->location().lon,
                   s->TideIntervalPredictor() ? " heights" : "",
                   s->TideExtremesPredictor() ? " high/low" : "", s->TideCurrentPredictor() ? " current" : "",
                   s->SunPredictor() ? " sun" : "", s->MoonPredictor() ? " moon" : "");
        }
        // Checked after the listing, so that a wrong number still leaves the user with the
        // stations to choose from.
        if (index < 0 || index >= reader->Count()) {
            fprintf(stderr, "chart_dump: no station %d\n", index);
            return 1;
        }
        // Read again, now with a time window, for the predictions. The start of the day lies less
        // than one day before "at", and the end no more than "days" days after it, which is what
        // the two spans amount to. If the printed range is widened, these must grow too.
        const JubTideStationPtr s =
            reader->ReadTideStation(index, at, JubTimeSpan(kDay), JubTimeSpan((Int64)days * kDay));
        printf("station %d %s from %s\n", index, s->name().toUtf8().constData(), when(from).c_str());
        station(*s, at, from, to);
        if (auto phases = source->GetMoonPhases(header.TidesAndCurrentsOffset)) {
            // Has its own handler because the phases are an extra: a failure here prints "none"
            // and keeps status 0, while the outer handlers would turn the whole run into an error.
            try {
                // The main phases are about 7.4 days apart, so a single day would mostly show
                // none. With 15 days added on both sides, even a one-day request covers 31 days, a
                // little more than a full lunar month.
                sky("moon phases", *phases, from - 15 * kDay, to + 15 * kDay);
            } catch (const JubException&) {
                printf("moon phases: none\n");
            }
        }
    } catch (const JubException& e) {
        // Goes to stderr, while the predictions go to stdout. Lines printed before the error
        // remain, so a caller must look at the exit status to know that the output is complete.
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    } catch (const JubTideCurrentException& e) {
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}

// chart_dump station FILE N --time T --level L [--scale S] [--rotation R] OUT.png
// Draws station N's glyph at time T for view level L (text and symbol scale S, map turned by R
// radians) as the chart window would, and prints what it drew.
int chartDumpStation(int argc, char** argv) {
    // Hides the file's usage() inside this function, so that the checks below print this command's
    // own text and return 2.
    const auto usage = [] {
        fprintf(stderr,
                "usage: chart_dump station FILE N --time YYYY-MM-DDTHH:MM --level L [--scale S] "
                "[--rotation RAD] OUT.png\n");
        return 2;
    };
    if (argc < 2) return usage();
    char* end = nullptr;
    const long index = strtol(argv[1], &end, 10);
    // The whole word has to be a number: for "12x" the parse stops at the x and the word is
    // refused. The upper limit can only be tested once the chart is open.
    if (!end || *end || index < 0) return usage();
    QDateTime date;
    // The start value lies outside the accepted range, so leaving out "--level" fails the check
    // after the loop. The missing date and output name are caught in the same place.
    long level = -1;
    double scale = 1, rotation = 0;
    const char* out = nullptr;
    for (int i = 2; i < argc; i++) {
        // An option at the end without its value matches none of the first four branches, and its
        // leading dash keeps it from being taken as the output file, so it ends in the usage
        // message. A second plain word does too.
        const bool hasValue = i + 1 < argc;
        if (!strcmp(argv[i], "--time") && hasValue)
            date = QDateTime::fromString(QString::fromLatin1(argv[++i]), Qt::ISODate);
        else if (!strcmp(argv[i], "--level") && hasValue)
            level = strtol(argv[++i], &end, 10);
        else if (!strcmp(argv[i], "--scale") && hasValue)
            scale = strtod(argv[++i], &end);
        else if (!strcmp(argv[i], "--rotation") && hasValue)
            rotation = strtod(argv[++i], &end);
        else if (!out && argv[i][0] != '-')
            out = argv[i];
        else
            return usage();
    }
    // The scale test is written as a negated range so that NaN is refused as well, since every
    // comparison with NaN is false. Allowed values are above 0.1 and up to 8.
    if (!date.isValid() || level < 0 || level > 30 || !out || !(scale > 0.1 && scale <= 8)) return usage();
    date = QDateTime(date.date(), date.time(), QTimeZone::utc());
    // Has to happen before the application object is made, because Qt chooses its platform plugin
    // in that constructor. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt holds on to these for the life of the application, so they must not be locals that go
    // away sooner.
    static int appArgc = 1;
    static char name[] = "chart_dump";
    static char* appArgv[] = {name, nullptr};
    QGuiApplication app(appArgc, appArgv);
    try {
        const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromLocal8Bit(argv[0])));
        if (index >= file->GetTideStationCount()) {
            fprintf(stderr, "chart_dump: no station %ld (the chart has %d)\n", index, file->GetTideStationCount());
            return 1;
        }
        const JubTideStationPtr station = file->GetTideStation((int)index);
        // The predictors decide the feature type: current with heights gives the combined type,
        // current alone the current type, and all else the tide type. A station with a current and
        // a high and low water predictor, for example, is drawn as the combined type.
        const bool current = station && station->TideCurrentPredictor();
        const bool heights = station && (station->TideIntervalPredictor() || station->TideExtremesPredictor());
        // Filled by hand with just the type, the station number and the chart, in place of an item
        // coming from a drawn tile.
        JubRenderItem item;
        item.m_featureType = current ? (heights ? JubFeatureTypes_TideCurrentStation : JubFeatureTypes_CurrentStation)
                                     : JubFeatureTypes_TideStation;
        item.m_tideStationId = (Int32)index;
        item.m_jubFile = file;
        // One scale drives both text and symbols, so the glyph keeps its proportions. The time set
        // here is the moment the glyph is drawn for.
        QSharedPointer<JubViewOptions> view(new JubViewOptions);
        view->setTextScaleFactor((float)scale);
        view->setSymbolScaleFactor((float)scale);
        view->setGpsTime(date.toMSecsSinceEpoch());
        view->setSpeedUnitsKnots();
        const JubRenderAssetsPtr assets(new JubRenderAssets(file->GetPresentation()));
        // The assets and the render call get the same view options; handing them different ones
        // would mix two scales or times in one glyph. They must be set before the drawing starts.
        assets->SetViewOptions(view);
        const JubQImagePtr image = JubRenderItem::RenderTideCurrentStation(assets, item, view, rotation, (int)level);
        // A glyph that was not produced and a file that could not be saved share one message and
        // status 1.
        if (!image || !image->save(QString::fromLocal8Bit(out), "PNG")) {
            fprintf(stderr, "chart_dump: cannot write %s\n", out);
            return 1;
        }
        // These words are worked out here from the level alone and not reported by the renderer:
        // up to 12 is "default", 13 to 15 "small" and 16 or more "large". If the renderer's limits
        // change, this line has to follow.
        const bool detailed = level > 12;
        printf("%s: %s station %ld (%s) at %s, level %ld: %s %s glyph, %d x %d pixels\n", out,
               current ? "current" : "tide", index, station ? station->name().toUtf8().constData() : "",
               date.toString(Qt::ISODate).toUtf8().constData(), level,
               !detailed ? "default" : (level < 16 ? "small" : "large"), current ? "arrow" : "gauge", image->width(),
               image->height());
    } catch (const JubException& e) {
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    } catch (const JubTideCurrentException& e) {
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
