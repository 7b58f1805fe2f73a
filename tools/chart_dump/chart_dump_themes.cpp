// chart_dump presentation FILE [--theme NAME] [--icons DIR]
//   the chart's presentation as the engine reads it: its themes with their icon tables, and under
//   the theme NAME selects (the first named theme of the chain without one) the theme type, the
//   colour table with the S-52 colour tokens, the definition tables, dash patterns, text
//   definitions, vector options, ENC SVG definitions and mariner settings; with --icons, every
//   icon of the theme's icon table written as DIR/icon<k>.png.
// Exit status 1 when the chart cannot be read or the theme's tables do not decode.

#include <stdio.h>
#include <string.h>

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <string>

#include "chart_dump_presentation.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_presentation.h"

using namespace JubLib;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// rgba() packs the colour as 0xAARRGGBB, so alpha comes first: opaque red prints as #FFFF0000. The
// text takes nine characters and the terminator, which fits the buffer.
std::string argbText(const QColor& c) {
    char buf[16];
    snprintf(buf, sizeof buf, "#%08X", c.rgba());
    return buf;
}

// Writes a leading space and no newline, so that several pens can follow one another on the
// caller's line. A null pen is a normal case and prints as "none".
void printPen(const char* what, const QPenPtr& pen) {
    if (!pen) {
        printf(" %s none", what);
        return;
    }
    printf(" %s %s width %g", what, argbText(pen->color()).c_str(), pen->widthF());
    // Only a custom dash style has its pattern listed; a pen with another style prints just colour
    // and width. Qt measures the pattern's dashes and gaps in pen widths, not in pixels: with
    // width 2, a dash of 3 is 6 long.
    if (pen->style() == Qt::CustomDashLine) {
        printf(" dashes");
        for (qreal d : pen->dashPattern()) printf(" %g", d);
    }
}

// Serves symbols, line styles and patterns alike, since all three come as the same definition
// type. A theme without one of them gets "none" instead of a count.
void printSvg(const char* what, const JubEncSvgDefinitionPtr& d, const JubDictionaryPtr& names) {
    if (!d) {
        printf("%s: none\n", what);
        return;
    }
    printf("%s: %d, palette %u\n", what, d->Count(), (unsigned)d->ColourPalette());
    // Each index does two jobs: it is the key of the symbol record, and it is looked up in the
    // presentation's dictionary for the name to print. The dictionary passed in must therefore
    // belong to the same presentation as the definitions.
    for (unsigned n : d->NameIndices()) {
        const EncSvgSymbolStruct r = d->GetSymbolStruct(n);
        printf("  %s svg %u scale %g pivot %d,%d box %d,%d %dx%d\n", text(names->Lookup((Int32)n)).c_str(),
               r.SvgIndex, r.ScaleFactor, r.PivotX, r.PivotY, r.BoundingBoxX, r.BoundingBoxY,
               r.BoundingBoxWidth, r.BoundingBoxHeight);
    }
}

// A null themeName or iconDir means that the option was not given. Library errors are not handled
// here: a JubException passes through to chartDumpThemes, and the lines printed before it remain
// on the output.
int dump(const QString& path, const QString* themeName, const QString* iconDir) {
    if (!JubFileSourceFile::IsValid(path)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", path.toLocal8Bit().constData());
        return 1;
    }
    // The source is kept in a variable because SelectTheme needs it again below, along with the
    // theme's name.
    const JubFileSourcePtr source = JubFileSourceFile::Create(path);
    const JubFilePtr file = JubFile::Create(source);
    const JubPresentationPtr p = file->GetPresentation();
    printf("themes:\n");
    for (const QString& name : p->ThemeNames())
        printf("  %s icons %s\n", text(name).c_str(), text(p->ThemeIconTableUuid(name).toString()).c_str());
    // The theme has to be chosen before anything below is read, as the colour table, the
    // definitions and the icon table are all fetched afterwards for the current theme. The list of
    // themes above doesn't depend on the choice.
    if (themeName) p->SelectTheme(*themeName, source);
    printf("theme: \"%s\" type %u%s%s\n", text(p->currentTheme()).c_str(), (unsigned)p->themeType(),
           p->isNightTheme() ? " night" : " day", p->themeSetsTextSize() ? " text" : "");

    // Fetched once and passed on: the colour table turns colour indices into pens and brushes, and
    // the dictionary turns name indices into text. Either one taken before SelectTheme could
    // belong to another theme.
    const JubColorTablePtr colours = p->ColorTable();
    const JubDictionaryPtr names = p->Dictionary();
    printf("colours: %d\n", colours ? colours->Count() : 0);
    // Testing the pointer in the loop condition lets a theme without a colour table print a count
    // of 0 and no rows, with no separate branch.
    for (int k = 0; colours && k < colours->Count(); k++)
        printf("  %d %s\n", k, argbText(colours->Color(k)).c_str());
    printf("S-52 colour tokens: %d\n", p->EncColourCount());
    printf("background: %s\n", argbText(p->GetChartBackgroundColor()).c_str());

    printf("point definitions: %d\n", p->GetPointDefinitionCount());
    for (int i = 0; i < p->GetPointDefinitionCount(); i++) {
        const JubPointDefinitionStruct d = p->GetPointDefinition(i);
        printf("  %d: text %d icon %d flags 0x%X%s%s\n", i, d.TextIndex, d.IconIndex, (unsigned)d.Flags,
               d.HasIcon() ? " icon" : "", d.HasSvgIcon() ? " svg-icon" : "");
    }
    printf("line definitions: %d\n", p->GetLineDefinitionCount());
    for (int i = 0; i < p->GetLineDefinitionCount(); i++) {
        printf("  %d:", i);
        // printPen adds to the row already begun with the index, so the newline has to wait until
        // both pens are out.
        printPen("pen", p->GetPen(i, 1.0f));
        printPen("background", p->LineDefinitions()->GetBackgroundPen(i, colours, 1.0f));
        printf("\n");
    }
    printf("area definitions: %d\n", p->GetAreaDefinitionCount());
    for (int i = 0; i < p->GetAreaDefinitionCount(); i++) {
        // A definition may have no brush. It still gets a row, so that the row numbers stay equal
        // to the definition indices.
        const QBrushPtr brush = p->AreaDefinitions()->GetBrush(i, colours);
        printf("  %d: %s\n", i, brush ? argbText(brush->color()).c_str() : "none");
    }
    printf("text definitions: %d\n", p->GetTextDefinitionCount());
    // A theme without vector options leaves this line out altogether, unlike the tables above,
    // which print a count of 0. The mariner settings below are treated the same way.
    if (const JubVectorOptionsPtr o = p->VectorOptions())
        printf(
            "vector options: background %d sounding radius %d query theme \"%s\" sounding text %d default "
            "text %d\n",
            o->BackgroundColorIndex(), o->SoundingRadius(), text(o->QueryThemeName(names)).c_str(),
            o->SoundingTextIndex(), o->DefaultTextIndex());
    printSvg("ENC symbols", p->SvgSymbolDefinitions(), names);
    printSvg("ENC line styles", p->SvgLinesDefinitions(), names);
    printSvg("ENC patterns", p->SvgPatternDefinitions(), names);
    if (const JubEncMarinerSettingsPtr m = p->EncMarinerSettings())
        printf("mariner settings: flags 0x%X safety depth %g shallow %g safety %g deep %g lights %g\n",
               m->Flags(), m->SafetyDepth(), m->ShallowContour(), m->SafetyContour(), m->DeepContour(),
               m->LightsNominalRange());

    // Read from the current theme, so "--theme" also decides which icons are listed and exported.
    const JubIconTablePtr icons = p->CurrentIconTable();
    printf("icons: %d%s\n", icons ? icons->IconCount() : 0,
           icons ? (" table " + text(icons->uuid().toString())).c_str() : "");
    // The same k selects the table record and the image and goes into the file name, so row 3
    // describes icon3.png. Changing the order of one of them would break that match.
    for (int k = 0; icons && k < icons->IconCount(); k++) {
        const TextureInfoStruct t = icons->Icon(k);
        printf("  %d: %d,%d %dx%d delta %g,%g", k, t.OriginX, t.OriginY, t.Width, t.Height, t.DeltaX,
               t.DeltaY);
        // Images are fetched only when a folder was given; a plain listing needs just the texture
        // records.
        if (iconDir) {
            const JubQImagePtr image = p->GetIconImage(k);
            const QString out = QDir(*iconDir).filePath(QStringLiteral("icon%1.png").arg(k));
            // The arrow with the path is printed only after a successful save, so it marks the
            // files really written. An icon without an image, or one that can't be saved, keeps
            // its row without an arrow; the loop goes on and the exit status stays 0.
            if (image && image->convertToFormat(QImage::Format_ARGB32).save(out, "PNG"))
                printf(" -> %s", text(out).c_str());
        }
        printf("\n");
    }
    return 0;
}

}  // namespace

int chartDumpThemes(int argc, char** argv) {
    QString theme, icons;
    // Separate flags tell an option that was given from one that was not, as the string alone
    // can't: an empty theme name on the command line is still passed to SelectTheme.
    bool hasTheme = false, hasIcons = false;
    for (int i = 1; i < argc; i++) {
        // An option needs a word after it. "--theme" as the last argument fails this test, matches
        // nothing else and ends in the usage message. The ++i steps over the value so that it
        // isn't read as an option.
        if (strcmp(argv[i], "--theme") == 0 && i + 1 < argc) {
            theme = QString::fromLocal8Bit(argv[++i]);
            hasTheme = true;
        } else if (strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
            icons = QString::fromLocal8Bit(argv[++i]);
            hasIcons = true;
        } else {
            fprintf(stderr, "usage: chart_dump presentation FILE [--theme NAME] [--icons DIR]\n");
            return 1;
        }
    }
    // mkpath creates missing parent folders too and succeeds when the folder already exists. Doing
    // it here reports an unusable folder before the chart is read.
    if (hasIcons && !QDir().mkpath(icons)) {
        fprintf(stderr, "chart_dump: cannot make %s\n", icons.toLocal8Bit().constData());
        return 1;
    }
    // Fonts and SVG need the application; without a display it runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for as long as it lives, hence the static
    // storage. It gets a made-up command line with only the program name, so Qt never sees this
    // command's own options.
    static int appArgc = 1;
    static char name[] = "chart_dump";
    static char* appArgv[] = {name, nullptr};
    QGuiApplication app(appArgc, appArgv);
    try {
        // The application object above must exist for the whole of dump(), because fonts and
        // images are used there.
        return dump(QString::fromLocal8Bit(argv[0]), hasTheme ? &theme : nullptr,
                    hasIcons ? &icons : nullptr);
    } catch (const JubException& e) {
        printf("%s\n", e.what());
        return 1;
    }
}
