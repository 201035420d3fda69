/*
 * Checks a source tree's includes and CMake links against a table of folders, working on the texts
 * it is handed. ParseTable turns the table into rows; MatchedFolder, RowFor and MayUse then decide
 * for a pair of paths, on top of the segment matching in MatchPrefix. CheckIncludes feeds MayUse
 * with what FindIncludes reads from a source text, and CheckLinks feeds it with the targets and
 * links that ReadCMakeTargets gathered through ParseCMake. No state is kept between calls, but the
 * targets of the whole tree have to be gathered before CheckLinks runs, since it skips a link to a
 * name it does not find among them.
 */
#include "tests/layers/layer_rules.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace layers {
namespace {

// Empty parts are dropped, so "a//b", "/a/b" and "a/b/" all give "a", "b". Without a further
// separator, end becomes the text's size and start one more, which ends the loop.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// "*" within one segment matches any run of characters.
bool SegmentMatches(std::string_view pattern, std::string_view segment) {
    std::size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
    while (s < segment.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (p < pattern.size() && pattern[p] == segment[s]) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The number of path segments the pattern matches from the start, or -1.
int MatchPrefix(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string>& path,
                std::size_t s) {
    // The pattern is used up, while the path may go on: s is the length of the matched prefix, not
    // of the path.
    if (p == pattern.size()) return static_cast<int>(s);
    if (pattern[p] == "**") {
        for (std::size_t skip = s; skip <= path.size(); ++skip) {
            const int matched = MatchPrefix(pattern, p + 1, path, skip);
            if (matched >= 0) return matched;
        }
        return -1;
    }
    if (s == path.size() || !SegmentMatches(pattern[p], path[s])) return -1;
    return MatchPrefix(pattern, p + 1, path, s + 1);
}

std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) joined += '/';
        joined += parts[i];
    }
    return joined;
}

// The "/" right after the folder is what keeps "app" from holding "application/x.cpp". A path
// equal to the folder is not under it; callers that accept that compare it themselves.
bool Under(std::string_view path, std::string_view folder) {
    return !folder.empty() && path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

std::string Dirname(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// The lines of a text, without their line feeds; line N is at N - 1.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Reads line by line and goes on after a malformed line, so one pass collects every error. The ":"
// must stand as a word of its own: "a: b" is an error, while "a :" is a row that may use nothing
// beyond its own folder.
Table ParseTable(std::string_view text) {
    Table table;
    int number = 0;
    for (std::string_view line : LinesOf(text)) {
        ++number;
        // The comment is cut before the words are split, so a line with only a comment has no
        // words and is skipped, yet still counted in number.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words.size() < 2 || words[1] != ":") {
            table.errors.push_back("line " + std::to_string(number) + ": expected FOLDER : [portable] MAY USE...");
            continue;
        }
        Row row;
        row.folder = words[0];
        row.line = number;
        for (std::size_t i = 2; i < words.size(); ++i) {
            // "portable" sets the flag wherever it stands in the list, and "-" only marks an empty
            // list; neither becomes a folder pattern.
            if (words[i] == "portable")
                row.portable = true;
            else if (words[i] != "-")
                row.mayUse.push_back(words[i]);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string MatchedFolder(std::string_view pattern, std::string_view path) {
    const std::vector<std::string> patternParts = Split(pattern, '/');
    const std::vector<std::string> pathParts = Split(path, '/');
    const int matched = MatchPrefix(patternParts, 0, pathParts, 0);
    // 0 means that no segment was matched, as with an empty pattern. It is treated like -1,
    // because callers read "" as "does not hold the path".
    if (matched <= 0) return {};
    return Join(pathParts, static_cast<std::size_t>(matched));
}

bool IsTestOrBench(std::string_view path) {
    for (const std::string& segment : Split(path, '/')) {
        if (segment == "tests" || segment == "bench") return true;
        // The size must exceed 6, the length of "_tests", so something has to stand before the
        // suffix: "images_tests" counts, a bare "_tests" does not.
        if (segment.size() > 6 && segment.compare(segment.size() - 6, 6, "_tests") == 0) return true;
    }
    return false;
}

// The order of the table decides: a narrow row such as app/core has to stand before app, or app
// would take its files. The pointer leads into table.rows and holds only while the table lives and
// its rows are unchanged.
const Row* RowFor(const Table& table, std::string_view path) {
    for (const Row& row : table.rows) {
        const std::string folder = MatchedFolder(row.folder, path);
        if (!folder.empty() && (Under(path, folder) || path == folder)) return &row;
    }
    return nullptr;
}

bool MayUse(const Table& table, std::string_view from, std::string_view to) {
    const Row* row = RowFor(table, from);
    if (!row) return false;
    const std::string own = MatchedFolder(row->folder, from);
    const bool toTest = IsTestOrBench(to);
    // Its own folder and below, but a folder's tests only from a test.
    if (Under(to, own) && (!toTest || IsTestOrBench(own))) return true;
    for (const std::string& entry : row->mayUse) {
        // "*" opens every folder except tests and benches. For a test target the loop goes on,
        // since a later entry such as tests/support may still name it.
        if (entry == "*") {
            if (!toTest) return true;
            continue;
        }
        const std::string folder = MatchedFolder(entry, to);
        if (folder.empty() || !(Under(to, folder) || to == folder)) continue;
        // A test or bench folder is reached only by an entry that names one.
        if (toTest && !IsTestOrBench(entry)) continue;
        return true;
    }
    return false;
}

// Looks at each line alone, with no preprocessor state, so an include within an #if branch is
// listed whichever way the condition goes. Blanks before and after the "#" are accepted, as in "
// #  include".
std::vector<Include> FindIncludes(std::string_view source) {
    std::vector<Include> includes;
    int number = 0;
    for (const std::string_view line : LinesOf(source)) {
        ++number;
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string_view::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string_view::npos) continue;
        const char open = line[at];
        // Anything but a quote or "<" after the word, such as a macro name or the rest of
        // "#include_next", gives no closing character and the line is skipped.
        const char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
        if (!close) continue;
        const std::size_t stop = line.find(close, at + 1);
        if (stop == std::string_view::npos) continue;
        includes.push_back({number, std::string(line.substr(at + 1, stop - at - 1)), open == '<'});
    }
    return includes;
}

// The name is lowered first, so <Windows.h> and <windows.h> are the same. The whole name has to
// equal an entry; a header with a folder before it does not match.
bool IsWindowsHeader(std::string_view header) {
    std::string lower(header);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::string_view kWindowsHeaders[] = {
        "windows.h", "winuser.h",  "wingdi.h",      "winreg.h",       "gdiplus.h",     "objbase.h",
        "ole2.h",    "oleacc.h",   "oleauto.h",     "shellapi.h",     "shlobj.h",      "commdlg.h",
        "commctrl.h", "setupapi.h", "dbt.h",        "ks.h",           "ksmedia.h",     "mmdeviceapi.h",
        "endpointvolume.h", "psapi.h", "winternl.h", "ntddk.h",       "wdm.h",         "tchar.h"};
    return std::find(std::begin(kWindowsHeaders), std::end(kWindowsHeaders), lower) != std::end(kWindowsHeaders);
}

// A small scanner for commands and their arguments: it expands no variables and evaluates no
// conditions, so commands in every branch are returned and "${...}" stays as written.
std::vector<Command> ParseCMake(std::string_view text) {
    std::vector<Command> commands;
    int line = 1;
    std::size_t at = 0;
    // Stops on the line feed without taking it, so that the loop that called it still counts the
    // line.
    auto skipComment = [&] {
        while (at < text.size() && text[at] != '\n') ++at;
    };
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            ++line;
            ++at;
        } else if (c == '#') {
            skipComment();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = at;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            // line is stored here, before the arguments are read, since they may span several
            // lines and move the counter on.
            Command command{std::string(text.substr(at, end - at)), {}, line};
            at = end;
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            // A name without "(" is no command and is dropped. at already stands behind it, so the
            // loop still advances.
            if (at >= text.size() || text[at] != '(') continue;
            ++at;
            int depth = 1;
            std::string word;
            bool quoted = false;
            // Ends the current argument. Empty words are not stored, so a run of blanks or line
            // feeds adds no arguments.
            auto flush = [&] {
                if (!word.empty()) command.args.push_back(word);
                word.clear();
            };
            while (at < text.size() && depth > 0) {
                const char d = text[at];
                if (quoted) {
                    // An escaped character is taken together with its backslash, so \" does not
                    // end the quoted text. Both characters stay in the argument.
                    if (d == '\\' && at + 1 < text.size()) {
                        word += d;
                        word += text[++at];
                    } else if (d == '"') {
                        quoted = false;
                    } else {
                        if (d == '\n') ++line;
                        word += d;
                    }
                } else if (d == '"') {
                    // A quote does not end the word; it only makes blanks, "#" and parentheses
                    // part of it. The quote marks themselves are not stored.
                    quoted = true;
                } else if (d == '#') {
                    flush();
                    skipComment();
                    // Skips the ++at below: at stands on the line feed, which the next round has
                    // to see to count the line.
                    continue;
                } else if (d == '(') {
                    ++depth;
                    word += d;
                } else if (d == ')') {
                    // Inner parentheses remain in the argument; the one that brings depth to 0
                    // closes the command and is left out.
                    if (--depth > 0) word += d;
                } else if (std::isspace(static_cast<unsigned char>(d))) {
                    if (d == '\n') ++line;
                    flush();
                } else {
                    word += d;
                }
                ++at;
            }
            flush();
            commands.push_back(std::move(command));
        } else {
            ++at;
        }
    }
    return commands;
}

// Split has already removed empty parts, so a leading "/" disappears. A path that cancels itself
// out, such as "a/..", also gives "", so callers treat "" as no usable path.
std::string Normalise(std::string_view path) {
    std::vector<std::string> kept;
    for (const std::string& part : Split(path, '/')) {
        if (part == ".") continue;
        if (part == "..") {
            if (kept.empty()) return {};
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return Join(kept, kept.size());
}

// Appends to targets and links, so calls for one CMakeLists.txt after another build up the whole
// tree's lists.
void ReadCMakeTargets(std::string_view text, const std::string& folder, std::vector<Target>& targets,
                      std::vector<Link>& links) {
    const std::string file = folder.empty() ? "CMakeLists.txt" : folder + "/CMakeLists.txt";
    // Gives a source's path from the root. In folder app, "core/frame.cpp" becomes
    // "app/core/frame.cpp". An absolute path, or one with another variable in it, cannot be placed
    // and gives "".
    auto resolve = [&](const std::string& source) -> std::string {
        static constexpr std::string_view kRoot = "${CMAKE_SOURCE_DIR}/";
        static constexpr std::string_view kHere = "${CMAKE_CURRENT_SOURCE_DIR}/";
        if (source.compare(0, kRoot.size(), kRoot) == 0) return Normalise(source.substr(kRoot.size()));
        std::string relative = source;
        if (source.compare(0, kHere.size(), kHere) == 0) relative = source.substr(kHere.size());
        if (relative.find('$') != std::string::npos || relative.find('/') == 0) return {};
        return Normalise(folder.empty() ? relative : folder + "/" + relative);
    };
    // Takes the folder of the first argument that looks like a file, so a target counts for where
    // its code lies: app_core built from core/frame.cpp in app belongs to app/core. The search
    // stops at a keyword that starts another list, lest a library or lock name with a dot be taken
    // for a source.
    auto firstSource = [&](const std::vector<std::string>& args, std::size_t from) -> std::string {
        for (std::size_t i = from; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "SOURCES") continue;
            if (arg == "LIBS" || arg == "LOCK" || arg == "DEPENDS" || arg == "TIMEOUT" || arg == "FIXTURES") break;
            if (arg.find('.') == std::string::npos) continue;  // STATIC, WIN32, ...
            const std::string path = resolve(arg);
            if (!path.empty()) return Dirname(path);
        }
        return folder;
    };
    for (const Command& command : ParseCMake(text)) {
        const std::vector<std::string>& args = command.args;
        // A target whose name comes from a variable is left out, because the name is not known
        // here and no link could be matched to it.
        if (args.empty() || args[0].find('$') != std::string::npos) continue;
        if (command.name == "add_library" || command.name == "add_executable") {
            // An interface or imported library holds no code of a folder (an import library of
            // the maker's contract): it belongs to no layer.
            const bool noCode = args.size() > 1 && (args[1] == "INTERFACE" || args[1] == "IMPORTED");
            if (!noCode) targets.push_back({args[0], firstSource(args, 1)});
        } else if (command.name == "qx_add_native_test" || command.name == "qx_add_windows_test" ||
                   command.name == "qx_add_gtest" || command.name == "masterout_windows_test") {
            targets.push_back({args[0], firstSource(args, 1)});
            bool inLibs = false;
            // These commands define a test and link it in one call, so the links are the arguments
            // between LIBS and the next keyword. "LIBS app_lib TIMEOUT 5" gives one link; the 5 is
            // not taken for a library.
            for (std::size_t i = 1; i < args.size(); ++i) {
                const std::string& arg = args[i];
                if (arg == "LIBS") {
                    inLibs = true;
                } else if (arg == "SOURCES" || arg == "LOCK" || arg == "DEPENDS" || arg == "TIMEOUT" ||
                           arg == "FIXTURES") {
                    inLibs = false;
                } else if (inLibs) {
                    links.push_back({args[0], arg, file, command.line});
                }
            }
        } else if (command.name == "target_link_libraries") {
            for (std::size_t i = 1; i < args.size(); ++i) {
                const std::string& arg = args[i];
                if (arg == "PUBLIC" || arg == "PRIVATE" || arg == "INTERFACE") continue;
                links.push_back({args[0], arg, file, command.line});
            }
        }
    }
}

std::vector<std::string> CheckIncludes(const Table& table, const std::string& file, std::string_view text,
                                       bool (*exists)(const std::string& path)) {
    std::vector<std::string> problems;
    const Row* row = RowFor(table, file);
    const std::string where = file + ":";
    if (!row) {
        problems.push_back(where + "1: no row of the layer table holds this folder");
        return problems;
    }
    for (const Include& include : FindIncludes(text)) {
        const std::string at = where + std::to_string(include.line) + ": ";
        // Angle includes are not looked up in the tree; the only rule for them is that a portable
        // row takes no Windows header.
        if (include.angle) {
            if (row->portable && IsWindowsHeader(include.path))
                problems.push_back(at + "includes <" + include.path + ">, but " + row->folder + " is portable");
            continue;
        }
        // The root is tried before the including file's own folder, so a name present in both
        // places is judged as the one from the root. For a file in the root Dirname gives "", and
        // Normalise drops the slash this leaves in front.
        std::string target = Normalise(include.path);
        if (target.empty() || !exists(target)) {
            const std::string beside = Normalise(Dirname(file) + "/" + include.path);
            if (beside.empty() || !exists(beside)) continue;
            target = beside;
        }
        if (!MayUse(table, file, target)) {
            const Row* targetRow = RowFor(table, target);
            problems.push_back(at + "includes " + target + " (" + (targetRow ? targetRow->folder : "no row") +
                               "), which " + row->folder + " may not use (docs/layers.txt)");
        }
    }
    return problems;
}

std::vector<std::string> CheckLinks(const Table& table, const std::vector<Target>& targets,
                                    const std::vector<Link>& links) {
    std::vector<std::string> problems;
    // The first target of a name wins. The pointer leads into targets, and null marks a name the
    // tree does not define, such as user32.
    auto folderOf = [&](const std::string& name) -> const std::string* {
        for (const Target& target : targets)
            if (target.name == name) return &target.folder;
        return nullptr;
    };
    for (const Link& link : links) {
        const std::string* from = folderOf(link.from);
        const std::string* to = folderOf(link.to);
        if (!from || !to) continue;
        // A target stands for the files of its folder.
        const std::string fromFile = *from + "/CMakeLists.txt";
        const std::string toFile = *to + "/CMakeLists.txt";
        if (MayUse(table, fromFile, toFile)) continue;
        const Row* row = RowFor(table, fromFile);
        problems.push_back(link.file + ":" + std::to_string(link.line) + ": " + link.from + " (" + *from + ") links " +
                           link.to + " (" + *to + "), which " + (row ? row->folder : "no row") +
                           " may not use (docs/layers.txt)");
    }
    return problems;
}

}  // namespace layers
