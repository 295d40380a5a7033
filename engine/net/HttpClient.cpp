/*
 * Runs HTTP transfers on one worker thread and hands the answers back to the main thread. send
 * copies the current limits into a Job and queues it under the mutex; run gives jobs to curl's
 * multi handle through begin, drives them, and passes finished ones to finish and deliver, which
 * post a task to the director. cancelAll raises a generation counter, and running transfers or
 * waiting answers stamped with another number are dropped. The worker starts with the first send,
 * and shutdown must join it before the multi handle is freed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

// State shared with the answers waiting in the director's queue, which may
// outlive a cancel or the client itself.
struct Shared {
    std::atomic<uint64_t> generation{0};
    std::atomic<int> pending{0};
};

// Counts a transfer as pending until the last copy of it is gone (delivered,
// cancelled or dropped with the director's queue).
struct PendingToken {
    // Held through a shared_ptr because the delivery task must be copyable; copies share one
    // token, so the count rises once and falls once per transfer.
    explicit PendingToken(std::shared_ptr<Shared> s) : shared(std::move(s)) { ++shared->pending; }
    ~PendingToken() { --shared->pending; }
    std::shared_ptr<Shared> shared;
};

// One queued request with the limits that held when it was sent, so later setter calls do not
// change it.
struct Job {
    HttpRequest request;
    HttpClient::Callback callback;
    uint64_t generation = 0;
    long connectMs = 0, totalMs = 0;
    size_t maxBody = 0;
    std::string caFile;
    std::shared_ptr<PendingToken> token;
};

// A running transfer, owned by the active list in run. curl keeps pointers to the object and its
// error buffer, so it stays on the heap at a fixed address until cleanupTransfer deletes it.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Job job;
    std::string body;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The URL without its query: queries can carry card numbers and checksums,
// which never go to the log.
std::string loggableUrl(const std::string& url) {
    // "/pay?id=7" is logged as "/pay?..."; a fragment is cut in the same way.
    size_t q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

// curl calls this for each chunk of the body. Returning fewer bytes than were offered makes curl
// abort the transfer, and the overflow flag lets finish tell this from other write errors. With
// the default limit of 8 * 1048576 = 8388608, a 16-byte chunk after 8388600 bytes is refused.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->job.maxBody) {
        t->overflow = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// The order matters: the easy handle leaves the multi handle before it is destroyed, and the
// header list and the error buffer inside t are freed only once curl no longer uses them.
void cleanupTransfer(CURLM* multi, Transfer* t) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    delete t;
}

}  // namespace

struct HttpClient::Impl {
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    mutable std::mutex mutex;
    std::deque<Job> queue;
    bool stop = false;
    std::thread worker;
    CURLM* multi = nullptr;
    std::atomic<double> connectSeconds{kDefaultConnectTimeout};
    std::atomic<double> totalSeconds{kDefaultTotalTimeout};
    std::atomic<int> maxConcurrent{kDefaultMaxConcurrent};
    std::atomic<size_t> maxBody{8u << 20};
    std::string caFile;  // guarded by mutex

    void start();
    void run();
    Transfer* begin(Job job);
    void finish(Transfer* t, CURLcode code);
    static void deliver(Job job, HttpResponse response);
};

// Called from send with the mutex held, which keeps two sends from starting two workers. multi is
// made before the thread because run uses it at once.
void HttpClient::Impl::start() {
    if (worker.joinable()) return;
    multi = curl_multi_init();
    stop = false;
    worker = std::thread([this] { run(); });
}

Transfer* HttpClient::Impl::begin(Job job) {
    auto* t = new Transfer();
    t->job = std::move(job);
    CURL* e = curl_easy_init();
    t->easy = e;
    const HttpRequest& r = t->job.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this curl may use signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The game sends a request now and then: a fresh connection each time, none left open.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t->job.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t->job.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->job.connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.totalMs);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "nova/0.1");
    if (r.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size goes first because COPYPOSTFIELDS copies that many bytes; without it curl would
        // stop at the first zero byte of the body.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + r.contentType).c_str());
    }
    for (const auto& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi, e);
    return t;
}

// Must run before cleanupTransfer, since it reads the easy handle and the error buffer. A 404 with
// CURLE_OK counts as completed and keeps its status and body; a failure ends with status 0 and no
// body.
void HttpClient::Impl::finish(Transfer* t, CURLcode code) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (t->overflow) {
        response.error = "answer too large";
    } else if (code != CURLE_OK) {
        response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) response.error = "timed out: " + response.error;
    }
    if (response.error.empty())
        response.body = std::move(t->body);
    else
        response.status = 0;
    deliver(std::move(t->job), std::move(response));
}

void HttpClient::Impl::deliver(Job job, HttpResponse response) {
    auto shared = job.token->shared;
    auto task = [shared, generation = job.generation, callback = std::move(job.callback),
                 token = std::move(job.token), method = job.request.method,
                 url = loggableUrl(job.request.url), response = std::move(response)]() {
        // Checked when the task runs on the main thread, so a cancel made after the transfer
        // finished still stops the callback and the log line.
        if (shared->generation.load() != generation) return;
        if (!response.error.empty())
            logWarn("HttpClient: %s %s failed: %s", method == HttpRequest::Method::Post ? "POST" : "GET",
                    url.c_str(), response.error.c_str());
        if (callback) callback(response);
    };
    Director::getInstance()->runOnMainThread(std::move(task));
}

// The worker's loop. The active list is local, so only this thread touches it, and the mutex is
// released before curl does its network work, so send is not held up by it.
void HttpClient::Impl::run() {
    std::vector<Transfer*> active;
    for (;;) {
        uint64_t generation = shared->generation.load();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stop) break;
            // Jobs queued before a cancel are dropped unsent.
            while (!queue.empty() && queue.front().generation != generation) queue.pop_front();
            while (!queue.empty() && static_cast<int>(active.size()) < std::max(1, maxConcurrent.load())) {
                if (queue.front().generation == generation) active.push_back(begin(std::move(queue.front())));
                queue.pop_front();
            }
        }
        for (size_t i = 0; i < active.size();) {
            if (active[i]->job.generation != generation) {
                cleanupTransfer(multi, active[i]);
                active.erase(active.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied out now: msg becomes invalid once its handle leaves the multi handle.
            CURLcode code = msg->data.result;
            finish(t, code);
            active.erase(std::remove(active.begin(), active.end(), t), active.end());
            cleanupTransfer(multi, t);
        }
        // Sleeps until there is network activity, a wakeup from another thread or 100 ms have
        // passed; a wakeup sent before the call is kept and ends it at once.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (Transfer* t : active) cleanupTransfer(multi, t);
}

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request, Callback callback) {
    Job job;
    job.request = std::move(request);
    job.callback = std::move(callback);
    // Whole milliseconds for curl: 2.5 seconds gives 2500.
    job.connectMs = static_cast<long>(_impl->connectSeconds.load() * 1000);
    job.totalMs = static_cast<long>(_impl->totalSeconds.load() * 1000);
    job.maxBody = _impl->maxBody.load();
    job.token = std::make_shared<PendingToken>(_impl->shared);
    std::lock_guard<std::mutex> lock(_impl->mutex);
    job.caFile = _impl->caFile;
    job.generation = _impl->shared->generation.load();
    _impl->queue.push_back(std::move(job));
    // Comes before the wakeup because the first send creates multi here.
    _impl->start();
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::get(const std::string& url, Callback callback) {
    HttpRequest r;
    r.url = url;
    send(std::move(r), std::move(callback));
}

void HttpClient::post(const std::string& url, const std::string& body, Callback callback) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = body;
    send(std::move(r), std::move(callback));
}

// A zero or negative value leaves that limit as it was, so setTimeouts(0, 30) changes only the
// total.
void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    if (connectSeconds > 0) _impl->connectSeconds = connectSeconds;
    if (totalSeconds > 0) _impl->totalSeconds = totalSeconds;
}

double HttpClient::getConnectTimeout() const {
    return _impl->connectSeconds;
}
double HttpClient::getTotalTimeout() const {
    return _impl->totalSeconds;
}
void HttpClient::setMaxConcurrent(int transfers) {
    _impl->maxConcurrent = std::max(1, transfers);
}
void HttpClient::setMaxBodyBytes(size_t bytes) {
    _impl->maxBody = bytes;
}
void HttpClient::setCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->caFile = path;
}
int HttpClient::getPendingCount() const {
    return _impl->shared->pending.load();
}

// Queued jobs are freed here, but running transfers are dropped by the worker on a later pass, so
// getPendingCount may not be 0 on return. multi is null before the first send and after shutdown.
void HttpClient::cancelAll() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ++_impl->shared->generation;
    _impl->queue.clear();
    if (_impl->multi) curl_multi_wakeup(_impl->multi);
}

// Joins without holding the mutex, since run needs it to see stop and would otherwise never end.
// The multi handle is freed only after the join, when the worker has already cleaned up its
// transfers.
void HttpClient::shutdown() {
    cancelAll();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->stop = true;
    }
    if (_impl->worker.joinable()) {
        curl_multi_wakeup(_impl->multi);
        _impl->worker.join();
    }
    if (_impl->multi) {
        curl_multi_cleanup(_impl->multi);
        _impl->multi = nullptr;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->queue.clear();
    _impl->stop = false;
}

}  // namespace engine
