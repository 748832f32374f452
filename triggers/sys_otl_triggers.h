// The offline-till fan-out: one SVRTrig row per offline till of a branch, in
// the branch database, so that tills working without a live connection
// receive a change through their own polling. The values to send are in
// ctx.otl; reset them with otltrig_Reset before setting them.
#pragma once

#include <string>

#include "db/context.h"

namespace bs {

void otltrig_Reset(Context& ctx);
// Checks the values and writes the till triggers. False only when a check
// fails (the text is in ctx.otl.ErrorText and ctx.GRVMessage). A failure to
// read the tills or to write the rows is logged, kept in ctx.otl.ErrorText
// and reported through *write_failed when given.
bool otltrig_Process(Context& ctx, bool* write_failed = nullptr);
bool otltrig_Read_Branches(Context& ctx);
bool otltrig_Read_Offline_Tills(Context& ctx, const std::string& branch, const std::string& till);

}  // namespace bs
