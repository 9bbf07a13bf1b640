// What the validator needs from the operating system: loading the plug-in binary, a
// private per-user folder (so the fault log it reads is its own), and a buffer that ends
// at an inaccessible page (so a read past a host buffer faults at once).
#pragma once

#include <cstddef>
#include <string>

#include "format/vst2/vst_abi.h"

namespace korven::validate {

using EntryPoint = vst::AEffect*(KORVEN_VST_CALL*)(vst::HostCallback);

class PluginModule {
public:
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    EntryPoint entry() const { return entry_; }
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
    std::string error_;
};

// A fresh folder made this process's per-user folder (APPDATA on Windows,
// XDG_CONFIG_HOME elsewhere) before the plug-in is loaded; removed at the end.
class PrivateUserFolder {
public:
    PrivateUserFolder();
    ~PrivateUserFolder();
    PrivateUserFolder(const PrivateUserFolder&) = delete;
    PrivateUserFolder& operator=(const PrivateUserFolder&) = delete;

    bool ready() const { return !path_.empty(); }
    // The fault log's whole text, empty when the shield has written nothing.
    std::string faultLog() const;

private:
    std::string path_;
};

// `size` usable bytes that end exactly where an inaccessible page begins.
class FencedBuffer {
public:
    explicit FencedBuffer(size_t size);
    ~FencedBuffer();
    FencedBuffer(const FencedBuffer&) = delete;
    FencedBuffer& operator=(const FencedBuffer&) = delete;

    char* data() const { return data_; }

private:
    void* base_ = nullptr;
    size_t mapped_ = 0;
    char* data_ = nullptr;
};

}  // namespace korven::validate
