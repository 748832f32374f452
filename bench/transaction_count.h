// Counts the write transactions the branch server commits, per database
// file, from the statements it hands to SQLite (BEGIN ... COMMIT with a
// write in it, or a write outside one), and passes every statement on to
// another recorder (the statement log or the statement counter).
#pragma once

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace bs::bench {

class TransactionCounter final : public StatementRecorder {
 public:
  explicit TransactionCounter(StatementRecorder* next) : next_(next) {}

  void Record(std::string_view tag, std::string_view sql, const std::vector<Param>& params) override {
    if (next_ != nullptr) next_->Record(tag, sql, params);
    if (tag != last_tag_) {
      last_tag_ = std::string(tag);
      last_ = &files_[std::filesystem::path(last_tag_).filename().string()];
    }
    File& f = *last_;
    if (sql == "BEGIN") {
      f.open = true;
      f.wrote = false;
    } else if (sql == "COMMIT") {
      if (f.wrote) ++f.commits;
      f.open = false;
    } else if (sql == "ROLLBACK") {
      f.open = false;
    } else if (IsWrite(sql)) {
      if (f.open) f.wrote = true;
      else ++f.commits;
    }
  }
  void RecordCommand(std::string_view tag, std::string_view text) override {
    if (next_ != nullptr) next_->RecordCommand(tag, text);
  }
  bool WantsValues() const override { return next_ != nullptr && next_->WantsValues(); }

  // Write transactions committed on the file of that name ("branch.db").
  int64_t commits(const std::string& file) const {
    const auto it = files_.find(file);
    return it == files_.end() ? 0 : it->second.commits;
  }

 private:
  struct File {
    bool open = false, wrote = false;
    int64_t commits = 0;
  };
  static bool IsWrite(std::string_view sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    auto starts = [&](std::string_view word) {
      if (sql.size() - i < word.size()) return false;
      for (size_t k = 0; k < word.size(); ++k) {
        if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
      }
      return true;
    };
    return starts("INSERT") || starts("UPDATE") || starts("DELETE");
  }

  StatementRecorder* next_;
  std::map<std::string, File> files_;
  std::string last_tag_;
  File* last_ = nullptr;
};

}  // namespace bs::bench
