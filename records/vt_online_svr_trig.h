// The online-store trigger record: one INSERT into OnlineSvrTrig per active
// store application of the platform, read from SysAppSettings.
#pragma once

#include <memory>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: Platform_ (held, default "WC"), Status, CO, Branch, TxTp,
// StockCode, LinkCode, Description1, PriceCode, Account, SubAccount, DocNo,
// Text1..Text3, CreateDate, CreateTime, CreateUser, CreateMacID,
// ProcessDate, ProcessTime, ProcessUser, ProcessMacID, ReturnMsg,
// APIRequest, APIResponse, AppID (integer). Status is always written "0"
// and AppID is replaced by each application's number.
class TOnlineSvrTrig : public RecordBuilder {
 public:
  // `db` is the slot of the connection (the branch) holding SysAppSettings;
  // the builder makes its own query on it and never owns the connection.
  explicit TOnlineSvrTrig(std::unique_ptr<Connection>* db);

  // "0" with one insert + " ;" per active application in ReturnSQL() (empty
  // when there is none), or code + " - " + message: 1/2/3 for a blank
  // CO/Branch/TxTp (the last failing test is reported; the settings are not
  // read then), 9 when SysAppSettings cannot be read.
  std::string GenerateSQL(Context& ctx);

  // Opens the active applications of Platform_ on the builder's query; false
  // sets error code 9 and its message.
  bool ReadSysAppSettings();

  static const ColumnTable& Table();

 private:
  Query query1_;
};

// What a notice of the online store carries besides the trigger's type.
struct OnlineNotice {
  bool stock = true;         // the trigger's stock and link codes
  bool price_code = false;   // the trigger's price code
  bool doc_no = false;       // the trigger's document number
  bool mac_address = false;  // CreateMacID the machine's MAC address, not its computer name
  const char* txtp = nullptr;  // the notice's type; null: the trigger's
};

// Adds to the local batch the online store's notice of the current trigger
// row, stamped with the server's date and time and this program's user, for
// every active store application. False when the notice cannot be built,
// with `failure` + the builder's result in the last error text (logged).
bool AddOnlineSvrTrig(Context& ctx, const std::string& failure, OnlineNotice notice = {});

}  // namespace bs
