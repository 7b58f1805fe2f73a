// Which settings file a chart path chooses, and the keys the file source relies on.
#include "chartengine/query/jub_settings.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "chart_test_util.h"

using chart_test::qpath;
using JubLib::JubSettings;

namespace {

TEST(JubSettingsLoad, TheChartsOwnIniBeforeTheFoldersJubIni) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;  // name, contents
        const char* path;
        bool found;
        const char* defaultChart;
        const char* theme;
    };
    const char* const own = "[JubLib]\ndefault_chart=own.jub\ndefault_theme=Night\n";
    const char* const folder = "[JubLib]\ndefault_chart=/abs/folder.jub\n";
    const Case cases[] = {
        {"OwnIni", {{"c.jub", ""}, {"c.ini", own}, {"jub.ini", folder}}, "c.jub", true, "own.jub", "Night"},
        {"FolderIni", {{"c.jub", ""}, {"jub.ini", folder}}, "c.jub", true, "/abs/folder.jub", ""},
        {"LastExtensionOnly", {{"c.v2.jub", ""}, {"c.v2.ini", own}}, "c.v2.jub", true, "own.jub", "Night"},
        {"NoIni", {{"c.jub", ""}}, "c.jub", false, "", ""},
        {"KeyAbsent", {{"c.jub", ""}, {"c.ini", "[JubLib]\nother=1\n"}}, "c.jub", true, "test.jub", ""},
        {"OtherGroupIgnored",
         {{"c.jub", ""}, {"c.ini", "[Other]\ndefault_chart=x.jub\n"}},
         "c.jub",
         true,
         "test.jub",
         ""},
        {"Folder", {{"jub.ini", folder}}, ".", true, "/abs/folder.jub", ""},
        {"MissingPath", {{"jub.ini", folder}}, "gone.jub", false, "", ""},
    };
    for (const Case& c : cases) {
        tessix_test::TempDir dir;
        for (const auto& [name, text] : c.files) ASSERT_TRUE(tessix_test::writeFile(dir.file(name), text));
        JubSettings s;
        s.load(qpath(dir.file(c.path)));
        EXPECT_EQ(s.jubIniFound(), c.found) << c.name;
        EXPECT_EQ(s.defaultChart(), c.defaultChart) << c.name;
        EXPECT_EQ(s.defaultTheme(), c.theme) << c.name;
    }
}

TEST(JubSettingsLoad, DisabledLayersAreACommaSeparatedList) {
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\ndisabled_layers=3, 5,x,12\n"));
    JubSettings s;
    s.load(qpath(dir.path()));
    EXPECT_EQ(s.disabledLayers(), (std::vector<int>{3, 5, 0, 12}));
    EXPECT_TRUE(JubSettings().disabledLayers().empty());
}

}  // namespace
