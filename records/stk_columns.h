// The column lists of the stock tables that trigger handlers copy from HQ
// without a record builder of their own: each table's columns, in insert
// order, with their kinds and defaults, in one place (the copy plans of
// handlers/ refer to them).
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& STKKitMasterColumns();  // components of a kit item
const ColumnTable& STKMstSizesColumns();   // size rows of a size item
const ColumnTable& STKBalanceColumns();    // on-hand balance per warehouse, zero defaults
const ColumnTable& STKPriceColumns();      // selling prices, one row per item and price code
const ColumnTable& STKDocPreAuthColumns(); // account-returns pre-authorisations
const ColumnTable& STKPrChgHdrColumns();   // price-change documents: the header
const ColumnTable& STKPrChgDetColumns();   // price-change documents: one line per item

// The stock reference tables: categories, departments, pack sizes,
// properties, variants and their promotions, seasons, an item's alternate
// bar codes, suppliers and stock codes, associated items, bills of
// material, brands and units of measure.
const ColumnTable& STKCategory0Columns();
const ColumnTable& STKCategory1Columns();
const ColumnTable& STKCategory2Columns();
const ColumnTable& STKCategory3Columns();
const ColumnTable& STKCategory4Columns();
const ColumnTable& STKDeptColumns();
const ColumnTable& STKSubDeptColumns();
const ColumnTable& STKPackColumns();
const ColumnTable& STKPropertyColumns();
const ColumnTable& StkVariantColumns();
const ColumnTable& STKVarPromHdrColumns();
const ColumnTable& STKVarPromDetColumns();
const ColumnTable& STKSEASONColumns();
const ColumnTable& STKMstAssItemsColumns();
const ColumnTable& STKBOMHdrColumns();
const ColumnTable& STKBOMDetColumns();
const ColumnTable& STKBrandsColumns();
const ColumnTable& STKUOMUnitsColumns();
const ColumnTable& STKUOMConversionColumns();
const ColumnTable& STKUOMContainerColumns();
const ColumnTable& STKUOMPackageColumns();
const ColumnTable& STKAltBarcodesColumns();
const ColumnTable& STKAltSuppliersColumns();
const ColumnTable& STKAltStockCodesColumns();

// The online-store product data of an item, per store application.
const ColumnTable& WooProductAttributesColumns();
const ColumnTable& WooProductAttributeTermsColumns();
const ColumnTable& WooProductDefaultAttributesColumns();
const ColumnTable& WooProductCategoriesColumns();
const ColumnTable& WooProductTagsColumns();
const ColumnTable& WooRelatedProductsColumns();
const ColumnTable& WooUpSellProductsColumns();
const ColumnTable& WooCrossSellProductsColumns();

}  // namespace bs
