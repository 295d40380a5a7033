/*
 * Serves the game's login, order and card requests over HTTP or TLS on the loopback address, with
 * made-up data kept in memory. A request passes from handle() to route(), which picks the
 * endpoint, has read() check the parameters and calls the endpoint's method; the resulting Reply
 * is written out and logged. Requests run on several server threads at once, so the uid and order
 * state is guarded by a mutex and the counters are atomic. A server must be bound before it
 * serves: start() does both and serves on its own thread, while bind() and serve() leave the
 * thread to the caller.
 */
#include "devserver/DevServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "devserver/RequestCheck.h"

namespace devserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Builds a JSON object with the writer; `fill` writes the members.
template <class F>
std::string json(F fill) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    fill(w);
    w.EndObject();
    return buffer.GetString();
}

void key(Writer& w, const char* k) {
    w.Key(k);
}
// The length is passed explicitly, so a zero byte in the value does not cut it short.
void str(Writer& w, const char* k, const std::string& v) {
    w.Key(k);
    w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
}

// Gives {"error": {"code": ..., "message": ...}}, the shape shared by the error replies of this
// server.
std::string errorBody(const std::string& code, const std::string& message) {
    return json([&](Writer& w) {
        key(w, "error");
        w.StartObject();
        str(w, "code", code);
        str(w, "message", message);
        w.EndObject();
    });
}

// The checksum the game sends: Base64 of the lower-case hexadecimal HMAC-SHA-1.
std::string expectedChecksum(const std::string& keyText, const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const unsigned char empty = 0;
    // An empty input still gets a valid pointer, together with a length of 0.
    const unsigned char* data = input.empty() ? &empty : reinterpret_cast<const unsigned char*>(input.data());
    if (!HMAC(EVP_sha1(), keyText.data(), static_cast<int>(keyText.size()), data, input.size(), digest,
              &length))
        return "";
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The high half of a byte comes first: 0x3f gives "3" and then "f". The 20 bytes of a SHA-1
    // digest become 40 characters.
    for (unsigned i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 15]);
    }
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating zero. For 40 characters that is 4 * 14 + 1 = 57 bytes, of which n = 56 are text.
    std::vector<unsigned char> out(4 * ((hex.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(hex.data()),
                            static_cast<int>(hex.size()));
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(std::max(n, 0)));
}

// The outcome of a request, independent of the HTTP library until handle() copies it into the
// response.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

Reply ok(std::string body) {
    return Reply{200, std::move(body)};
}
Reply fail(int status, const std::string& code, const std::string& message) {
    return Reply{status, errorBody(code, message)};
}

// Ties an order to the user who created it and counts that user's polls, which decide when it is
// reported as paid.
struct Order {
    int uid = 0;
    int polls = 0;
};

}  // namespace

struct DevServer::Impl {
    DevServerConfig config;
    std::unique_ptr<httplib::Server> owned;
    httplib::Server* server = nullptr;
    // Guards nextUid, nextOrder and orders. The methods hold it just for the lookup or change and
    // build the JSON after letting go.
    std::mutex mutex;
    int nextUid = 0;
    int nextOrder = 1;
    std::map<std::string, Order> orders;
    std::atomic<int> requests{0};
    // Set by DevServer::stop() to cut short the waits of "/debug/slow".
    std::atomic<bool> stopping{false};
    // Set once the serving thread has left serve(), so stop() does not wait for an accept loop
    // that has already ended.
    std::atomic<bool> finished{false};
    // The number of "/debug/slow" requests running now, and the highest number seen at one time.
    std::atomic<int> slowNow{0}, slowPeak{0};

    // Called by request threads without the mutex, so a config.log callback can be entered by
    // several threads at once.
    void log(const std::string& line) {
        if (config.log) {
            config.log(line);
        } else {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }

    void setup();
    void handle(const httplib::Request& req, httplib::Response& res);
    Reply route(const std::string& method, const std::string& path, const std::string& query,
                const std::string& body, std::string& logged);
    // Parses and checks the parameters; on failure `reply` holds the error.
    bool read(const std::string& text, const std::map<std::string, Field>& fields, Params& out, Reply& reply,
              std::string& logged);

    Reply login(const Params& p);
    Reply orderGen(const Params& p);
    Reply orderPolling(const Params& p);
    Reply cardCharge(const Params& p);
    Reply debug(const std::string& path, const std::string& method, const std::string& query,
                const std::string& body, std::string& logged);
};

bool DevServer::Impl::read(const std::string& text, const std::map<std::string, Field>& fields, Params& out,
                           Reply& reply, std::string& logged) {
    std::set<std::string> allowed;
    for (const auto& [name, field] : fields) allowed.insert(name);
    ParseResult parsed = RequestCheck::parse(text, allowed);
    // Filled before any check can fail, so a refused request is logged with its parameters too.
    logged = RequestCheck::loggable(parsed.params);
    if (!parsed.error.empty()) {
        reply = fail(400, "bad_request", parsed.error);
        return false;
    }
    // Fields are checked in the order of their names and the first problem ends the check. A login
    // with a bad client_id and no imei is told about client_id only.
    for (const auto& [name, field] : fields) {
        auto it = parsed.params.find(name);
        if (it == parsed.params.end()) {
            reply = fail(400, "missing_parameter", "missing parameter " + name);
            return false;
        }
        std::string problem = RequestCheck::checkField(field, it->second);
        if (!problem.empty()) {
            reply = fail(400, "bad_parameter", name + " " + problem);
            return false;
        }
    }
    // Reached only when every listed field is present and valid, which is why the endpoint methods
    // can use p.at() on their fields.
    out = std::move(parsed.params);
    return true;
}

Reply DevServer::Impl::login(const Params& p) {
    int uid;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Each login gets a new uid, whatever its parameters: with firstUid 7 the first gets 7 and
        // the second 8, even from the same device.
        uid = nextUid++;
    }
    (void)p;
    return ok(json([&](Writer& w) {
        key(w, "data");
        w.StartObject();
        key(w, "uid");
        w.Int(uid);
        w.EndObject();
    }));
}

Reply DevServer::Impl::orderGen(const Params& p) {
    std::string id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (orders.size() >= 10000) orders.erase(orders.begin());  // bounded for long fuzz runs
        // The number comes from a counter and not from the size of the map, so an id is not reused
        // after an order has been dropped.
        id = "ord-" + std::to_string(nextOrder++);
        orders[id] = Order{std::atoi(p.at("uid").c_str()), 0};
    }
    return ok(json([&](Writer& w) {
        key(w, "data");
        w.StartObject();
        str(w, "order_id", id);
        str(w, "content", "NOVA " + p.at("item") + " " + id);
        str(w, "to", "9029");
        w.EndObject();
    }));
}

Reply DevServer::Impl::orderPolling(const Params& p) {
    int status = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = orders.find(p.at("order_id"));
        // An unknown order and one that belongs to another user get the same reply, and a poll by
        // the wrong user is not counted.
        if (it == orders.end() || it->second.uid != std::atoi(p.at("uid").c_str()))
            return fail(404, "unknown_order", "no such order for this user");
        ++it->second.polls;
        // The count includes this poll. With pollsUntilPaid 2 the first two polls report 0 and the
        // third reports 1.
        status = it->second.polls > config.pollsUntilPaid ? 1 : 0;
    }
    return ok(json([&](Writer& w) {
        key(w, "data");
        w.StartObject();
        key(w, "status");
        w.Int(status);
        w.EndObject();
    }));
}

Reply DevServer::Impl::cardCharge(const Params& p) {
    if (config.checksumKey.empty()) return fail(503, "not_configured", "the server has no checksum key");
    // The values are joined without separators, and the order uid, client_id, code, serial, op is
    // part of the checksum: the game must join them in the same way.
    std::string input = p.at("uid") + p.at("client_id") + p.at("code") + p.at("serial") + p.at("op");
    std::string expected = expectedChecksum(config.checksumKey, input);
    const std::string& given = p.at("checksum");
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. The checksum is settled before the card is looked up, so a wrong one gives 403 for
    // known and unknown cards alike.
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0)
        return fail(403, "bad_checksum", "checksum does not match");
    for (const TestCard& card : DevServer::testCards()) {
        // Code and serial must belong to the same card. Nothing is marked as used, so a test card
        // can be charged again and again.
        if (card.code == p.at("code") && card.serial == p.at("serial")) {
            return ok(json([&](Writer& w) {
                key(w, "data");
                w.StartObject();
                str(w, "card_amount", card.faceValue);
                str(w, "serial", card.serial);
                w.EndObject();
            }));
        }
    }
    return fail(404, "unknown_card", "no such card");
}

Reply DevServer::Impl::debug(const std::string& path, const std::string& method, const std::string& query,
                             const std::string& body, std::string& logged) {
    Params p;
    Reply reply;
    if (path == "/debug/slow") {
        if (!read(query, {{"ms", Field::Number}}, p, reply, logged)) return reply;
        // The wait is capped at 10 seconds: ms=60000 waits as long as ms=10000.
        int ms = std::min(std::atoi(p["ms"].c_str()), 10000);
        int now = ++slowNow;
        // Raises the peak without a lock. A failed exchange reloads peak: if now is 3 and another
        // thread has just stored 4, the test 3 > 4 ends the loop and the 4 stays.
        for (int peak = slowPeak.load(); now > peak && !slowPeak.compare_exchange_weak(peak, now);) {
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Sleeps in steps of 10 ms so that a stop is noticed quickly instead of after the whole
        // wait.
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        --slowNow;
        return ok(json([](Writer& w) { str(w, "data", "slow"); }));
    }
    if (path == "/debug/status") {
        if (!read(query, {{"code", Field::Number}}, p, reply, logged)) return reply;
        int code = std::atoi(p["code"].c_str());
        if (code < 200 || code > 599) return fail(400, "bad_parameter", "code must be 200-599");
        return Reply{code, json([&](Writer& w) { str(w, "data", "status " + std::to_string(code)); })};
    }
    if (path == "/debug/text") return Reply{200, "this is not JSON", "text/plain"};
    // Returns method, query and body as they came, without read(), so they are not checked and the
    // log line shows no parameters.
    if (path == "/debug/echo") {
        return ok(json([&](Writer& w) {
            key(w, "data");
            w.StartObject();
            str(w, "method", method);
            str(w, "query", query);
            str(w, "body", body);
            w.EndObject();
        }));
    }
    return fail(404, "not_found", "no such path");
}

Reply DevServer::Impl::route(const std::string& method, const std::string& path, const std::string& query,
                             const std::string& body, std::string& logged) {
    Params p;
    Reply reply;
    // The path is matched before the method, so a known path with the wrong method gives 405 and
    // an unknown path gives 404.
    bool get = method == "GET", post = method == "POST";
    if (path == "/user/login") {
        if (!post) return fail(405, "method_not_allowed", "use POST");
        // Login takes its parameters from the body; the other game endpoints take them from the
        // query string.
        if (!read(body,
                  {{"partner_id", Field::PartnerId}, {"imei", Field::Imei}, {"client_id", Field::ClientId}},
                  p, reply, logged))
            return reply;
        return login(p);
    }
    if (path == "/v1/order/gen") {
        if (!get) return fail(405, "method_not_allowed", "use GET");
        if (!read(query,
                  {{"client_id", Field::ClientId},
                   {"op", Field::Operator},
                   {"item", Field::Item},
                   {"uid", Field::Uid}},
                  p, reply, logged))
            return reply;
        return orderGen(p);
    }
    if (path == "/v1/order/polling") {
        if (!get) return fail(405, "method_not_allowed", "use GET");
        if (!read(query, {{"order_id", Field::OrderId}, {"uid", Field::Uid}, {"client_id", Field::ClientId}},
                  p, reply, logged))
            return reply;
        return orderPolling(p);
    }
    if (path == "/v1.1/card/charge") {
        if (!get) return fail(405, "method_not_allowed", "use GET");
        if (!read(query,
                  {{"code", Field::CardCode},
                   {"op", Field::Operator},
                   {"serial", Field::CardSerial},
                   {"uid", Field::Uid},
                   {"client_id", Field::ClientId},
                   {"checksum", Field::Checksum}},
                  p, reply, logged))
            return reply;
        return cardCharge(p);
    }
    // Debug paths accept any method that reaches route(). With testRoutes off they fall through to
    // the same 404 as an unknown path.
    if (config.testRoutes && path.rfind("/debug/", 0) == 0) return debug(path, method, query, body, logged);
    return fail(404, "not_found", "no such path");
}

void DevServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
    ++requests;
    // Works on the raw target, so the path is compared without percent-decoding. It is split at
    // the first question mark: "/a?b=1" gives "/a" and "b=1", and without one the query is empty.
    size_t q = req.target.find('?');
    std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
    std::string rawPath = req.target.substr(0, q);
    std::string logged;
    Reply reply = route(req.method, rawPath, query, req.body, logged);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
    // The path goes through the same loggable() as the parameters, as the value of a parameter p,
    // and substr(2) drops the first two characters of the result.
    std::string shownPath = RequestCheck::loggable({{"p", rawPath}}).substr(2);
    log("devserver: " + req.method + " " + shownPath + (logged.empty() ? "" : " " + logged) + " -> " +
        std::to_string(reply.status));
}

void DevServer::Impl::setup() {
    // Reads config, so the constructor has to store the configuration before it calls setup().
    nextUid = config.firstUid;
    if (!config.tlsCertFile.empty())
        owned = std::make_unique<httplib::SSLServer>(config.tlsCertFile.c_str(), config.tlsKeyFile.c_str());
    else
        owned = std::make_unique<httplib::Server>();
    server = owned.get();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    // One handler takes every path, which leaves the choice between 404 and 405, and their JSON
    // bodies, to route().
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Delete(".*", handler);
    server->Patch(".*", handler);
    // Bodies are limited to 64 * 1024 = 65536 bytes.
    server->set_payload_max_length(64 * 1024);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    // An idle kept-alive connection must not hold up stop() for long.
    server->set_keep_alive_timeout(1);
    // Requests the HTTP layer itself refuses (bad request line, too large, ...) still get JSON.
    server->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request&, httplib::Response& res) {
            // Error replies made by route() pass through here as well. They already have a body
            // and were counted in handle(), so they are left alone; otherwise they would be
            // counted twice.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            ++requests;
            res.set_content(errorBody("bad_request", "malformed request"), "application/json");
            log("devserver: malformed request -> " + std::to_string(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            // The client and the log learn only that something failed; the text of the exception
            // goes to neither.
            res.status = 500;
            res.set_content(errorBody("internal", "internal error"), "application/json");
            log("devserver: internal error -> 500");
        });
}

DevServer::DevServer(DevServerConfig config) : _impl(std::make_unique<Impl>()) {
    _impl->config = std::move(config);
    _impl->setup();
}

DevServer::~DevServer() {
    stop();
}

int DevServer::bind(int port) {
    // A TLS server whose certificate or key could not be loaded is not valid, so that failure
    // shows up here as -1 and not in the constructor.
    if (port < 0 || port > 65535 || !_impl->server->is_valid()) return -1;
    // Port 0 lets the system choose a free port; the return value is the one to connect to.
    if (port == 0) {
        _port = _impl->server->bind_to_any_port("127.0.0.1");
    } else {
        _port = _impl->server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    return _port;
}

void DevServer::serve() {
    // Blocks until the server is stopped, and needs a successful bind() first.
    _impl->server->listen_after_bind();
}

int DevServer::start(int port) {
    // Binding happens on the caller's thread, so a failure is returned directly and the port is
    // known before the thread starts.
    if (bind(port) < 0) return -1;
    _thread = std::thread([this] {
        serve();
        _impl->finished = true;
    });
    return _port;
}

void DevServer::stop() {
    // Set before the server is stopped: join() waits for running requests, and a slow one could
    // otherwise hold it up for as long as 10 seconds.
    _impl->stopping = true;
    // The wait is about 2 seconds at most. Once joined, the thread is no longer joinable, so a
    // second call, such as the destructor's after an explicit stop(), takes the other branch,
    // which also serves callers who run serve() themselves.
    if (_thread.joinable()) {
        // stop() only takes effect once the accept loop runs: wait for it (briefly) first.
        for (int i = 0; i < 2000 && !_impl->server->is_running() && !_impl->finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _impl->server->stop();
        _thread.join();
    } else {
        _impl->server->stop();
    }
}

int DevServer::requestCount() const {
    return _impl->requests.load();
}
int DevServer::slowPeak() const {
    return _impl->slowPeak.load();
}

// The table is built on the first call and then stays unchanged for the life of the program, so
// cardCharge() reads it from several threads without the mutex.
const std::vector<TestCard>& DevServer::testCards() {
    static const std::vector<TestCard> cards = {
        {"100000000001", "10000001", "10000"},  {"200000000002", "20000002", "20000"},
        {"500000000005", "50000005", "50000"},  {"100000000010", "10000010", "100000"},
        {"500000000050", "50000050", "500000"}, {"300000000003", "30000003", "30000"},
    };
    return cards;
}

}  // namespace devserver
