/*
 * Holds a program's open handle together with its path and passes both on by move. kNoHandle marks
 * an object that owns nothing; a move leaves it in the source, so the handle is not closed twice.
 */
#include "platform/code_signature.h"

namespace korven::platform {

// Closing the handle is the target's own business (closeProgramHandle, per platform).
void closeProgramHandle(intptr_t handle);

VerifiedProgram::~VerifiedProgram() { reset(); }

VerifiedProgram::VerifiedProgram(VerifiedProgram&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
    other.handle_ = kNoHandle;
}

VerifiedProgram& VerifiedProgram::operator=(VerifiedProgram&& other) noexcept {
    // Without this test a self-move would close the handle it is about to keep.
    if (this != &other) {
        reset();
        handle_ = other.handle_;
        path_ = std::move(other.path_);
        other.handle_ = kNoHandle;
    }
    return *this;
}

void VerifiedProgram::reset() {
    if (handle_ != kNoHandle) closeProgramHandle(handle_);
    handle_ = kNoHandle;
    path_.clear();
}

void VerifiedProgram::adopt(intptr_t handle, const std::string& path) {
    reset();
    handle_ = handle;
    path_ = path;
}

}  // namespace korven::platform
