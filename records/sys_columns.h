// The column lists of the system tables the trigger handlers copy from HQ:
// branches, users and their rights, user groups, sales representatives,
// report definitions, general-ledger accounts and categories, VIP progress
// levels.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& SysBranchColumns();
const ColumnTable& SysUserColumns();
const ColumnTable& SysUserAccessColumns();
const ColumnTable& SysUserCompColumns();
const ColumnTable& SysUserFormsColumns();
const ColumnTable& SysUserMenuColumns();
const ColumnTable& SysUserParamColumns();
const ColumnTable& SysUserGroupColumns();
const ColumnTable& SysGrpAccessColumns();
const ColumnTable& SysGrpParamColumns();
const ColumnTable& SysSalesRepsColumns();
const ColumnTable& SysReportsColumns();
const ColumnTable& GLGAccMasterColumns();
const ColumnTable& GLGAccCategoryColumns();
const ColumnTable& POSVIPProgressColumns();
const ColumnTable& POSVIPProgressSubColumns();

}  // namespace bs
