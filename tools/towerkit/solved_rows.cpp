/*
 * Saves one bell's solved rows and its SolveReport to a binary file and loads them back.
 * ReadSolvedRows must read the fields in exactly the order WriteSolvedRows writes them. Each
 * vector is stored as a 64-bit count followed by the raw bytes of its elements, in the machine's
 * own layout and byte order.
 */
#include "tools/towerkit/solved_rows.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <type_traits>

namespace clangor::towerkit {

namespace {

// Shortfall records are written and read as raw bytes, which is valid only for a trivially
// copyable type.
static_assert(std::is_trivially_copyable_v<Shortfall>);

template <typename T>
void Put(std::ofstream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
template <typename T>
void PutAll(std::ofstream& out, const std::vector<T>& values) {
  Put(out, static_cast<std::uint64_t>(values.size()));
  out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(T)));
}

template <typename T>
void Get(std::ifstream& in, T& value) {
  in.read(reinterpret_cast<char*>(&value), sizeof value);
}
template <typename T>
void GetAll(std::ifstream& in, std::vector<T>& values) {
  std::uint64_t size = 0;
  Get(in, size);
  // A size no table comes near is a damaged file, not a reason to ask for
  // memory.
  if (!in || size > (1u << 28)) throw std::runtime_error("damaged solved rows");
  values.resize(size);
  // A short read leaves the stream failed rather than throwing here; the check after the last
  // field catches it.
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(size * sizeof(T)));
}

}  // namespace

void WriteSolvedRows(const std::filesystem::path& path, const std::vector<double>& rows, const SolveReport& report) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  PutAll(out, rows);
  Put(out, report.swingsSolved);
  Put(out, report.worstTimeError);
  Put(out, report.worstArrivalError);
  PutAll(out, report.shortfalls);
  Put(out, report.worstSettingError);
  PutAll(out, report.settingShortfalls);
  // Closing first flushes the buffer, so a failed flush also makes `out` test false.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<double> ReadSolvedRows(const std::filesystem::path& path, SolveReport& report) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<double> rows;
  GetAll(in, rows);
  Get(in, report.swingsSolved);
  Get(in, report.worstTimeError);
  Get(in, report.worstArrivalError);
  GetAll(in, report.shortfalls);
  Get(in, report.worstSettingError);
  GetAll(in, report.settingShortfalls);
  // A failed stream turns every later read into a no-op, so one check after the last field covers
  // them all.
  if (!in) throw std::runtime_error("cut short: " + path.string());
  return rows;
}

}  // namespace clangor::towerkit
