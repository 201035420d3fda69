#pragma once
// Where the simulated mixer's state file lives, and reading and replacing it as a whole.
#include <string>

namespace qxsim {

// %QX7000_SIM_STATE% when set (a full file path), else
// %ProgramData%\Velmora\QX-7000 Simulator\mixer-state.txt.
std::wstring StateFilePath();

// False when the file does not exist or cannot be read; text is then empty.
bool ReadStateFile(std::string& text);

// What every change of the file changes (a replace, a write in place): whether it is there, its
// size and its last-write and change times, read without opening it.
struct StateStamp {
    bool exists = false;
    unsigned long long size = 0, lastWrite = 0, change = 0;  // times in 100 ns units, UTC

    bool operator==(const StateStamp& other) const {
        return exists == other.exists && size == other.size && lastWrite == other.lastWrite && change == other.change;
    }
};

// The stamp of the file at path, and whether it can be trusted to show the next change: false
// when it cannot be read, or when the file changed so lately (kSettleMs) that another change
// could still land within the same tick of the file system's clock and leave the stamp as it is.
bool ReadTrustedStamp(const std::wstring& path, StateStamp& stamp);
constexpr unsigned long kSettleMs = 2000;

// Writes a temporary file beside it and moves it over the old one, so that a reader never
// sees half a file. Creates the folders. False on failure.
bool WriteStateFile(const std::string& text);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

}  // namespace qxsim
