// The column lists of the stock documents the trigger handlers copy from HQ:
// transfer documents with their lines, sizes, serial numbers and bins,
// the serial master and transfer requests, each in insert order with its
// kinds; the PIN master of the PIN databases.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& STKDocHdrColumns();
const ColumnTable& STKDocDetColumns();
const ColumnTable& STKDocSizesColumns();
const ColumnTable& STKDocSerialsColumns();
const ColumnTable& STKDocBinsColumns();
const ColumnTable& STKSerialMstColumns();
const ColumnTable& STKIBTReqHdrColumns();
const ColumnTable& STKIBTReqDetlColumns();

// The PIN database's virtual-card PINs.
const ColumnTable& PinMasterColumns();

}  // namespace bs
