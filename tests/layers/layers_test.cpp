/*
 * Tests the layer rules twice over: first on small tables and sources written out here, then on
 * the real tree. The sample tests fix how rows are parsed, how patterns match and what a planted
 * include or link is reported as. The tree tests read docs/layers.txt through TreeTable, walk the
 * files with TreeFiles and expect no problem from CheckIncludes and CheckLinks. Because ReadFile
 * gives empty text for a file it cannot open, the tree tests also demand minimum counts, so that
 * an empty walk or table cannot pass.
 */
#include "tests/layers/layer_rules.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace layers;

namespace {

const fs::path kRoot = QX_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Has the plain function signature that CheckIncludes takes as exists; a path from the tree's root
// is joined to kRoot here.
bool InTree(const std::string& path) { return fs::is_regular_file(kRoot / path); }

Table TreeTable() { return ParseTable(ReadFile(kRoot / "docs/layers.txt")); }

// Every file of the tree, from its root; build trees, hidden folders and the library are left out.
std::vector<std::string> TreeFiles() {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // The names are tested at every depth, so any folder whose name starts with "build" is
        // left out, not just one at the root.
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.' || name == "Testing")) {
            // Without this the walk would still go down into the folder; continue alone only skips
            // the entry itself.
            it.disable_recursion_pending();
            continue;
        }
        // generic_string writes "/" on Windows too, which the rules need, since they split paths
        // at "/".
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), kRoot).generic_string());
    }
    return files;
}

// The path must be longer than the extension, so a file named just ".h" is no source.
bool IsSource(const std::string& path) {
    for (const char* ext : {".cpp", ".hpp", ".h", ".c", ".rc"})
        if (path.size() > std::string(ext).size() && path.compare(path.size() - std::string(ext).size(), std::string::npos, ext) == 0)
            return true;
    return false;
}

std::string Lines(const std::vector<std::string>& problems) {
    std::ostringstream out;
    for (const std::string& problem : problems) out << problem << "\n";
    return out.str();
}

// A small table for the rules themselves.
constexpr const char* kSampleTable = R"(
**/tests      : * tests/support
tests/support : *
app/core      : portable pages/core
app           : pages services
pages/core    : portable -
pages         : services
services      : -
)";

}  // namespace

TEST(LayerTable, ParsesEveryRowAndRefusesMalformedOnes) {
    const Table table = ParseTable("a : b c # comment\n# only a comment\n\nd : portable -\ne f\n");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].folder, "a");
    EXPECT_EQ(table.rows[0].mayUse, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(table.rows[0].portable);
    EXPECT_TRUE(table.rows[1].portable);
    EXPECT_TRUE(table.rows[1].mayUse.empty());
    EXPECT_EQ(table.rows[1].line, 4);
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.errors[0].rfind("line 5:", 0), 0u) << table.errors[0];
}

TEST(LayerTable, FolderPatterns) {
    struct Case {
        const char* pattern;
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"app", "app/x.cpp", "app"},
        {"app", "application/x.cpp", ""},
        {"**/tests", "tests/x.cpp", "tests"},
        {"**/tests", "a/b/tests/x.cpp", "a/b/tests"},
        {"**/core", "a/core/tests/x.cpp", "a/core"},
        {"**/*_tests", "res/images_tests/x.cpp", "res/images_tests"},
        {"a/**/core", "a/b/c/core/x.hpp", "a/b/c/core"},
        {"a/core", "b/core/x.hpp", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchedFolder(c.pattern, c.path), c.folder) << c.pattern << " " << c.path;
}

TEST(LayerTable, WhatEachRowMayUse) {
    const Table table = ParseTable(kSampleTable);
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"app/dlg.cpp", "pages/page.hpp", true},
        {"app/dlg.cpp", "app/core/frame.hpp", true},         // a folder's own core
        {"app/core/frame.cpp", "app/dlg.hpp", false},        // a core folder never reaches up
        {"app/core/frame.cpp", "pages/core/layout.hpp", true},
        {"pages/page.cpp", "app/dlg.hpp", false},            // below the root: never the root
        {"pages/page.cpp", "services/registry.hpp", true},
        {"services/registry.cpp", "pages/page.hpp", false},  // no circle
        {"pages/core/rules.cpp", "services/registry.hpp", false},
        {"app/dlg.cpp", "app/tests/helper.hpp", false},      // tests only from tests
        {"app/tests/t.cpp", "app/tests/helper.hpp", true},
        {"app/tests/t.cpp", "app/dlg.hpp", true},
        {"app/tests/t.cpp", "tests/support/run.hpp", true},
        {"pages/tests/t.cpp", "app/tests/helper.hpp", false},  // shared helpers live in tests/support
        {"other/x.cpp", "pages/page.hpp", false},              // no row
    };
    for (const Case& c : cases) EXPECT_EQ(MayUse(table, c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(LayerTable, NamesTheFileAndLineOfAPlantedInclude) {
    const Table table = ParseTable(kSampleTable);
    const char* source = "#include \"pages/page.hpp\"\n\n  #  include \"app/dlg.hpp\"\n#include <windows.h>\n";
    auto everything = [](const std::string&) { return true; };
    const std::vector<std::string> problems = CheckIncludes(table, "pages/page.cpp", source, everything);
    // Only the app include breaks a rule: pages/page.hpp is in the file's own folder, and the
    // pages row is not portable, so <windows.h> may stay.
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].rfind("pages/page.cpp:3: includes app/dlg.hpp", 0), 0u) << problems[0];

    const std::vector<std::string> core = CheckIncludes(table, "pages/core/rules.cpp", source, everything);
    ASSERT_EQ(core.size(), 3u) << Lines(core);
    EXPECT_NE(core[2].find("pages/core/rules.cpp:4: includes <windows.h>"), std::string::npos) << core[2];

    // A name that is neither from the root nor beside the file (an include directory's) is not checked.
    auto nothing = [](const std::string&) { return false; };
    EXPECT_TRUE(CheckIncludes(table, "pages/page.cpp", source, nothing).empty());
}

TEST(LayerTable, NamesTheFileAndLineOfAPlantedLink) {
    const Table table = ParseTable(kSampleTable);
    std::vector<Target> targets;
    std::vector<Link> links;
    ReadCMakeTargets("add_library(pages_lib STATIC page.cpp)\n", "pages", targets, links);
    ReadCMakeTargets("add_library(services_lib STATIC registry.cpp)\n", "services", targets, links);
    ReadCMakeTargets("add_library(app_lib STATIC dlg.cpp) # the root\n"
                     "add_library(app_core STATIC core/frame.cpp)\n"
                     "target_link_libraries(app_lib PUBLIC pages_lib\n  user32 app_core)\n"
                     "qx_add_native_test(app_test SOURCES tests/t.cpp LIBS app_lib TIMEOUT 5)\n",
                     "app", targets, links);
    // pages is read a second time, after app. The order does not matter, since CheckLinks looks
    // names up once everything is gathered.
    ReadCMakeTargets("target_link_libraries(pages_lib\n"
                     "  PRIVATE services_lib\n"
                     "  app_lib)\n",
                     "pages", targets, links);
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[3].folder, "app/core");
    EXPECT_EQ(targets[4].folder, "app/tests");
    const std::vector<std::string> problems = CheckLinks(table, targets, links);
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].rfind("pages/CMakeLists.txt:1: pages_lib (pages) links app_lib (app)", 0), 0u)
        << problems[0];
}

TEST(LayerTable, TheTreesTableReadsWhole) {
    const Table table = TreeTable();
    // A missing layers.txt would parse to no rows and no errors, so the check for errors alone
    // would pass.
    EXPECT_GT(table.rows.size(), 20u);
    EXPECT_TRUE(table.errors.empty()) << Lines(table.errors);
}

// docs/ARCHITECTURE.md shows the table in the block after "### The layer table"; it must be the same.
TEST(LayerTable, TheMapShowsTheTable) {
    const std::string map = ReadFile(kRoot / "docs/ARCHITECTURE.md");
    const std::size_t heading = map.find("### The layer table");
    ASSERT_NE(heading, std::string::npos);
    const std::size_t open = map.find("```\n", heading);
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = map.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    // The 4 is the length of the opening fence with its line feed. Only the text between the
    // fences is parsed, so the two tables are compared row by row, and spacing or comments may
    // differ.
    const Table shown = ParseTable(map.substr(open + 4, close - open - 4));
    const Table table = TreeTable();
    EXPECT_TRUE(shown.errors.empty()) << Lines(shown.errors);
    ASSERT_EQ(shown.rows.size(), table.rows.size());
    // Row::line is not compared, as the numbers count from different starts. The order of the rows
    // is, because the first row that holds a path decides.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        EXPECT_EQ(shown.rows[i].folder, table.rows[i].folder) << i;
        EXPECT_EQ(shown.rows[i].mayUse, table.rows[i].mayUse) << table.rows[i].folder;
        EXPECT_EQ(shown.rows[i].portable, table.rows[i].portable) << table.rows[i].folder;
    }
}

TEST(LayerTable, EveryIncludeKeepsToItsLayer) {
    const Table table = TreeTable();
    std::vector<std::string> problems;
    int checked = 0;
    for (const std::string& file : TreeFiles()) {
        if (!IsSource(file)) continue;
        ++checked;
        for (std::string& problem : CheckIncludes(table, file, ReadFile(kRoot / file), InTree))
            problems.push_back(std::move(problem));
    }
    // Guards against a walk that found little or nothing, which would leave problems empty as
    // well.
    EXPECT_GT(checked, 300);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(LayerTable, EveryLinkKeepsToItsLayer) {
    const Table table = TreeTable();
    std::vector<Target> targets;
    std::vector<Link> links;
    for (const std::string& file : TreeFiles()) {
        if (fs::path(file).filename() != "CMakeLists.txt") continue;
        // For the CMakeLists.txt in the root this is "", which ReadCMakeTargets takes as the root
        // folder.
        const std::string folder = fs::path(file).parent_path().generic_string();
        ReadCMakeTargets(ReadFile(kRoot / file), folder, targets, links);
    }
    EXPECT_GT(targets.size(), 50u);
    EXPECT_GT(links.size(), 50u);
    // Runs after the loop, because a link may name a target whose CMakeLists.txt is read later.
    const std::vector<std::string> problems = CheckLinks(table, targets, links);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}
