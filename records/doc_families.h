// The document families: one layout of header, line and tender columns
// serves several tables, and a document table code chooses them.
#pragma once

#include <string_view>

namespace bs {

struct DocFamily {
  const char* code;     // "DOC", "ORD", "TMP", "PRK", "PLB"
  const char* header;   // the family's tables; null where it has none
  const char* lines;
  const char* tenders;
};

// The family of `code`, compared exactly: a code in other letters matches
// none (null).
const DocFamily* FindDocFamily(std::string_view code);

}  // namespace bs
