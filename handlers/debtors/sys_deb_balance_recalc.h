// SysDEBBalance_ReCalc: the aged balance rows (DEBBalance) of one customer
// account rebuilt from its ledger (DEBTxan), period by period from a given
// period up to the current one. Credits settle the oldest debits first;
// what is left of each period's debits is that period's aged amount, and
// credits left over show as a negative current amount. Each row also holds
// the ledger balance of its period and the six before it. Amounts are
// rounded to 2 decimals, an exact half to the even hundredth; a row's PDC
// (post-dated cheques) is kept.
//
// All reads and writes use the branch database, the shared company and the
// shared debtor branch. The account's first ledger period and the
// company's periods are read once per recalculation; each row then costs
// two reads of the ledger (its periods' debit and credit totals, and its
// eight balances in one statement). Each
// period's row is written in a transaction of its own; a read error stops
// the recalculation (logged, false) and leaves the rows not yet written as
// they were.
#pragma once

#include <string>

#include "db/context.h"

namespace bs {

// Recomputes the rows of `account` from period `first` up to the current
// period. False, with the reason in the last error text, when no period
// contains today, a read fails or a row cannot be written.
bool debbal_ReCalc(Context& ctx, const std::string& account, int first);

}  // namespace bs
