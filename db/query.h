// A read query bound to one connection of the data module: the statement is
// run at Open, all rows are fetched, and fields are read by name without
// regard to letter case. NULL reads as "" or 0.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace bs {

class Query {
 public:
  // `conn` is the data module's slot for the connection; it must outlive the query.
  explicit Query(std::unique_ptr<Connection>* conn = nullptr) : conn_(conn) {}

  // Re-attaches the query to another connection slot.
  void Attach(std::unique_ptr<Connection>* conn) { conn_ = conn; }

  // Closes, runs `sql` and fetches every row; the cursor is on the first row.
  Status Open(std::string_view sql);
  Status Open(std::string_view sql, const std::vector<Param>& params);
  void Close();

  bool IsEmpty() const { return rows_.empty(); }
  bool Eof() const { return pos_ >= rows_.size(); }
  void First() { pos_ = 0; }
  void Next() { ++pos_; }
  size_t RecordCount() const { return rows_.size(); }

  // Fields of the current row. An unknown field name reads as "" / 0.
  std::string Str(std::string_view field) const;
  int64_t Int(std::string_view field) const;
  double Dbl(std::string_view field) const;
  bool IsNull(std::string_view field) const;
  const Value* Field(std::string_view field) const;

  const RowSet& rows() const { return rows_; }
  size_t pos() const { return pos_; }

 private:
  std::unique_ptr<Connection>* conn_;
  RowSet rows_;
  size_t pos_ = 0;
};

}  // namespace bs
