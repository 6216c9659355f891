#pragma once
// The program's one background thread: it makes files and folders that the main thread has already
// written and renamed durable (fsync), so a checkpoint costs the frame no disk flush. Reads need no
// help from it: the new content is in place before a job is queued. It touches no engine object; its
// failures come back as log lines through deliverReports(), which the engine calls in the input phase
// of every frame, and engine shutdown waits for it (stop()).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::io {

class DurableWriter {
public:
    // The writer every atomic write hands its durability to.
    static DurableWriter& shared();
    ~DurableWriter();

    // Queues an fsync of each file, then of each folder (which makes their renames durable), after
    // everything queued before; starts the thread when it is not running. Any thread may call it.
    // `release` are descriptors of replaced files, closed once the batch is durable: the last close
    // of a replaced file frees its blocks, which costs ext4 a fifth of a millisecond per file.
    void sync(std::vector<std::string> files, std::vector<std::string> folders,
              std::vector<int> release = {});
    // Blocks until everything queued before the call is durable (or has failed).
    void flush();
    // Finishes the queue and ends the thread; a later sync starts a new one. Not to be called while
    // another thread may queue.
    void stop();
    // Logs, on the calling (main) thread, the failures reported since the last call.
    void deliverReports();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread thread_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    std::vector<int> release_;
    std::vector<std::string> reports_;
    std::uint64_t queued_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
};

} // namespace engine::io
