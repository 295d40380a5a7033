// A small HTTP server on a loopback port whose answers a test scripts per
// request (path and decoded query in, status and body out), for flows the dev
// server cannot stage, such as one SIM's orders never paid and the other's paid.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Url.h"

namespace commerce_test {

// Answers HTTP requests one at a time on its own thread: each connection is read up to the blank
// line, parsed, recorded, handed to the script and closed after one reply. The script runs on that
// thread with the lock held, so it must not call requests(), which would deadlock. What it
// captures by reference must outlive the server, since the thread runs until the destructor joins
// it. A test gives base() to the client and reads requests() afterwards.
class ScriptedServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> query;
    };
    struct Reply {
        int status = 200;
        std::string body;
    };
    using Script = std::function<Reply(const Request&)>;

    explicit ScriptedServer(Script script) : _script(std::move(script)) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The port stays zero, so the system picks a free one; getsockname below reads back which,
        // and base() needs it.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_fd, 16);
        // Started last: the socket already listens and the members are all constructed, so serve()
        // can use them at once.
        _thread = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        // Set before the shutdown wakes a blocked accept, so the loop ends whether the thread is
        // waiting or in the middle of a reply. The join comes last because serve() uses the
        // members until it returns.
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        if (_thread.joinable()) _thread.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

private:
    void serve() {
        while (!_stop) {
            int client = ::accept(_fd, nullptr, nullptr);
            if (client < 0) return;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                // A peer that closes early leaves a partial head, which is still parsed, recorded
                // and answered.
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            Request request = parse(head);
            Reply reply;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                // Recorded before the script runs, so a client that has its reply will find its
                // request in requests().
                _requests.push_back(request);
                reply = _script(request);
            }
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                              " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                              reply.body;
            ::send(client, out.data(), out.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    // Takes the text between the first two spaces as the target: "GET /a?op=VT&x HTTP/1.1" gives
    // path "/a", op = "VT" and an empty x. A head without two spaces gives an empty request.
    // Values are decoded, names are not, and a repeated name keeps its last value.
    static Request parse(const std::string& head) {
        Request r;
        size_t start = head.find(' ');
        size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
        if (end == std::string::npos) return r;
        std::string target = head.substr(start + 1, end - start - 1);
        size_t q = target.find('?');
        r.path = target.substr(0, q);
        if (q == std::string::npos) return r;
        std::string query = target.substr(q + 1);
        size_t pos = 0;
        while (pos <= query.size()) {
            size_t amp = query.find('&', pos);
            std::string field = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
            size_t eq = field.find('=');
            std::string name = field.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : field.substr(eq + 1);
            r.query[name] = engine::Url::decodeComponent(value).value_or("<bad escape>");
            if (amp == std::string::npos) break;
            pos = amp + 1;
        }
        return r;
    }

    Script _script;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
};

}  // namespace commerce_test
