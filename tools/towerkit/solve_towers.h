// Solving the towers' striking-control tables, each bell in a process of its
// own and side by side on the machine's cores, and saying where the bells
// cannot make the times asked of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/towerkit/tower_definition.h"

namespace clangor::towerkit {

// Where clangor-towerkit-tables keeps its time in the tables folder.
inline constexpr const char* SolveTimeFile = "solve-time.txt";

// The definitions of data/towers/<name>/tower.def, in name order.
std::vector<TowerDefinition> ReadTowerDefinitions(const std::filesystem::path& source);

// Writes each tower's files under `data` ("<common application data>/
// Orvanta/Clangor") and solves its control.cld there, the bells in
// `processes` processes side by side (0: one for each core). `scratch` is a
// folder of the caller's for the bells' own settings and their solved rows
// until each table is put together. Prints each tower's report and the time
// taken; throws when a table cannot be solved.
void SolveTowers(const std::vector<TowerDefinition>& towers, const std::filesystem::path& data,
                 const std::filesystem::path& scratch, int processes = 0);

}  // namespace clangor::towerkit
