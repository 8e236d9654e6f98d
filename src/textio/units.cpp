// Units (placeholder until the unit layer lands).
#include "textio/units.h"

namespace planeframe {

void ConnectUnit(int, std::string_view, std::string_view, std::string_view) {}
bool FetchRecord(int, std::string_view&) { return false; }
void WriteRecord(int, std::string_view) {}
void BeginStatement(int) {}
void EndStatement(int) {}
std::string_view UnitFileName(int) { return "\"Unknown\""; }
void CloseAllUnits() {}

}  // namespace planeframe
