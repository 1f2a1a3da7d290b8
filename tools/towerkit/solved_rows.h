// One bell's solved rows and report, handed from the process that solved
// them to the process that writes the tower's table. Written and read by the
// same program, in the machine's own byte order.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/towerkit/control_solver.h"

namespace clangor::towerkit {

void WriteSolvedRows(const std::filesystem::path& path, const std::vector<double>& rows, const SolveReport& report);
// Throws when the file is missing or cut short.
std::vector<double> ReadSolvedRows(const std::filesystem::path& path, SolveReport& report);

}  // namespace clangor::towerkit
