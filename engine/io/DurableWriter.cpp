#include "engine/io/DurableWriter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine::io {
namespace {

constexpr std::size_t maxHeldDescriptors = 64;

// Appends the items not yet pending: a file replaced twice before the thread gets to it needs one
// sync, of its latest content.
void addPending(std::vector<std::string>& pending, std::vector<std::string>&& items) {
    for (std::string& item : items)
        if (std::find(pending.begin(), pending.end(), item) == pending.end())
            pending.push_back(std::move(item));
}

// An fsync through a fresh descriptor; "" when done or when the path has gone since (its successor, if
// any, has a job of its own), else the reason.
std::string syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) return errno == ENOENT ? std::string() : std::generic_category().message(errno);
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return ok ? std::string() : std::generic_category().message(error);
}

// Delivers the writer's reports in the input phase and waits for the writer when the engine goes.
class DurabilitySystem : public System {
public:
    explicit DurabilitySystem(Engine&) {}
    ~DurabilitySystem() override {
        DurableWriter::shared().stop();
        DurableWriter::shared().deliverReports();
    }
    void input() override { DurableWriter::shared().deliverReports(); }
};

} // namespace

ENGINE_MODULE(DurabilitySystem, 5)

DurableWriter& DurableWriter::shared() {
    static DurableWriter writer;
    return writer;
}

DurableWriter::~DurableWriter() { stop(); }

void DurableWriter::sync(std::vector<std::string> files, std::vector<std::string> folders,
                         std::vector<int> release) {
    const std::lock_guard lock(mutex_);
    addPending(files_, std::move(files));
    addPending(folders_, std::move(folders));
    for (const int fd : release) {
        // A writer far behind (a slow disk) must not run the program out of descriptors: past the
        // cap the caller pays for freeing the replaced file itself.
        if (release_.size() < maxHeldDescriptors)
            release_.push_back(fd);
        else
            ::close(fd);
    }
    ++queued_;
    if (!thread_.joinable()) thread_ = std::thread(&DurableWriter::run, this);
    wake_.notify_one();
}

void DurableWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queued_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

void DurableWriter::stop() {
    std::thread thread;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
        thread = std::move(thread_);
    }
    if (thread.joinable()) thread.join();
    const std::lock_guard lock(mutex_);
    stopping_ = false;
}

void DurableWriter::deliverReports() {
    std::vector<std::string> reports;
    {
        const std::lock_guard lock(mutex_);
        reports.swap(reports_);
    }
    for (const std::string& report : reports) Log::error(report);
}

void DurableWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock,
                   [&] { return stopping_ || !files_.empty() || !folders_.empty() || !release_.empty(); });
        if (files_.empty() && folders_.empty() && release_.empty()) return;
        std::vector<std::string> files, folders, failures;
        std::vector<int> release;
        files.swap(files_);
        folders.swap(folders_);
        release.swap(release_);
        const std::uint64_t batch = queued_;
        lock.unlock();
        // Files first, then the folders whose entries name them.
        for (const std::string& file : files)
            if (std::string why = syncPath(file, 0); !why.empty())
                failures.push_back("[DurableWriter] cannot make " + file + " durable: " + why);
        for (const std::string& folder : folders)
            if (std::string why = syncPath(folder, O_DIRECTORY); !why.empty())
                failures.push_back("[DurableWriter] cannot make the folder " + folder + " durable: " + why);
        for (const int fd : release) ::close(fd);
        lock.lock();
        reports_.insert(reports_.end(), failures.begin(), failures.end());
        finished_ = batch;
        done_.notify_all();
    }
}

} // namespace engine::io
