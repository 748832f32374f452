// Golden translations: every statement shape the program sends while the
// scenario files run, with the form the embedded engine runs it in, kept in
// tests/golden/tsql_translations.txt. A shape is a statement with each
// quoted literal written '?', a list of them after IN as one, and blanks
// folded, so one shape stands for all the statements a builder makes.
//
// A scenario fails when it sends a shape the file lacks, or one whose
// translation no longer matches; running the unit tests with
// BS_UPDATE_GOLDEN=1 (one process: ./scenario_tests --gtest_filter='Scenarios*')
// writes the file anew from what the scenarios sent, to be reviewed as a
// diff.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace bs::test {

// The statements of a command text as shapes.
std::vector<std::string> Shapes(std::string_view command_text);

// The translation of a shape, written out: a plain statement as the engine
// runs it, an IF EXISTS with its probe and branches, a block with its body;
// a refused shape as its error.
std::string GoldenTranslation(const std::string& shape);

// Collects the shapes of every command text the program's connections
// receive.
class ShapeRecorder : public StatementRecorder {
 public:
  void Record(std::string_view, std::string_view, const std::vector<Param>&) override {}
  void RecordCommand(std::string_view tag, std::string_view text) override;
  const std::set<std::string>& shapes() const { return shapes_; }

 private:
  std::set<std::string> shapes_;
};

// The golden file: shape -> translation.
class GoldenFile {
 public:
  static GoldenFile& Shared();  // loaded once per process from the tests folder
  // The shapes missing from the file or translated otherwise now, each as
  // the record the file should hold; empty when all match. With
  // BS_UPDATE_GOLDEN=1 the shapes are added to the file instead.
  std::vector<std::string> Check(const std::set<std::string>& shapes);

 private:
  explicit GoldenFile(std::string path);
  void Save() const;
  std::string path_;
  std::map<std::string, std::string> entries_;
  bool update_ = false;
};

}  // namespace bs::test
