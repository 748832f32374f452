/*
 * Maps a document table code to its family's header, line and tender table names by scanning five
 * fixed entries in order; a null name means the family has no such table.
 */
#include "records/doc_families.h"

namespace bs {

const DocFamily* FindDocFamily(std::string_view code) {
  static constexpr DocFamily kFamilies[] = {
      {"DOC", "DOCHeader", "DOCDetails", "DOCPayments"},
      {"ORD", "ORDHeader", "ORDDetails", nullptr},
      {"TMP", "TempHeader", "TempDetails", "TempPayments"},
      {"PRK", nullptr, "POSParkDetails", nullptr},
      {"PLB", nullptr, "POSLBDetail", nullptr},
  };
  for (const DocFamily& f : kFamilies) {
    if (code == f.code) return &f;
  }
  return nullptr;
}

}  // namespace bs
