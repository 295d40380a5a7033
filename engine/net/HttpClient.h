// HTTP GET and POST on a worker thread (libcurl). At most a few transfers run
// at once; answers (status, body, error) are handed to the main thread through
// the director's queue. Certificates are verified for https; a transfer that
// passes the connect timeout or the overall limit (60 s by default) is a
// failed answer. Quitting with transfers in flight aborts them quietly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;  // POST only
    std::string contentType = "application/x-www-form-urlencoded";
    std::vector<std::string> headers;  // extra "Name: value" lines
};

struct HttpResponse {
    long status = 0;  // HTTP status; 0 when no answer came
    std::string body;
    std::string error;  // empty when the transfer completed (whatever the status)
    // A completed transfer with a 2xx status.
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient* getInstance();
    ~HttpClient();

    // Queues a transfer; the callback runs on the main thread (may be empty).
    void send(HttpRequest request, Callback callback);
    void get(const std::string& url, Callback callback);
    void post(const std::string& url, const std::string& body, Callback callback);

    // Limits for transfers started from now on.
    void setTimeouts(double connectSeconds, double totalSeconds);
    double getConnectTimeout() const;
    double getTotalTimeout() const;
    void setMaxConcurrent(int transfers);
    // Answer bodies longer than this fail (protects against a runaway server).
    void setMaxBodyBytes(size_t bytes);
    // Certificates to trust for https (a PEM file); "" trusts the system's store.
    void setCaFile(const std::string& path);

    // Transfers queued, running or whose answer has not reached the main thread yet.
    int getPendingCount() const;
    // Aborts every transfer; their callbacks never run. The client stays usable.
    void cancelAll();
    // Stops the worker thread (aborting transfers); a later send starts it again.
    void shutdown();

    static constexpr double kDefaultConnectTimeout = 10;
    static constexpr double kDefaultTotalTimeout = 60;
    static constexpr int kDefaultMaxConcurrent = 4;

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
