// The FreeTDS connect path (Debian package tdsodbc) run for real against a
// TCP listener on 127.0.0.1 that plays a server which cannot be used: one
// that hangs up, one that never answers, and a port nobody listens on. The
// data module must report each failure the same way: the driver's reason in
// the error, the masked connection string in the error list, and the
// password nowhere.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "db/context.h"
#include "db/data_module.h"
#include "db/odbc_connection.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace bs {
namespace {

using std::chrono::steady_clock;

constexpr char kFreeTdsDriver[] = "FreeTDS";
// ';' and '}' make the driver string brace the value.
constexpr char kPassword[] = "Hq;Pw-7731}x";
constexpr char kDatabase[] = "HQ_Main";
constexpr char kUser[] = "hqsync";

// ---- a loopback server --------------------------------------------------

// A bound TCP socket on 127.0.0.1, port chosen by the system (0 when that
// failed).
int BindLoopback(int* port) {
  *port = 0;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

// The length a TDS packet header announces (bytes 2-3, big-endian, header
// included); 0 until the header is complete.
size_t TdsPacketLength(const std::string& in) {
  if (in.size() < 8) return 0;
  return (static_cast<size_t>(static_cast<uint8_t>(in[2])) << 8) | static_cast<uint8_t>(in[3]);
}

// A listener on 127.0.0.1 served by a thread of its own. It never sends a
// byte. What each connection sent first (one whole TDS packet) is kept.
class LoopbackServer {
 public:
  enum class Behaviour {
    kHangsUp,                  // accepts, then closes at once
    kHangsUpAfterFirstPacket,  // reads one TDS packet, then closes
    kSilent,                   // reads and never answers; holds on until the client leaves or the server ends
  };

  explicit LoopbackServer(Behaviour b) : behaviour_(b) {
    listen_fd_ = BindLoopback(&port_);
    if (listen_fd_ < 0 || listen(listen_fd_, 8) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "loopback listener: " << strerror(errno);
      port_ = 0;
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackServer() {
    if (thread_.joinable()) {
      const char stop = 0;
      while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int fd : {listen_fd_, wake_[0], wake_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }

  int Accepted() const {
    std::lock_guard<std::mutex> lock(mu_);
    return accepted_;
  }

  // Waits until `n` first packets have arrived or `timeout` passed; returns
  // the packets kept so far.
  std::vector<std::string> FirstPackets(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, timeout, [&] { return packets_.size() >= n; });
    return packets_;
  }

 private:
  struct Peer {
    int fd;
    std::string in;
    bool have_packet = false;
  };

  void Serve() {
    std::vector<Peer> peers;
    for (;;) {
      std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}};
      for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents != 0) break;
      for (size_t i = peers.size(); i-- > 0;) {
        if (fds[2 + i].revents == 0) continue;
        Peer& p = peers[i];
        char buf[4096];
        const ssize_t n = recv(p.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        bool hang_up = n <= 0;  // the client left
        if (n > 0 && !p.have_packet) {
          p.in.append(buf, static_cast<size_t>(n));
          const size_t len = TdsPacketLength(p.in);
          if (len >= 8 && p.in.size() >= len) {
            p.have_packet = true;
            {
              std::lock_guard<std::mutex> lock(mu_);
              packets_.push_back(p.in.substr(0, len));
            }
            cv_.notify_all();
            hang_up = behaviour_ == Behaviour::kHangsUpAfterFirstPacket;
          }
        }
        if (hang_up) {
          close(p.fd);
          peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      if ((fds[1].revents & POLLIN) != 0) {
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
          std::lock_guard<std::mutex> lock(mu_);
          ++accepted_;
        }
        if (behaviour_ == Behaviour::kHangsUp) {
          close(fd);
        } else {
          peers.push_back(Peer{fd, {}, false});
        }
      }
    }
    for (const Peer& p : peers) close(p.fd);
  }

  const Behaviour behaviour_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  int accepted_ = 0;
  std::vector<std::string> packets_;
};

// A port of 127.0.0.1 held by a socket that is bound but never listens: a
// connect to it is refused, and no one else can take the port meanwhile.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = BindLoopback(&port_);
    if (fd_ < 0) ADD_FAILURE() << "loopback port: " << strerror(errno);
  }
  ~RefusingPort() {
    if (fd_ >= 0) close(fd_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// ---- PRELOGIN -----------------------------------------------------------

constexpr uint8_t kPreloginPacket = 0x12;
constexpr uint8_t kOptionEncryption = 0x01;
constexpr uint8_t kEncryptOn = 0x01;   // the client requires encryption
constexpr uint8_t kEncryptReq = 0x03;  // (a server's answer) encryption required

// The options of a PRELOGIN packet by token. After the 8-byte header comes
// a table of (token, offset, length) entries, offset and length big-endian
// 16-bit and the offset counted from the first byte after the header, ended
// by the token 0xFF; the values follow the table. Returns false, saying why,
// when the packet is not such a PRELOGIN.
bool ParsePrelogin(const std::string& packet, std::map<uint8_t, std::string>* options, std::string* why) {
  options->clear();
  auto byte = [&](size_t i) { return static_cast<uint8_t>(packet[i]); };
  auto fail = [&](std::string reason) {
    *why = std::move(reason);
    return false;
  };
  if (packet.size() < 8) return fail("shorter than a header");
  if (byte(0) != kPreloginPacket) return fail("packet type " + std::to_string(byte(0)));
  if ((byte(1) & 0x01) == 0) return fail("not the last packet of its message");
  if (TdsPacketLength(packet) != packet.size()) return fail("length field disagrees with the packet");
  const size_t data = 8, size = packet.size() - data;
  for (size_t at = 0;; at += 5) {
    if (at >= size) return fail("option table without its end");
    const uint8_t token = byte(data + at);
    if (token == 0xFF) break;
    if (at + 5 > size) return fail("option entry cut short");
    const size_t offset = (static_cast<size_t>(byte(data + at + 1)) << 8) | byte(data + at + 2);
    const size_t length = (static_cast<size_t>(byte(data + at + 3)) << 8) | byte(data + at + 4);
    if (offset + length > size) return fail("option " + std::to_string(token) + " outside the packet");
    if (!options->emplace(token, packet.substr(data + offset, length)).second) {
      return fail("option " + std::to_string(token) + " twice");
    }
  }
  return true;
}

// ---- a server that logs in ---------------------------------------------------

// A server on 127.0.0.1 that takes one client through PRELOGIN (no
// encryption) and LOGIN7 and answers every SQL batch with a bare DONE; a
// batch naming WAITFOR is answered only after kWaitFor, unless the driver
// cancels it first (an ATTENTION, which a client sends once its statement
// timeout has passed), which is acknowledged with a DONE carrying DONE_ATTN
// instead. Counts the cancels.
class LoggedInServer {
 public:
  LoggedInServer() {
    listen_fd_ = BindLoopback(&port_);
    if (listen_fd_ < 0 || listen(listen_fd_, 1) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "loopback listener: " << strerror(errno);
      port_ = 0;
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoggedInServer() {
    if (thread_.joinable()) {
      const char stop = 0;
      while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int fd : {listen_fd_, wake_[0], wake_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  LoggedInServer(const LoggedInServer&) = delete;
  LoggedInServer& operator=(const LoggedInServer&) = delete;

  int port() const { return port_; }
  int Cancels() const {
    std::lock_guard<std::mutex> lock(mu_);
    return cancels_;
  }

 private:
  static constexpr uint16_t kSpid = 51;
  static constexpr std::chrono::seconds kWaitFor{8};

  // One TDS packet of the server: type 4 (tabular result), last of its
  // message.
  static std::string Packet(const std::string& payload) {
    const size_t length = 8 + payload.size();
    std::string p = {'\x04', '\x01', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF),
                     static_cast<char>(kSpid >> 8), static_cast<char>(kSpid & 0xFF), '\x01', '\x00'};
    return p + payload;
  }
  // DONE with `status`, no command, the row count (TDS 7.2 and later).
  static std::string Done(uint16_t status, uint64_t rows = 0) {
    std::string t = {'\xFD', static_cast<char>(status & 0xFF), static_cast<char>(status >> 8), '\x00', '\x00'};
    for (int i = 0; i < 8; ++i) t.push_back(static_cast<char>((rows >> (8 * i)) & 0xFF));
    return t;
  }
  static std::string PreloginReply() {
    // VERSION, ENCRYPTION (not supported), INSTOPT, MARS; then their values.
    const char table[] = {'\x00', 0, 21, 0, 6, '\x01', 0, 27, 0, 1, '\x02', 0, 28, 0, 1, '\x04', 0, 29, 0, 1, '\xFF'};
    std::string payload(table, sizeof table);
    payload += std::string("\x10\x00\x07\xD0\x00\x00", 6);  // 16.0.2000
    payload += std::string("\x02\x00\x00", 3);              // ENCRYPT_NOT_SUP, no instance, no MARS
    return Packet(payload);
  }
  static std::string LoginReply() {
    const std::string name = "Loopback";
    std::string token = {'\xAD', 0, 0, '\x01', '\x74', '\x00', '\x00', '\x04', static_cast<char>(name.size())};
    for (char c : name) token += std::string{c, '\x00'};
    token += std::string("\x10\x00\x07\xD0", 4);
    const size_t length = token.size() - 3;
    token[1] = static_cast<char>(length & 0xFF);
    token[2] = static_cast<char>(length >> 8);
    return Packet(token + Done(0, kSpid));
  }
  // Whether a batch's UCS-2 text names WAITFOR.
  static bool WaitsFor(const std::string& batch) {
    std::string wide;
    for (char c : std::string("WAITFOR")) wide += std::string{c, '\x00'};
    return batch.find(wide) != std::string::npos;
  }

  void Serve() {
    int client = -1;
    std::string in;
    std::optional<steady_clock::time_point> answer_at;  // a WAITFOR batch's answer
    for (;;) {
      std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {client >= 0 ? client : listen_fd_, POLLIN, 0}};
      int wait_ms = -1;
      if (answer_at) {
        wait_ms = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(*answer_at - steady_clock::now()).count()));
      }
      if (poll(fds.data(), fds.size(), wait_ms) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents != 0) break;
      if (answer_at && steady_clock::now() >= *answer_at) {
        answer_at.reset();
        const std::string done = Packet(Done(0));
        send(client, done.data(), done.size(), MSG_NOSIGNAL);
      }
      if (fds[1].revents == 0) continue;
      if (client < 0) {
        client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        continue;
      }
      char buf[8192];
      const ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(client);
        client = -1;
        in.clear();
        continue;
      }
      in.append(buf, static_cast<size_t>(n));
      for (size_t length; (length = TdsPacketLength(in)) >= 8 && in.size() >= length;) {
        const std::string packet = in.substr(0, length);
        in.erase(0, length);
        std::string reply;
        switch (static_cast<uint8_t>(packet[0])) {
          case kPreloginPacket: reply = PreloginReply(); break;
          case 0x10: reply = LoginReply(); break;   // LOGIN7
          case 0x01:                                 // SQL batch
            if (WaitsFor(packet)) answer_at = steady_clock::now() + kWaitFor;
            else reply = Packet(Done(0));
            break;
          case 0x06: {                               // ATTENTION
            std::lock_guard<std::mutex> lock(mu_);
            ++cancels_;
            answer_at.reset();
            reply = Packet(Done(0x0020));
            break;
          }
          default: break;
        }
        if (!reply.empty()) send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
    }
    if (client >= 0) close(client);
  }

  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  int cancels_ = 0;
};

// ---- the connect attempts -------------------------------------------------

// One of the data module's connections.
struct Target {
  const char* operation;
  Status (TvData::*connect)(Context&);
  DbSettings TvData::*settings;
  std::unique_ptr<Connection> TvData::*slot;
  const char* first_log_line;  // up to the host
};

const Target kHq = {"Connect_HQ_Corvane", &TvData::Connect_HQ_Corvane, &TvData::hq_settings, &TvData::RemoteDB,
                    "Connecting to HQ Corvane Database: ["};
const Target kBranch = {"Connect_Branch_Corvane", &TvData::Connect_Branch_Corvane, &TvData::branch_settings,
                        &TvData::Corvane, "Connecting to Branch CORVANE Database: ["};

std::string LoopbackHost(int port) { return "127.0.0.1," + std::to_string(port); }

// What the error list must hold for a failed attempt on `host`.
std::string MaskedConnectString(const std::string& host, bool encrypted) {
  std::string s = "Provider Name=SQL Server;Server=" + host + ";Database=" + kDatabase + ";User ID=" + kUser +
                  ";Password=*****;Login Prompt=False;";
  if (encrypted) s += "Encrypt=True;TrustServerCertificate=False;MultiSubnetFailover=True;Authentication=SqlPassword;";
  return s;
}

class FreeTdsConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver must really run: a missing one is a failure, never a skip.
    ASSERT_TRUE(test::OdbcDriverRegistered(kFreeTdsDriver)) << "the FreeTDS ODBC driver is not registered (tdsodbc)";
  }

  // A fresh context, so that each attempt starts with an empty log and error list.
  Context& Fresh() {
    ui_ = std::make_unique<test::CaptureUi>();
    ctx_ = std::make_unique<Context>(clock_, *ui_);
    return *ctx_;
  }

  // Connects `t` to `host` through FreeTDS (an empty connector) and times it.
  Status Connect(const Target& t, const std::string& host, double* seconds, int login_timeout_s = 15) {
    Context& ctx = *ctx_;
    ctx.data.*(t.settings) = DbSettings{"", host, kDatabase, kUser, kPassword, "", false};
    (ctx.data.*(t.settings)).login_timeout_s = login_timeout_s;
    const auto start = steady_clock::now();
    Status s = (ctx.data.*(t.connect))(ctx);
    *seconds = std::chrono::duration<double>(steady_clock::now() - start).count();
    return s;
  }

  // A failed attempt reported as the data module reports it: the driver's
  // diagnostics after the fixed prefix, one masked line in the error list,
  // the attempt in the log and nothing about its failure, no password.
  void ExpectReportedFailure(const Target& t, const Status& s, const std::string& host, bool encrypted,
                             const std::vector<std::string>& reason_parts) {
    const Context& ctx = *ctx_;
    ASSERT_FALSE(s.ok());
    const std::string prefix =
        "DataUMod." + std::string(t.operation) + " - Failed to connect to database [" + kDatabase + "]. Reason: ";
    ASSERT_EQ(s.message().rfind(prefix, 0), 0u) << s.message();
    const std::string reason = s.message().substr(prefix.size());
    EXPECT_EQ(reason.rfind("[", 0), 0u) << "the driver's first diagnostic opens the reason: " << reason;
    for (const std::string& part : reason_parts) {
      EXPECT_NE(reason.find(part), std::string::npos) << "missing '" << part << "' in: " << reason;
    }
    EXPECT_EQ(ctx.ErrorList, std::vector<std::string>{MaskedConnectString(host, encrypted)});
    EXPECT_EQ(MaskedConnectString(host, encrypted),
              sg_BuildConnectString(host, kDatabase, kUser, "*****", ctx.ProviderName, false, ctx.CloudHostMarker));
    EXPECT_EQ(ui_->all_log.size(), 1u);
    EXPECT_TRUE(ui_->Logged(std::string(t.first_log_line) + host + "] " + kDatabase + "..."));
    for (const std::string& line : ui_->all_log) {
      EXPECT_EQ(line.find("Connected to"), std::string::npos) << line;
      EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    }
    EXPECT_EQ(s.message().find(kPassword), std::string::npos);
    for (const std::string& line : ctx.ErrorList) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    // The slot holds the driver's connection, left closed.
    const auto& slot = ctx.data.*(t.slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(dynamic_cast<const OdbcConnection*>(slot.get()), nullptr);
    EXPECT_FALSE(slot->IsOpen());
  }

  ManualClock clock_{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  std::unique_ptr<test::CaptureUi> ui_;
  std::unique_ptr<Context> ctx_;
};

// Far below the 15-second login timeout: these failures must not wait for it.
constexpr double kPromptFailure = 5.0;

TEST_F(FreeTdsConnect, RefusedOrDroppedServerFailsAtOnceWithTheDriversReason) {
  enum class Server { kNothingListens, kHangsUp, kHangsUpAfterFirstPacket };
  struct Case {
    const char* label;
    Server server;
    const Target* target;
    std::vector<std::string> reason_parts;
  };
  const std::vector<Case> cases = {
      {"nothing listens on the port", Server::kNothingListens, &kHq,
       {"[08S01]", "Unable to connect: Adaptive Server is unavailable or does not exist", "[08001]"}},
      {"server hangs up on accepting", Server::kHangsUp, &kHq, {"[08001]", "Unable to connect to data source"}},
      {"server hangs up after the client's first packet", Server::kHangsUpAfterFirstPacket, &kHq,
       {"[08001]", "Unable to connect to data source"}},
      {"branch database, server hangs up on accepting", Server::kHangsUp, &kBranch,
       {"[08001]", "Unable to connect to data source"}},
      {"branch database, nothing listens", Server::kNothingListens, &kBranch, {"[08S01]", "[08001]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RefusingPort> refusing;
    int port = 0;
    if (c.server == Server::kNothingListens) {
      refusing = std::make_unique<RefusingPort>();
      port = refusing->port();
    } else {
      server = std::make_unique<LoopbackServer>(c.server == Server::kHangsUp
                                                    ? LoopbackServer::Behaviour::kHangsUp
                                                    : LoopbackServer::Behaviour::kHangsUpAfterFirstPacket);
      port = server->port();
    }
    ASSERT_NE(port, 0);
    const std::string host = LoopbackHost(port);
    double seconds = 0;
    const Status s = Connect(*c.target, host, &seconds);
    ExpectReportedFailure(*c.target, s, host, false, c.reason_parts);
    EXPECT_LT(seconds, kPromptFailure);
    if (server) {
      EXPECT_GE(server->Accepted(), 1) << "the driver never reached the listener";
    }
  }
}

// A server that takes the connection and never answers holds the attempt for
// the whole login timeout, and no longer. The program's connections wait 15
// seconds (DbSettings' default, which the settings never change).
TEST_F(FreeTdsConnect, SilentServerFailsAfterTheLoginTimeout) {
  Fresh();
  LoopbackServer server(LoopbackServer::Behaviour::kSilent);
  ASSERT_NE(server.port(), 0);
  const std::string host = LoopbackHost(server.port());
  double seconds = 0;
  // The program's 15 seconds, shortened to 2 here: the same wait, sooner over.
  const Status s = Connect(kHq, host, &seconds, 2);
  ExpectReportedFailure(kHq, s, host, false, {"[HYT00]", "Timeout expired", "[08001]"});
  EXPECT_GE(seconds, 1.5);
  EXPECT_LT(seconds, 10.0);
  // The connection itself was made: the wait was for the answer to the login.
  EXPECT_EQ(server.Accepted(), 1);
  const std::vector<std::string> packets = server.FirstPackets(1, std::chrono::seconds(1));
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(packets[0][0]), kPreloginPacket);
}

// A host carrying the cloud-host marker is connected to encrypted: the
// driver's first packet (PRELOGIN) says the client requires encryption.
// Other hosts are connected to without that demand.
TEST_F(FreeTdsConnect, PreloginRequiresEncryptionOnlyForTheCloudHost) {
  const std::string kDefaultMarker = Identity{}.CloudHostMarker;
  struct Case {
    const char* label;
    bool through_data_module;  // else the connection is made straight from settings
    std::string marker;        // the context's cloud-host marker (data module)
    bool encrypt_setting;      // DbSettings::encrypt (straight connection)
    bool encrypted;
  };
  const std::vector<Case> cases = {
      {"data module, usual marker, loopback host", true, kDefaultMarker, false, false},
      {"data module, marker found in the host", true, "127.0.0.", false, true},
      {"data module, no marker", true, "", false, false},
      {"data module, marker sharing only the start of the host", true, "127.0.0.1;", false, false},
      {"connection, settings ask for encryption", false, "", true, true},
      {"connection, settings do not", false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Context& ctx = Fresh();
    LoopbackServer server(LoopbackServer::Behaviour::kHangsUpAfterFirstPacket);
    ASSERT_NE(server.port(), 0);
    const std::string host = LoopbackHost(server.port());
    if (c.through_data_module) {
      ctx.CloudHostMarker = c.marker;
      double seconds = 0;
      const Status s = Connect(kHq, host, &seconds);
      ExpectReportedFailure(kHq, s, host, c.encrypted, {"[08001]", "Unable to connect to data source"});
      EXPECT_LT(seconds, kPromptFailure);
    } else {
      OdbcConnection conn(DbSettings{"", host, kDatabase, kUser, kPassword, "", c.encrypt_setting}, clock_);
      const Status s = conn.Open();
      EXPECT_FALSE(s.ok());
      EXPECT_FALSE(conn.IsOpen());
    }
    const std::vector<std::string> packets = server.FirstPackets(1, std::chrono::seconds(5));
    ASSERT_EQ(packets.size(), 1u);
    std::map<uint8_t, std::string> options;
    std::string why;
    ASSERT_TRUE(ParsePrelogin(packets[0], &options, &why)) << why;
    ASSERT_EQ(options.count(kOptionEncryption), 1u);
    const std::string& encryption = options[kOptionEncryption];
    ASSERT_EQ(encryption.size(), 1u);
    const auto value = static_cast<uint8_t>(encryption[0]);
    if (c.encrypted) {
      EXPECT_EQ(value, kEncryptOn);
    } else {
      EXPECT_NE(value, kEncryptOn);
      EXPECT_NE(value, kEncryptReq);
    }
  }
}


// A statement that runs past the statement timeout (1 second here) is ended
// by the driver: it cancels the statement, the failure names the setting
// and is one of the moment (the row waits for the next tick), and the
// connection goes on.
TEST_F(FreeTdsConnect, AStatementPastTheQueryTimeoutIsEndedAndTheConnectionGoesOn) {
  LoggedInServer server;
  ASSERT_NE(server.port(), 0);
  DbSettings settings{"", LoopbackHost(server.port()), kDatabase, kUser, kPassword, "", false};
  settings.query_timeout_s = 1;
  OdbcConnection conn(settings, clock_);
  const Status opened = conn.Open();
  ASSERT_TRUE(opened.ok()) << opened.message();
  ASSERT_TRUE(conn.Execute("SET NOCOUNT ON").ok());

  const auto start = steady_clock::now();
  const Status s = conn.Execute("WAITFOR DELAY '00:00:08'");
  const double seconds = std::chrono::duration<double>(steady_clock::now() - start).count();
  ASSERT_FALSE(s.ok());
  EXPECT_TRUE(s.transient());
  EXPECT_EQ(s.message().rfind("The statement was ended after 1 seconds (Database/QueryTimeout): [HYT00] ", 0), 0u)
      << s.message();
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, kPromptFailure);
  EXPECT_EQ(server.Cancels(), 1);

  const Status after = conn.Execute("SET NOCOUNT ON");
  EXPECT_TRUE(after.ok()) << after.message();
  EXPECT_TRUE(conn.IsOpen());
}

}  // namespace
}  // namespace bs
