#pragma once
// Where the simulated mixer's state file lives, and reading and replacing it as a whole.
#include <string>

namespace qxsim {

// %QX7000_SIM_STATE% when set (a full file path), else
// %ProgramData%\Velmora\QX-7000 Simulator\mixer-state.txt.
std::wstring StateFilePath();

// False when the file does not exist or cannot be read; text is then empty.
bool ReadStateFile(std::string& text);

// Writes a temporary file beside it and moves it over the old one, so that a reader never
// sees half a file. Creates the folders. False on failure.
bool WriteStateFile(const std::string& text);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

}  // namespace qxsim
