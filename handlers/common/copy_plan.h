// The copy engine: the one way trigger handlers copy rows of a table from HQ
// into the branch. A handler declares what it copies as a CopyPlan (a
// constant) and adds what is its own around it.
//
// A plan names the branch table through its column list (records/), the
// key columns that select the rows concerned and where each key value comes
// from (the current trigger row, DefCO/DefBranch, the share settings, the
// store application, a value the handler passes), and how the branch rows
// are written:
//
//   kReplace     delete the key's branch rows (narrowed by delete_also), then
//                write HQ's rows: inserts, or upserts by `match` when given
//   kUpsert      per HQ row: update the branch row with the same `match`
//                values, else insert it
//   kInsertOnly  insert HQ's rows
//   kDeleteOnly  delete the key's branch rows; HQ is not read
//
// HQ is read first ("SELECT * FROM <table> WITH (NOLOCK) WHERE <keys>"); when
// a read fails nothing is touched and the step fails with the plan's read
// error text, and so it does with the plan's no-row text when HQ has no row
// and the plan needs one (unless the plan says HQ without rows empties the
// branch before the failure). A handler that needs HQ's rows for its own work
// too reads them once (ReadCopy, or a read of its own) and has the plan
// write them (AddCopyOf). The statements of a copy travel together: AddCopy puts them
// in the local batch after the handler's own statements (one transaction
// with them), RunCopy runs them at once in one transaction of their own,
// cut into several executions when the plan asks for slices.
//
// Values are written by the column's kind (db/sql_literal.h). Rows are
// copied as HQ holds them: every column the HQ row has, key columns
// included, takes the HQ row's value (NULL is 0, false or the empty text),
// so a key given in other letters than HQ's is written in HQ's. Fixed
// columns take the plan's value; with Stamp::kOwn the four stamp columns
// take the server's stamp; a key column HQ's row lacks takes the key's
// value; any other column, when the plan reads no HQ row, the column
// list's default. A plan that
// could not say what it means (no keys to delete by, an upsert without
// columns to update, a column the list lacks) is refused before anything is
// read.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/context.h"
#include "records/record_builder.h"

namespace bs {

// Where a key's value comes from.
struct KeyValue {
  enum class From { kDefCO, kDefBranch, kTrigger, kShare, kAppID, kArg, kServerUser, kComputerName };
  From from;
  std::string TriggerRow::*trigger = nullptr;  // kTrigger
  std::string ShareSettings::*share = nullptr;  // kShare
  size_t arg = 0;                               // kArg: index of the handler's value
};

inline constexpr KeyValue kKeyDefCO{KeyValue::From::kDefCO};
inline constexpr KeyValue kKeyDefBranch{KeyValue::From::kDefBranch};
// The service's store application number, as decimal text.
inline constexpr KeyValue kKeyAppID{KeyValue::From::kAppID};
constexpr KeyValue KeyTrigger(std::string TriggerRow::*field) { return {KeyValue::From::kTrigger, field}; }
constexpr KeyValue KeyShare(std::string ShareSettings::*field) { return {KeyValue::From::kShare, nullptr, field}; }
constexpr KeyValue KeyArg(size_t index) { return {KeyValue::From::kArg, nullptr, nullptr, index}; }
// This program's user ("BRSVR") and the machine's computer name.
inline constexpr KeyValue kServerUser{KeyValue::From::kServerUser};
inline constexpr KeyValue kComputerName{KeyValue::From::kComputerName};

struct CopyKey {
  const char* column;
  KeyValue value;
};

enum class CopyMode { kReplace, kUpsert, kInsertOnly, kDeleteOnly };

// A column the plan writes with one value, whatever HQ holds: `value`, or
// when that is null the value `source` names (a trigger field, this
// program's user ...).
struct FixedColumn {
  const char* column;
  const char* value;
  KeyValue source = kKeyDefCO;
};

enum class Stamp {
  kAsRead,  // stamp columns are copied like any other column
  kOwn,     // DTODate, DTOTime, DTOUser, DTOMacID: server date, local time, "BRSVR", computer name
};

// The texts of a plan may name the trigger's fields {CO}, {TxTp},
// {StockCode}, {LinkCode}, {PriceCode}, {Account}, {DocNo} and {Text1}, the
// served company {DefCO}, the table read {table}, and (read errors) the
// database's message {}. Text columns with a width in the column list are
// cut to it.
struct CopyPlan {
  const ColumnTable& (*columns)();   // the branch table and its insert columns, in order
  std::span<const CopyKey> keys = {};  // the conditions of the delete and of the HQ read
  CopyMode mode = CopyMode::kReplace;
  const char* read_error = "SQL Error Reading object \"{table}\". Details: {}";
  // HQ has no row: the step fails with this text and touches nothing (null:
  // nothing to copy is no failure).
  const char* not_found = nullptr;
  // With not_found, RunCopy: the branch rows are still deleted, as HQ has
  // none (the branch mirrors HQ's removal), before the step fails with the
  // text. Never for a copy of several plans whose others HQ still has rows
  // for: a failure must not leave half of a copy.
  bool no_rows_empties = false;
  const char* hq_table = nullptr;    // the table read at HQ; null: the branch table
  bool read_hq = true;               // false: one row of the column list's defaults
  bool nolock = true;                // read WITH (NOLOCK)
  const char* order_by = nullptr;    // e.g. "[Category0]"
  const char* delete_also = nullptr;  // more of the delete's condition, e.g. "[Quantity] <> 0"
  std::span<const char* const> match = {};   // upserts: the columns that find the branch row
  std::span<const char* const> update = {};  // upserts: the columns the update assigns
  std::span<const FixedColumn> fixed = {};     // columns written with the plan's value
  Stamp stamp = Stamp::kAsRead;
  size_t slice = 0;  // RunCopy: inserts per execution (0: all in one)
};

// DTODate, DTOTime, DTOUser or DTOMacID, in any letter case: the columns
// Stamp::kOwn writes with the server's stamp.
bool IsStampColumn(std::string_view column);

// The columns of `names` that `table` lists, in the order of `names`: an
// update list for a plan, from the columns a handler's own update assigns.
std::vector<const char*> ListedColumns(const ColumnTable& table, std::span<const char* const> names);

// " WHERE [c1] = 'v1' AND [c2] = 'v2'" for the keys, with values taken as
// the plan describes (`args` are the handler's values for KeyArg).
std::string KeyWhere(const Context& ctx, std::span<const CopyKey> keys, std::span<const std::string> args = {});

// Reads HQ for every plan first, then appends all their statements (plan by
// plan) to `out`. False, with the reason in the last error text (logged)
// and nothing appended, when a read fails or a value cannot be written.
bool BuildCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::vector<std::string>* out,
               std::span<const std::string> args = {});
// Reads HQ's rows for `plan` into `rows`: false, with the plan's read error
// or no-row text in the last error text (logged), when the read fails or
// finds no row the plan needs.
bool ReadCopy(Context& ctx, const CopyPlan& plan, RowSet* rows, std::span<const std::string> args = {});
// Appends the plan's statements for HQ rows already read to the local
// batch. False (logged, nothing appended) when a value cannot be written.
bool AddCopyOf(Context& ctx, const CopyPlan& plan, const RowSet& rows, std::span<const std::string> args = {});
// BuildCopy into the local batch, after what the handler has put there.
bool AddCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::span<const std::string> args = {});
// BuildCopy, then runs the statements on the branch database in one
// transaction (several executions when a plan has slices). False when a
// read or the execution failed; a failed execution leaves the branch as it
// was and its reason as sg_ExecSQL reports it.
bool RunCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::span<const std::string> args = {});

// RunCopy for plans whose HQ rows the handler has read already (ReadCopy):
// their statements, slices included, in one transaction.
struct CopyOf {
  const CopyPlan* plan;
  const RowSet* rows;
};
bool RunCopyOf(Context& ctx, std::initializer_list<CopyOf> copies, std::span<const std::string> args = {});

// Empties the local batch back to where it stood when the guard was made,
// unless Keep() was called: a step that fails on any path leaves no half
// change behind for the next statement to carry.
class BatchGuard {
 public:
  explicit BatchGuard(std::vector<std::string>& batch) : batch_(batch), mark_(batch.size()) {}
  ~BatchGuard() {
    if (!kept_ && batch_.size() > mark_) batch_.resize(mark_);
  }
  BatchGuard(const BatchGuard&) = delete;
  BatchGuard& operator=(const BatchGuard&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::vector<std::string>& batch_;
  size_t mark_;
  bool kept_ = false;
};

}  // namespace bs
