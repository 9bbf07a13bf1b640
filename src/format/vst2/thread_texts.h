// The state text effGetChunk last handed each host thread: a host may read it until that
// same thread asks again, while other threads save too. A thread's text goes when the
// thread ends, so a host that saves from a new thread each time (Windows seldom gives a
// thread id twice) does not pile texts up: one text per live thread that asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace korven {

class ThreadTexts {
public:
    ThreadTexts();
    ~ThreadTexts();
    ThreadTexts(const ThreadTexts&) = delete;
    ThreadTexts& operator=(const ThreadTexts&) = delete;

    // Keeps text as the calling thread's, in place of its previous one, and gives the kept
    // text; it stays where it is until this thread asks again, ends, or this object goes.
    const std::string& keep(std::string text);
    size_t count() const;

    // Called as a thread ends (the system's thread id).
    void forget(uint64_t thread);

private:
    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, std::string> texts_;  // elements never move
};

}  // namespace korven
