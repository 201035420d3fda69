#pragma once
// The layer table (docs/layers.txt) and the checks against it: which folder may include which,
// and which CMake target may link which. Portable: it reads texts, the test walks the tree.
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// One row: the folders it covers (a pattern of path segments: "*" within a segment matches any
// characters, a segment "**" any number of segments) and what they may use.
struct Row {
    std::string folder;
    std::vector<std::string> mayUse;  // folder patterns; "*" alone: every folder that is no test or bench
    bool portable = false;            // no Windows header
    int line = 0;
};

struct Table {
    std::vector<Row> rows;
    std::vector<std::string> errors;  // "line N: why"
};

Table ParseTable(std::string_view text);

// The folder pattern's concrete prefix of `path` (segments separated by '/'), or "" when it does
// not hold `path`.
std::string MatchedFolder(std::string_view pattern, std::string_view path);

// Tests, test helpers and benches: a segment "tests", "bench", or ending in "_tests".
bool IsTestOrBench(std::string_view path);

// The first row that holds `path`, or null.
const Row* RowFor(const Table& table, std::string_view path);

// Whether a file (or target) at `from` may use one at `to`: `to` under the folder the row of
// `from` matched, or under a folder of the row's list. A test or bench folder is reached only
// from a test or bench, by naming it (or from its own folder).
bool MayUse(const Table& table, std::string_view from, std::string_view to);

struct Include {
    int line;
    std::string path;
    bool angle;  // <...>
};
std::vector<Include> FindIncludes(std::string_view source);

// Whether an angle include is a Windows header (not allowed in a portable row).
bool IsWindowsHeader(std::string_view header);

// A CMake command as written: its name, its arguments, and the line it starts on.
struct Command {
    std::string name;
    std::vector<std::string> args;
    int line;
};
std::vector<Command> ParseCMake(std::string_view text);

// "a/b/../c" -> "a/c", "./x" -> "x"; "" when it climbs above the root.
std::string Normalise(std::string_view path);

struct Target {
    std::string name;
    std::string folder;  // where its first source lies (else its CMakeLists.txt)
};
struct Link {
    std::string from, to;  // target names
    std::string file;      // the CMakeLists.txt that writes it
    int line;
};
// The targets a CMakeLists.txt in `folder` defines, and the links it writes.
void ReadCMakeTargets(std::string_view text, const std::string& folder, std::vector<Target>& targets,
                      std::vector<Link>& links);

// What breaks the table in one source file at `file` (paths from the tree's root), one message
// "file:line: why" each. A quoted include names a file from the root or beside the including
// file (`exists` says which is there); one that is neither (a generated header, an include
// directory's) is not checked.
std::vector<std::string> CheckIncludes(const Table& table, const std::string& file, std::string_view text,
                                       bool (*exists)(const std::string& path));

// What breaks the table among the links of the tree's targets (links to targets the tree does
// not define, system libraries, are not checked).
std::vector<std::string> CheckLinks(const Table& table, const std::vector<Target>& targets,
                                    const std::vector<Link>& links);

}  // namespace layers
