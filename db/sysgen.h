// Shared routines of every module: the batches and their runners, the
// activity log, the stamp columns, and the reference lookups (server date,
// accounting periods, module parameters, tax rates, rounding).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "db/context.h"

namespace bs {

// ---- Batches and runners -------------------------------------------------

// Adds the trimmed statement + " ;" to the local (or second) batch; mode
// exactly "NEW" empties the batch first. A blank statement adds nothing.
bool sg_AddSQL(Context& ctx, const std::string& sql, const std::string& mode = "");
bool sg_AddSQL2(Context& ctx, const std::string& sql, const std::string& mode = "");
// Empties the batch.
void sg_ClearBatch(Context& ctx, Batch batch);
// The batch's lines joined by CR LF.
std::string sg_BatchText(const std::vector<std::string>& batch);

// Runs the batch on the branch database in one transaction, emptying it
// first. Never throws; false leaves the
// reason in ctx.LastError, the error list and the log, and the batch text in
// SQLError.TXT.
bool sg_ExecSQL(Context& ctx, Batch batch);
// Runs the texts in order on the branch database in one transaction (a
// change too large for one command, cut into slices); a failure rolls all
// of them back and is reported as by sg_ExecSQL, SQLError.TXT holding the
// slice that failed.
bool sg_ExecSlices(Context& ctx, std::span<const std::string> slices);
// The local batch on the common database / the branch PIN database; the
// batch is not emptied.
bool sg_Exec_COmmonSQL(Context& ctx);
bool sg_LocalVPN_ExecSQL(Context& ctx);

// ---- Activity log --------------------------------------------------------

// The last error text is at most 200 characters: the first 200 of `text`
// (never splitting a character). Every routine sets it through here.
void sg_SetLastError(Context& ctx, std::string_view text);
// The failure of a step: the last error text from `text`, the whole text to
// the log. Returns false, so a step can end with `return Fail(ctx, ...)`.
bool Fail(Context& ctx, const std::string& text);

void sg_WriteLog(Context& ctx, const std::string& message);

// ---- Stamp columns -------------------------------------------------------

// 'server date','local time','BRSVR','computer name')
std::string sg_DTOValues(Context& ctx);
// [DTODate]  = '...',[DTOTime]  = '...',[DTOUser]  = '...',[DTOMacID] = '...'
std::string sg_DTOSet(Context& ctx);

// ---- Dates and times -----------------------------------------------------

// The database server's date (from the branch database), plus `days` when
// greater than 0: "yyyy/mm/dd".
std::string sg_ServerDate(Context& ctx, int days = 0);
// The local clock's "HH:mm:ss".
std::string sg_LocalTime(Context& ctx);
// The local clock's "yyyy/mm/dd".
std::string sg_LocalDate(Context& ctx);
std::string sg_GetServerDate(Context& ctx);
std::string sg_GetServerTime(Context& ctx);
// Seconds since midnight of "HH:mm:ss"; blank gives 0. A text of another
// form sets *ok false (when given) and gives 0.
int sg_TimeToSeconds(const std::string& hhmmss, bool* ok = nullptr);

// ---- Lookups on the branch database --------------------------------------

bool sg_ReadSysBranch(Context& ctx);
// The start of each tick's work, after the branch database is open: today
// (the server date) and the current accounting period with its dates, as
// the period lookup of today leaves the period work values.
void sg_SetTodayAndPeriod(Context& ctx);
int sg_GetPeriod(Context& ctx, const std::string& date);
int sg_GetNextPeriod(Context& ctx, int ap);
int sg_GetPriorPeriod(Context& ctx, int ap, int n);
int sg_PeriodAge(Context& ctx, const std::string& date, int ap);
std::string GetModuleParameter(Context& ctx, const std::string& co, const std::string& branch,
                               const std::string& module, const std::string& number);
double sg_GetTaxRate(Context& ctx, const std::string& code);

// ---- Rounding ------------------------------------------------------------

// Selling-price rounding rule "1".."9"; other rules and prices <= 0 unchanged.
double sg_RoundPrice(const std::string& rule, double price);
// `value` rounded to |digits| decimals, an exact half to the even digit.
double sg_Round(int digits, double value);

void sg_ClearAuditValues(Context& ctx);

// Writes `text` to a file readable by its owner only; false on failure.
bool WritePrivateFile(const std::string& path, const std::string& text);
// Writes `text` to `name` in the work folder (SQLError.TXT, SQL.TXT); when
// that fails (no room, or a link or something else than a file in its
// place) the log says so, since the operator is sent there.
void sg_WriteWorkFile(Context& ctx, const std::string& name, const std::string& text);

}  // namespace bs
