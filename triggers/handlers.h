// Every trigger handler the rule table calls. A handler takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with
// the reason in ctx.LastError. Handlers of areas this version does not yet
// replicate are placeholders that fail with "[<TxTp>] - handler not
// available in this version", so such rows are never marked done.
#pragma once

#include "db/context.h"

namespace bs {

using Handler = bool (*)(Context&);

// The placeholders' shared body.
bool HandlerNotAvailable(Context& ctx);

#define BS_HANDLERS(X)                                                                                           \
  X(sud_UploadDoc) X(poscsh_Process) X(posvc_Process) X(poscq_Process) X(stkacu_Process)                         \
  X(stklcu_Process) X(stksp_Process) X(stkab_Process) X(stkas_Process) X(stkast_Process) X(stkass_Process)      \
  X(stkbom_Process) X(stksiz_Process) X(stkc0_Process) X(stkc1_Process) X(stkc2_Process) X(stkc3_Process)       \
  X(stkc4_Process) X(stkdep_Process) X(stksd_Process) X(stkps_Process) X(stkpr_Process) X(stkvr_Process)        \
  X(stkvx_Process) X(stksn_Process) X(stkibi_Process) X(stkibc_Process) X(stkibb_Process) X(stkiba_Process)     \
  X(stkiri_Process) X(stkxa_Process) X(stkcx_Process) X(stkxb_Process) X(stkxc_Process) X(stksra_Process)       \
  X(stkbrd_Process) X(stkuom_Process) X(stkumc_Process) X(stkpct_Process) X(stkpkg_Process) X(debms_Process)    \
  X(debact_Process) X(debpa_Process) X(debpr_Process) X(debgrp_Process) X(debct1_Process) X(debct2_Process)     \
  X(debrgn_Process) X(debare_Process) X(debrot_Process) X(debdl_Process) X(debj_Process) X(spm_Process)         \
  X(spr_Process) X(debr_Process) X(debcrm_Process) X(debbud_Process) X(debmin_Process) X(debmcr_Process)        \
  X(purord_Process) X(purcmp_Process) X(purocf_Process) X(purdl_Process) X(crdms_Process) X(crdhby_Process)     \
  X(crdbuy_Process) X(crdat_Process) X(crdbr_Process) X(crdac_Process) X(crdca_Process) X(crdgrp_Process)       \
  X(crdct_Process) X(crdrb_Process) X(crdxa_Process) X(crdsr_Process) X(crdrs_Process) X(crdbud_Process)        \
  X(gsmvpl_Process) X(glgmst_Process) X(glgcat_Process) X(debdsp_Process) X(debdsr_Process) X(sysbr_Process)    \
  X(sysusr_Process) X(sysusg_Process) X(sysrep_Process) X(sysudr_Process)

#define BS_DECLARE_HANDLER(name) bool name(Context& ctx);
BS_HANDLERS(BS_DECLARE_HANDLER)
#undef BS_DECLARE_HANDLER

// The stock master sync.
bool stkms_Process(Context& ctx);

// The goods-received copier of the GRV step: true when the voucher was
// copied; the text for the row is left in ctx.GRVMessage.
bool grv_CopyVoucher(Context& ctx, const std::string& co, const std::string& branch, const std::string& txtp,
                     const std::string& docno);

}  // namespace bs
