/*
 * Runs a statement through the connection held in the data module's slot, keeps the whole result,
 * and reads fields of the row at pos_ by name; a missing row or column reads as null, empty or
 * zero.
 */
#include "db/query.h"

namespace bs {

Status Query::Open(std::string_view sql) { return Open(sql, {}); }

Status Query::Open(std::string_view sql, const std::vector<Param>& params) {
  // Closing first means that a refused or failed open leaves an empty result, never the previous
  // one.
  Close();
  if (conn_ == nullptr || *conn_ == nullptr || !(*conn_)->IsOpen()) return Status::Error("Connection is not open");
  Status s = (*conn_)->Query(sql, params, &rows_);
  // Anything the connection put into rows_ before it failed is dropped.
  if (!s.ok()) rows_.clear();
  pos_ = 0;
  return s;
}

void Query::Close() {
  rows_.clear();
  pos_ = 0;
}

const Value* Query::Field(std::string_view field) const {
  if (Eof()) return nullptr;
  const int c = rows_.Find(field);
  if (c < 0) return nullptr;
  return &rows_.rows[pos_][static_cast<size_t>(c)];
}

std::string Query::Str(std::string_view field) const {
  const Value* v = Field(field);
  return v == nullptr ? std::string() : v->AsText();
}

int64_t Query::Int(std::string_view field) const {
  const Value* v = Field(field);
  return v == nullptr ? 0 : v->AsInt();
}

double Query::Dbl(std::string_view field) const {
  const Value* v = Field(field);
  return v == nullptr ? 0 : v->AsFloat();
}

bool Query::IsNull(std::string_view field) const {
  const Value* v = Field(field);
  return v == nullptr || v->IsNull();
}

}  // namespace bs
