/*
 * Turns a tower definition into its folder under the data folder, at Towers/XII/<name>.
 * WriteTowerFiles writes the text files from a single computed layout. The solve functions load
 * the tower with the simulator's Tower and Bell and fill control.cld. SolveTower does this in one
 * process: an all-zero control.cld first, then the load and solve, then the real table over it.
 * WriteRecordings synthesises an open and a muffled wave for every bell of every sound set.
 */
#include "tools/towerkit/build_tower.h"

#include <memory>
#include <vector>

#include "shell/settings_store.h"
#include "tools/towerkit/bell_layout.h"
#include "tools/towerkit/bell_sound.h"
#include "tools/towerkit/tower_files.h"
#include "tools/towerkit/wave_writer.h"
#include "tower/bell.h"
#include "tower/control_table.h"
#include "tower/tower.h"

namespace clangor::towerkit {

std::filesystem::path TowerFolder(const std::filesystem::path& dataFolder, const std::string& name) {
  return dataFolder / "Towers" / "XII" / name;
}

void WriteTowerFiles(const TowerDefinition& tower, const std::filesystem::path& dataFolder) {
  const TowerLayout layout = LayoutTower(tower);
  const auto folder = TowerFolder(dataFolder, tower.name);
  WriteTextFile(folder / "tower.txt", TowerText(tower, layout));
  WriteTextFile(folder / "control.txt", ControlText(tower, layout));
  for (const SoundSetDefinition& set : tower.soundSets) {
    WriteTextFile(folder / "sounds" / (set.name + ".txt"), SoundSetText(tower, set));
  }
}

namespace {

std::string ControlFile(const TowerDefinition& tower, const std::filesystem::path& dataFolder) {
  return (TowerFolder(dataFolder, tower.name) / "control.cld").string();
}

// The tower as the simulator loads it, with every bell.
struct LoadedTower {
  explicit LoadedTower(const TowerDefinition& definition) : tower(definition.name, settings) {
    for (int b = 0; b < tower.bellCount(); ++b) {
      owned.push_back(std::make_unique<Bell>(b, false));
      owned.back()->load(tower);
      bells.push_back(owned.back().get());
    }
  }
  // Declared before tower, so it is constructed first and tower is handed a live store; swapping
  // these two members would pass tower an unconstructed one.
  SettingsStore settings;
  Tower tower;
  // owned keeps the bells alive for the tower's lifetime, while bells gives the solver the plain
  // pointer list it takes.
  std::vector<std::unique_ptr<Bell>> owned;
  std::vector<Bell*> bells;
};

}  // namespace

void WriteEmptyControlFile(const TowerDefinition& tower, const std::filesystem::path& dataFolder) {
  const int count = static_cast<int>(tower.bells.size());
  // The zeroed table has the full size SolveControlTable fills: 8 bells give 64 blocks of
  // ControlBlock values.
  WriteControlFile(ControlFile(tower, dataFolder), count,
                   std::vector<double>(static_cast<std::size_t>(count) * count * ControlBlock));
}

SolveReport SolveTowerBell(const TowerDefinition& tower, int bell, std::vector<double>& rows) {
  SolveReport report;
  LoadedTower loaded(tower);
  // Zeroed first, so positions the solver does not set stay 0.
  rows.assign(BellRowsSize(static_cast<int>(loaded.bells.size())), 0.0);
  SolveBellRows(loaded.bells, bell, rows.data(), report);
  return report;
}

void WriteSolvedControlFile(const TowerDefinition& tower, const std::filesystem::path& dataFolder,
                            const std::vector<double>& values) {
  WriteControlFile(ControlFile(tower, dataFolder), static_cast<int>(tower.bells.size()), values);
}

SolveReport SolveTower(const TowerDefinition& tower, const std::filesystem::path& dataFolder) {
  WriteEmptyControlFile(tower, dataFolder);
  SolveReport report;
  std::vector<double> values;
  {
    LoadedTower loaded(tower);
    values = SolveControlTable(loaded.bells, report);
  }
  WriteSolvedControlFile(tower, dataFolder, values);
  return report;
}

void WriteRecordings(const TowerDefinition& tower, const std::filesystem::path& dataFolder) {
  for (const SoundSetDefinition& set : tower.soundSets) {
    const auto folder = dataFolder / "Recordings" / set.source;
    for (const BellDefinition& bell : tower.bells) {
      // Every sound set writes two waves per bell into the folder named by its source.
      WriteWaveFile(folder / OpenRecordingName(bell.number), SynthesiseBell(bell, false, set.style));
      WriteWaveFile(folder / MuffledRecordingName(bell.number), SynthesiseBell(bell, true, set.style));
    }
  }
}

}  // namespace clangor::towerkit
